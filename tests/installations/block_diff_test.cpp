/*
 * Checks the comparison of two block descriptions, which lists differing parameters by section
 * with the left text, the right text and the unit. Most tests start from baseState, change some
 * fields or one payload byte, and pass both sides through encoding and describeBlockText before
 * diffDescriptions sees them. Differences are therefore judged on shown text, after limits have
 * been applied. The last test builds its descriptions by hand to give the sides different
 * sections.
 */
#include "block_diff.h"

#include <gtest/gtest.h>

#include <functional>

#include "band_response.h"
#include "installation_blocks.h"

namespace ampdesk {
namespace {

using test::blockTextOf;
using test::payloadOf;
using Payload = std::vector<std::uint8_t>;

// Uses EXPECT because the ASSERT macros return without a value and do not compile in a function
// returning one. A refused block is recorded as a failure and yields an empty description, so the
// caller can carry on.
BlockDescription described(const Payload& payload) {
    auto d = describeBlockText(blockTextOf(payload));
    EXPECT_TRUE(d);
    return d ? *d : BlockDescription{};
}

BlockDescription described(const DeviceState& state) {
    return described(payloadOf(state));
}

// A state in which every field sits inside its range and one step up still
// shows differently: outputs muted, volume and delays mid-range, both band
// gains alike.
DeviceState baseState() {
    DeviceState s;
    // Code 1 reads -60.0 dB and code 100 reads -40.2 dB, 99 steps of 0.2 dB, which leaves room for
    // a step up.
    s.Master.Volume = 100;
    s.Master.Delay = 100;
    for (auto& out : s.Outputs) {
        // Mute shows only whether On is zero. From 0 a step up changes the text; from 1 to 2 it
        // would still read "off".
        out.On = 0;
        out.Delay = 50;
        out.Limiter = {3, 2, 1};
    }
    // Index 10 reads 2.2 and 11 reads 2.4, so one step is visible in the text.
    for (int b = 0; b < kFlatBandCount; ++b) s.band(b).QIndex = 10;
    return s;
}

TEST(BlockDiff, EqualBlocksGiveNothing) {
    EXPECT_TRUE(diffDescriptions(described(DeviceState{}), described(DeviceState{})).empty());
    EXPECT_TRUE(diffDescriptions(described(baseState()), described(baseState())).empty());
    // The header is no parameter: the same group read live and as stored group 4.
    const Payload p = payloadOf(baseState());
    EXPECT_TRUE(
        diffDescriptions(*describeBlockText(blockTextOf(p)),
                         *describeBlockText(blockTextOf(p, DeviceFrame::kCmdStoredGroup, 4)))
            .empty());
}

struct DiffCase {
    const char* what;
    std::function<void(DeviceState&)> change;
    // Each inner row is name, left text, right text, unit; the left side is the base state.
    std::vector<SectionDifferences> expected;
};

TEST(BlockDiff, ListsWhatDiffersPerSectionInCatalogueOrder) {
    const DiffCase cases[] = {
        {"master volume",
         [](DeviceState& s) { s.Master.Volume = 0; },
         {{"master", {{"master.volume", "-40.2 dB", "静音", ""}}}}},
        {"output 2 gain",
         [](DeviceState& s) { s.Outputs[1].Gain = 165; },
         {{"out2", {{"out2.gain", "-8.0 dB", "-3.5 dB", ""}}}}},
        {"output 1 unmuted",
         [](DeviceState& s) { s.Outputs[0].On = 1; },
         {{"out1", {{"out1.mute", "on", "off", ""}}}}},
        {"band Q with no unit",
         [](DeviceState& s) { s.Master.Bands[2].QIndex = 11; },
         {{"master", {{"master.eq3.q", "2.2", "2.4", ""}}}}},
        {"band frequency in Hz",
         [](DeviceState& s) { s.Outputs[2].Bands[0].FreqIndex = 136; },
         {{"out3", {{"out3.eq1.freq", "19.7", "1000", "Hz"}}}}},
        {"same text after the range is held",
         [](DeviceState& s) { s.Outputs[2].Gain = kGainCodeMax; },
         {{"out3", {{"out3.gain", "-8.0 dB", "0.0 dB", ""}}}}},
        {"a shelf gain with the type: the shown gain follows",
         [](DeviceState& s) {
             // In the base state eq1 shows peaking gain 0 and keeps shelf gain 0. Afterwards it
             // shows the shelf gain, 6, and keeps the peaking gain, still 0, so other_gain gets no
             // row.
             s.Master.Bands[0].ShelfGain = 150;
             s.Master.Bands[0].BandType = static_cast<int>(BandType::HighShelf);
         },
         {{"master", {{"master.eq1.gain", "0", "6", "dB"}, {"master.eq1.type", "PEQ", "HS", ""}}}}},
        {"three sections, master first",
         [](DeviceState& s) {
             // The fields are set starting with output 3, so the expected order, master first,
             // cannot come from the order of the changes.
             s.Outputs[2].Limiter.Release = 4;
             s.Outputs[0].Polarity = 1;
             s.Master.Bridge = 1;
             s.Outputs[0].Hpf.FreqIndex = 49;
         },
         {{"master", {{"master.bridge", "off", "on", ""}}},
          {"out1", {{"out1.polarity", "+", "-", ""}, {"out1.hp.freq", "19.7", "81.1", "Hz"}}},
          {"out3", {{"out3.limiter.release", "200ms", "1200ms", ""}}}}},
    };
    for (const DiffCase& c : cases) {
        DeviceState changed = baseState();
        c.change(changed);
        auto got = diffDescriptions(described(baseState()), described(changed));
        // The names and units point into the catalogue; compare by content.
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

// Both sides hold the same two gains and only the type differs, yet three rows result: gain goes
// from 0 to 6, other_gain from 6 to 0, and type from PEQ to LS.
TEST(BlockDiff, ATypeSwitchSwapsTheShownAndTheKeptGain) {
    DeviceState peaking = baseState();
    peaking.Outputs[1].Bands[4].ShelfGain = 150;
    DeviceState shelf = peaking;
    shelf.Outputs[1].Bands[4].BandType = static_cast<int>(BandType::LowShelf);
    EXPECT_EQ(diffDescriptions(described(peaking), described(shelf)),
              (std::vector<SectionDifferences>{{"out2",
                                                {{"out2.eq5.gain", "0", "6", "dB"},
                                                 {"out2.eq5.type", "PEQ", "LS", ""},
                                                 {"out2.eq5.other_gain", "6", "0", "dB"}}}}));
}

// Walks every payload byte one step up: a byte the decoding reads shows as
// exactly one parameter, a byte it never reads (reserved bytes, sections
// 35..39) as none.
TEST(BlockDiff, EachByteTheBlockDecodesIsExactlyOneParameter) {
    const Payload base = payloadOf(baseState());
    const BlockDescription before = described(base);
    DeviceState baseDecoded;
    ASSERT_TRUE(BlockCodec::DecodeBlockText(blockTextOf(base), baseDecoded));
    int read = 0;
    for (std::size_t k = 0; k < base.size(); ++k) {
        Payload changed = base;
        // The byte is unsigned, so 255 wraps to 0 and still counts as a change.
        ++changed[k];
        DeviceState decoded;
        ASSERT_TRUE(BlockCodec::DecodeBlockText(blockTextOf(changed), decoded));
        // Encoding both decoded states again compares them byte by byte and leaves out payload
        // bytes that decoding ignores.
        const bool stateChanged = payloadOf(decoded) != payloadOf(baseDecoded);
        const auto diff = diffDescriptions(before, described(changed));
        if (!stateChanged) {
            EXPECT_TRUE(diff.empty()) << "byte " << k;
            continue;
        }
        ++read;
        ASSERT_EQ(diff.size(), 1u) << "byte " << k;
        // A step in a band's type also exchanges its shown and kept gain. This stays one parameter
        // only because baseState has both gains alike.
        EXPECT_EQ(diff[0].parameters.size(), 1u) << "byte " << k;
    }
    // Guards against an empty pass: if no byte changed the decoded state, the loop would only have
    // confirmed empty differences.
    EXPECT_GT(read, 0);
}

// A parameter found on one side is still listed, with an empty text for the other side, whether it
// is the left or the right that lacks it.
TEST(BlockDiff, AParameterOnOneSideOnly) {
    BlockDescription left;
    left.sections = {{"master", {{"master.volume", "0.0 dB", ""}}}};
    BlockDescription right;
    right.sections = {{"out1", {{"out1.mute", "on", ""}}}};
    EXPECT_EQ(diffDescriptions(left, right),
              (std::vector<SectionDifferences>{{"master", {{"master.volume", "0.0 dB", "", ""}}},
                                               {"out1", {{"out1.mute", "", "on", ""}}}}));
}

}  // namespace
}  // namespace ampdesk

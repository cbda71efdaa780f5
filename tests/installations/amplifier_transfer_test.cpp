#include "amplifier_transfer.h"

#include <gtest/gtest.h>

#include "block_codec.h"
#include "hex_text.h"
#include "installation_blocks.h"
#include "line_rig.h"
#include "parameter_setting.h"

namespace ampdesk {
namespace {

VirtualAmplifier::Name nameOf(const std::string& text) {
    VirtualAmplifier::Name n{};
    std::copy(text.begin(), text.end(), n.begin());
    return n;
}

// Two amplifiers on one line: ID 2 set up with distinct groups, names and a
// block in use, ID 9 as it left the factory.
struct TwoAmplifiers : LineRig {
    TwoAmplifiers() : source(add(2)), target(add(9)) {
        for (int g = 1; g <= AmplifierAccess::kGroups; ++g) {
            source.setStoredGroup(g, test::patternedBlock(static_cast<std::uint8_t>(g), 3));
            source.setGroupName(g, nameOf("Room " + std::to_string(g)));
        }
        source.setLiveBlock(test::patternedBlock(77, 3));
    }
    VirtualAmplifier& source;
    VirtualAmplifier& target;
    AmplifierAccess from{client, 2};
    AmplifierAccess to{client, 9};
};

TEST(AmplifierTransfer, ARecordRestoredIntoAnotherAmplifierMakesItTheSame) {
    TwoAmplifiers t;
    TransferReport read;
    const auto record = readAmplifier(t.from, "COM3", read);
    ASSERT_TRUE(record) << accessFailureText(read.failure);
    EXPECT_TRUE(read.ok());
    EXPECT_EQ(record->groupBlockTexts.size(), 20u);
    EXPECT_EQ(read.done.size(), 24u);

    std::vector<int> seen;
    const auto written =
        restoreAmplifier(t.to, *record, true, true,
                         [&](int done, int, const std::string&) { seen.push_back(done); });
    ASSERT_TRUE(written.ok()) << accessFailureText(written.failure) << " at " << written.inProgress;
    EXPECT_EQ(t.target.liveBlock(), t.source.liveBlock());
    for (int g = 1; g <= AmplifierAccess::kGroups; ++g) {
        EXPECT_EQ(t.target.storedGroup(g), t.source.storedGroup(g)) << g;
        EXPECT_EQ(t.target.groupName(g), t.source.groupName(g)) << g;
    }
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 21);
}

TEST(AmplifierTransfer, AnAmplifierFallingSilentIsReportedWithHowFarItGot) {
    TwoAmplifiers t;
    TransferReport read;
    const auto record = readAmplifier(t.from, "COM3", read);
    ASSERT_TRUE(record);
    // Reading: silent from the start of stored group 1 on.
    {
        TwoAmplifiers u;
        u.line.faults().silentAfterMs = 1300;
        TransferReport r;
        EXPECT_FALSE(readAmplifier(u.from, "COM3", r));
        EXPECT_EQ(r.failure, AccessFailure::Silent);
        ASSERT_FALSE(r.done.empty());
        EXPECT_EQ(r.done.back(), groupStepName(static_cast<int>(r.done.size()) - 4));
        EXPECT_EQ(r.inProgress, groupStepName(static_cast<int>(r.done.size()) - 3));
    }
    // Writing: the name of a group is never acknowledged.
    {
        TwoAmplifiers u;
        u.line.faults().silentAfterMs = u.clock.now() + 4000;
        const auto w = restoreAmplifier(u.to, *record, true, true);
        EXPECT_EQ(w.failure, AccessFailure::Silent);
        ASSERT_FALSE(w.done.empty());
        EXPECT_EQ(w.done.back(), groupStepName(static_cast<int>(w.done.size())));
        EXPECT_EQ(w.inProgress, groupStepName(static_cast<int>(w.done.size()) + 1));
    }
}

TEST(AmplifierTransfer, AReadBackThatDiffersSaysWhereAndStops) {
    struct Case {
        const char* name;
        std::uint8_t forgotten;
        std::string step;
        bool live;
        bool groups;
    };
    const Case cases[] = {
        {"stored groups", DeviceFrame::kCmdStoredGroup, groupStepName(1), false, true},
        {"block in use", DeviceFrame::kCmdBlock, liveStepName(), true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TwoAmplifiers t;
        TransferReport read;
        const auto record = readAmplifier(t.from, "COM3", read);
        ASSERT_TRUE(record);
        t.line.faults().forgetCommand = c.forgotten;
        const auto w = restoreAmplifier(t.to, *record, c.live, c.groups);
        ASSERT_TRUE(w.mismatch);
        EXPECT_EQ(w.mismatch->step, c.step);
        EXPECT_EQ(w.mismatch->firstByte, 0u);
        EXPECT_EQ(w.failure, AccessFailure::None);
        EXPECT_FALSE(w.ok());
    }
}

TEST(AmplifierTransfer, ARecalledGroupIsTheBlockInUseAfterwards) {
    TwoAmplifiers t;
    const auto r = recallVerified(t.from, 5);
    EXPECT_TRUE(r.ok()) << accessFailureText(r.failure);
    EXPECT_EQ(t.source.liveBlock(), test::patternedBlock(5, 3));
    const auto copy = writeLiveVerified(t.to, test::patternedBlock(5, 3));
    EXPECT_TRUE(copy.ok());
    EXPECT_EQ(t.target.liveBlock(), test::patternedBlock(5, 3));
}

}  // namespace
}  // namespace ampdesk

namespace ampdesk {
namespace {

// set's read-back: the frames of several settings, some in one section,
// taken by an amplifier, then its block held against them.
TEST(SectionWritesReadBack, EachSectionIsHeldAgainstItsLastWrite) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> settings;
        bool amplifierKeepsThem;
        std::optional<std::string> mismatchedSection;
    };
    const Case cases[] = {
        {"two values of one band",
         {{"master.eq2.gain", "3"}, {"master.eq2.freq", "300"}},
         true,
         {}},
        {"type then gain of a band",
         {{"master.eq5.type", "LS"}, {"master.eq5.gain", "-3"}},
         true,
         {}},
        {"one section written twice", {{"out1.gain", "-3"}, {"out1.gain", "-6"}}, true, {}},
        {"two sections", {{"out1.mute", "on"}, {"master.hp.freq", "80"}}, true, {}},
        {"an amplifier that keeps nothing", {{"master.eq2.gain", "3"}}, false, "section 30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VirtualAmplifier amp(4);
        DeviceState state;
        BlockCodec::DecodeBlockText(toHex(amp.blockAnswer().bytes()), state);
        std::vector<DeviceFrame> sent;
        for (const auto& [name, value] : c.settings) {
            const auto r = applySetting(state, amp.wireId(), name, value);
            ASSERT_TRUE(r.ok) << r.error;
            for (const auto& f : r.frames) {
                if (c.amplifierKeepsThem) amp.handle(f);
                sent.push_back(f);
            }
        }
        const auto mismatch = sectionWritesMismatch(sent, amp.blockAnswer());
        EXPECT_EQ(mismatch ? std::optional<std::string>(mismatch->step) : std::nullopt,
                  c.mismatchedSection);
    }
}

}  // namespace
}  // namespace ampdesk

/*
 * Runs the engine's handling of a settings block against a recording view, once per edition. A
 * block answer enters as hex text, either through the receive buffer and ApplyLiveBlock or
 * directly through applyBlockText. The tests then compare the view's recorded calls, the engine's
 * state, the send queue and the port's writes. The editions differ in slider direction and in the
 * wording of the master polarity. Each test connects before it applies a block.
 */
#include <gtest/gtest.h>

#include "protocol_test_support.h"

namespace ampdesk {
namespace {

using namespace test;

// Bands are numbered across the channels, six to each: channel 2 gives its HP and LP calls, then
// bands 12 to 17.
std::vector<std::string> curveCalls() {
    std::vector<std::string> calls;
    for (int c = 0; c < 4; ++c) {
        calls.push_back("crossover " + std::to_string(c) + " HP");
        calls.push_back("crossover " + std::to_string(c) + " LP");
        for (int j = 0; j < 6; ++j) calls.push_back("band " + std::to_string(6 * c + j));
    }
    return calls;
}

// The first list is taken by value, so the caller's copy stays as it was.
std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class BlockApplierTest : public ::testing::TestWithParam<Edition> {
protected:
    ProtocolFixture f{GetParam()};
    bool editionA() const { return GetParam() == Edition::A; }

    // ApplyLiveBlock takes its input from the receive buffer, so the answer has to be placed there
    // first.
    void applyLive(const Bytes& block) {
        f.rx() = toHex(blockAnswer(block));
        f.engine.ApplyLiveBlock();
    }
};

// Between the two events, which the core follows up (edition A's bypass rows
// and master panels, see the core's tests).
TEST_P(BlockApplierTest, WorkedExampleRefreshesEveryViewInOrder) {
    f.connect();
    applyLive(workedExampleBlock());
    std::vector<std::string> expected{"applying block"};
    // Edition A's slider runs the other way: full volume, 301, is position 0 there and position
    // 301 in edition B.
    expected.push_back(editionA() ? "slider 0 0.0 dB" : "slider 301 0.0 dB");
    expected = concat(expected, {"polarity 0 +", "polarity 1 +", "polarity 2 +", "mute 0 off",
                                 "mute 1 off", "mute 2 off", "bass off", "bridge off"});
    expected.push_back(editionA() ? "masterPolarity 相位 +" : "masterPolarity +");
    expected = concat(expected, curveCalls());
    expected.push_back("block applied");
    EXPECT_EQ(f.view.texts(), expected);
    // The answer has been consumed; left in the buffer, it would still be there when the next one
    // arrives.
    EXPECT_TRUE(f.rx().empty());
    EXPECT_EQ(f.engine.state().Outputs[1].Gain, 200);
}

TEST_P(BlockApplierTest, FlagsShowAsButtonsAndMutedVolumeAsMute) {
    f.connect();
    Bytes block = workedExampleBlock();
    // Offsets are section times 8 plus the byte within it. Outputs start nine sections apart, so
    // output 2 begins at section 9, output 3 at 18 and the master at 27.
    block[9 * 8 + 1] = 0;   // output 2 muted
    block[18 * 8 + 4] = 1;  // output 3 inverted
    block[27 * 8 + 0] = 1;  // bass compensation on
    // The volume takes two bytes, low byte first, so both are cleared.
    block[27 * 8 + 2] = 0;  // volume 0: mute
    block[27 * 8 + 3] = 0;
    block[27 * 8 + 6] = 1;  // master inverted
    block[27 * 8 + 7] = 1;  // bridged
    applyLive(block);
    // Mute sits at the end opposite 0 dB, which is 301 in edition A and 0 in edition B.
    EXPECT_EQ(f.view.named("slider"),
              std::vector<std::string>{editionA() ? "slider 301 静音" : "slider 0 静音"});
    EXPECT_EQ(f.view.named("mute 1"), std::vector<std::string>{"mute 1 on"});
    EXPECT_EQ(f.view.named("polarity 2"), std::vector<std::string>{"polarity 2 -"});
    EXPECT_EQ(f.view.named("bass"), std::vector<std::string>{"bass on"});
    EXPECT_EQ(f.view.named("bridge"), std::vector<std::string>{"bridge on"});
    EXPECT_EQ(f.view.named("masterPolarity"),
              std::vector<std::string>{editionA() ? "masterPolarity 相位 -" : "masterPolarity -"});

    // A level in between, and flag values other than 0 and 1 for bass and bridge.
    f.view.clear();
    block[27 * 8 + 0] = 2;
    block[27 * 8 + 7] = 2;
    // The high byte is still 0 from above. Steps are 0.2 dB below 301: (239 - 301) / 5 = -12.4,
    // and edition A's position is 301 - 239 = 62.
    block[27 * 8 + 2] = 239;  // -12.4 dB
    applyLive(block);
    EXPECT_EQ(f.view.named("slider"),
              std::vector<std::string>{editionA() ? "slider 62 -12.4 dB" : "slider 239 -12.4 dB"});
    // A flag of 2 is neither on nor off, so the view gets no call for that button.
    EXPECT_FALSE(f.view.has("bass"));
    EXPECT_FALSE(f.view.has("bridge"));

    // A volume above the slider's range lands at its 0 dB end in either edition.
    f.view.clear();
    // Bytes 00 02 make 512, which is limited to 301 in the state as well as on the slider.
    block[27 * 8 + 2] = 0x00;
    block[27 * 8 + 3] = 0x02;
    applyLive(block);
    EXPECT_EQ(f.view.named("slider"),
              std::vector<std::string>{editionA() ? "slider 0 0.0 dB" : "slider 301 0.0 dB"});
    EXPECT_EQ(f.engine.state().Master.Volume, 301);
}

TEST_P(BlockApplierTest, ApplyingClearsTheQueueSoNothingIsEchoed) {
    f.connect();
    // These two marks are made before the block arrives, and the one for band 5 while it is being
    // shown. All have to be gone afterwards, or old values would be sent back to the amplifier.
    f.engine.MarkBand(3);
    f.engine.MarkSettingsRequest();
    // An editor refreshed by the view marks its section, as real ones may.
    f.view.onCall = [this](const std::string& what) {
        if (what == "band 5") f.engine.MarkBand(5);
    };
    applyLive(workedExampleBlock());
    // Queue types count from 1, so the last one is kQueueSize itself.
    for (int type = 1; type <= SendScheduler::kQueueSize; ++type)
        EXPECT_FALSE(f.engine.sender().pending(type)) << type;
    // Scanning is resumed and given time, so an entry left in the queue would reach the port and
    // be seen.
    f.engine.resumeScanOnSameLink(f.link.generation());
    f.clock.advance(2000);
    EXPECT_TRUE(f.port.writes().empty());
}

TEST_P(BlockApplierTest, BlockTextRefreshQueuesNothingAndRestoresPortOpen) {
    f.connect();
    std::vector<bool> portOpenSeen;
    // Each view call notes whether the port counts as open, then marks sections as an edited
    // control would. The number after "band " selects the band, so "band 12" marks band 12.
    f.view.onCall = [&](const std::string& what) {
        portOpenSeen.push_back(f.link.PortOpen());
        if (what.rfind("band", 0) == 0) f.engine.MarkBand(std::stoi(what.substr(5)));
        if (what.rfind("slider", 0) == 0) f.engine.MarkSection(SendScheduler::kMasterMain);
    };
    Bytes block = workedExampleBlock();
    block[27 * 8 + 6] = 1;
    f.engine.applyBlockText(toHex(blockAnswer(block)));
    EXPECT_TRUE(f.link.PortOpen());
    // An empty list would satisfy the count below without the view having been called.
    ASSERT_FALSE(portOpenSeen.empty());
    // PortOpen reads false throughout the refresh and true again after it; the marks made
    // meanwhile leave nothing pending.
    EXPECT_EQ(std::count(portOpenSeen.begin(), portOpenSeen.end(), true), 0);
    ASSERT_GE(f.view.texts().size(), 2u);
    EXPECT_EQ(f.view.texts()[0], "applying block");
    EXPECT_EQ(f.view.texts()[1], editionA() ? "slider 0 0.0 dB" : "slider 301 0.0 dB");
    // Edition A words the polarity differently here: Pol(-) instead of the label a live block
    // gives.
    EXPECT_EQ(f.view.named("masterPolarity"),
              std::vector<std::string>{editionA() ? "masterPolarity Pol(-)" : "masterPolarity -"});
    for (int type = 1; type <= SendScheduler::kQueueSize; ++type)
        EXPECT_FALSE(f.engine.sender().pending(type)) << type;
    EXPECT_TRUE(f.rx().empty());
    EXPECT_TRUE(f.port.writes().empty());
}

// The link closes from inside a view call, while PortOpen is already held false. Putting back the
// value from before the refresh would report a closed link as open.
TEST_P(BlockApplierTest, BlockTextAfterTheLinkClosedLeavesPortOpenFalse) {
    f.connect();
    f.view.onCall = [&](const std::string& what) {
        if (what == "block applied" || what == "bridge off") f.link.Close();
    };
    f.engine.applyBlockText(toHex(blockAnswer(workedExampleBlock())));
    EXPECT_FALSE(f.link.PortOpen());
}

INSTANTIATE_TEST_SUITE_P(BothEditions, BlockApplierTest, ::testing::Values(Edition::A, Edition::B),
                         editionName);

}  // namespace
}  // namespace ampdesk

#include "amplifier_access.h"

#include <gtest/gtest.h>

#include "installation_blocks.h"
#include "line_rig.h"

namespace ampdesk {
namespace {

// One amplifier, ID 6, with a block in use and 20 stored groups that differ.
struct AccessRig : LineRig {
    AccessRig() : amp(add(6)) {
        for (int g = 1; g <= AmplifierAccess::kGroups; ++g)
            amp.setStoredGroup(g, test::patternedBlock(static_cast<std::uint8_t>(g), 7));
        amp.setLiveBlock(test::patternedBlock(99, 7));
    }
    VirtualAmplifier& amp;
    AmplifierAccess access{client, 6};
};

class AmplifierAccessTest : public testing::Test, protected AccessRig {};

TEST_F(AmplifierAccessTest, ReadsGiveTheAnswerFramesAsTheyCame) {
    EXPECT_EQ(access.liveBlock()->bytes(), amp.blockAnswer().bytes());
    EXPECT_EQ(access.storedGroup(20)->bytes(), amp.storedGroupAnswer(20).bytes());
    EXPECT_EQ(access.settings()->bytes(), amp.settingsAnswer().bytes());
    const auto names = access.names();
    ASSERT_TRUE(names);
    const auto list = AmplifierAccess::namesOf(*names);
    ASSERT_EQ(list.size(), 20u);
    EXPECT_EQ(list[4], amp.groupName(5));
    EXPECT_EQ(access.failure(), AccessFailure::None);
}

TEST_F(AmplifierAccessTest, WritesReachTheAmplifierWithTheirPauses) {
    ASSERT_TRUE(access.writeStoredGroup(4, test::patternedBlock(40, 7)));
    AmplifierAccess::Name name{};
    name[0] = 'Z';
    ASSERT_TRUE(access.writeName(8, name));
    ASSERT_TRUE(access.writeLiveBlock(test::patternedBlock(41, 7)));
    EXPECT_EQ(amp.storedGroup(4), test::patternedBlock(40, 7));
    EXPECT_EQ(amp.groupName(8), name);
    EXPECT_EQ(amp.liveBlock(), test::patternedBlock(41, 7));
    // Each block went out as its header, a pause, then its payload.
    const auto& writes = port.writes();
    ASSERT_GE(writes.size(), 2u);
    EXPECT_EQ(writes[0].size(), DeviceFrame::kHeaderSize);
    EXPECT_EQ(writes[1].size(), DeviceFrame::kBlockPayload + 2);
}

TEST_F(AmplifierAccessTest, FailuresSayWhy) {
    struct Case {
        const char* name;
        std::function<void(AccessRig&)> setUp;
        AccessFailure failure;
    };
    const Case cases[] = {
        {"silent", [](auto& t) { t.line.faults().silent = true; }, AccessFailure::Silent},
        {"bad check bytes", [](auto& t) { t.line.faults().corruptCheck = true; },
         AccessFailure::Garbled},
        {"a second amplifier with the ID", [](auto& t) { t.add(6); }, AccessFailure::Doubled},
        {"the port gone", [](auto& t) { t.port.vanish(); }, AccessFailure::LinkLost},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AccessRig t;
        c.setUp(t);
        EXPECT_FALSE(t.access.liveBlock());
        EXPECT_EQ(t.access.failure(), c.failure);
    }
}

// The port can go in the pause that ends a write (after a name's
// acknowledgement, say): the write has failed on a lost line, which is said.
TEST_F(AmplifierAccessTest, APortThatGoesInAWritesLastPauseIsALostLine) {
    struct Case {
        const char* name;
        std::function<bool(AmplifierAccess&)> write;
    };
    const Case cases[] = {
        {"a name", [](auto& a) { return a.writeName(3, AmplifierAccess::Name{'N'}); }},
        {"a stored group", [](auto& a) { return a.writeStoredGroup(3, test::patternedBlock(3, 7)); }},
        {"the block in use", [](auto& a) { return a.writeLiveBlock(test::patternedBlock(3, 7)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AccessRig whole;
        const auto took = whole.timed([&] { EXPECT_TRUE(c.write(whole.access)); });
        AccessRig t;
        // Half a name's pause before the end: inside each write's last pause.
        t.clock.callAfter(took - AmplifierAccess::kNamePauseMs / 2, [&t] { t.port.vanish(); });
        EXPECT_FALSE(c.write(t.access));
        EXPECT_EQ(t.access.failure(), AccessFailure::LinkLost);
    }
}

TEST_F(AmplifierAccessTest, ReadsAreRetriedWritesAreNot) {
    line.faults().silent = true;
    EXPECT_FALSE(access.status());
    EXPECT_EQ(port.writes().size(), 3u) << "one request and two retries";
    port.clearWrites();
    AmplifierAccess::Name name{};
    EXPECT_FALSE(access.writeName(1, name));
    EXPECT_EQ(port.writes().size(), 1u);
}

// A slow line (a busy driver, an emulated port): the answer starts after the
// answer time, the retry goes out, and the late answer and the retry's own
// come one after the other. They are one amplifier's; two amplifiers with one
// ID still show on the first try.
TEST_F(AmplifierAccessTest, ALateAnswerAndTheRetrysAnswerAreOneAmplifiers) {
    line.faults().lateMs = client.timing().answerMs + 40;
    const auto block = access.liveBlock();
    ASSERT_TRUE(block) << static_cast<int>(access.failure());
    EXPECT_EQ(block->bytes(), amp.blockAnswer().bytes());
    EXPECT_EQ(port.writes().size(), 2u) << "the request and one retry";

    // A short answer ends long before the retry's begins: the retry's is
    // heard out all the same, not left on the line for the next program.
    AccessRig shortAnswers;
    shortAnswers.line.faults().lateMs = 60;
    ASSERT_TRUE(shortAnswers.access.status());
    EXPECT_EQ(shortAnswers.port.writes().size(), 2u) << "the request and one retry";
    EXPECT_TRUE(shortAnswers.line.idle());
    EXPECT_TRUE(shortAnswers.client.listen(200).empty()) << "an answer was left on the line";

    // A stalled amplifier (or a starved emulator) answers each try late: the
    // third try's answers are all one amplifier's.
    AccessRig stalled;
    stalled.line.faults().lateMs = 120;
    ASSERT_TRUE(stalled.access.status()) << static_cast<int>(stalled.access.failure());
    EXPECT_EQ(stalled.port.writes().size(), 3u) << "the request and two retries";
    EXPECT_TRUE(stalled.client.listen(300).empty()) << "an answer was left on the line";

    LineRig twoSix;
    twoSix.add(6);
    twoSix.add(6);
    AmplifierAccess doubled{twoSix.client, 6};
    EXPECT_FALSE(doubled.liveBlock());
    EXPECT_EQ(doubled.failure(), AccessFailure::Doubled);
}

TEST_F(AmplifierAccessTest, AStopRequestEndsBeforeTheNextExchange) {
    volatile std::sig_atomic_t stop = true;
    access.setStopFlag(&stop);
    EXPECT_FALSE(access.writeLiveBlock(test::patternedBlock(1, 7)));
    EXPECT_FALSE(access.storedGroup(1));
    EXPECT_EQ(access.failure(), AccessFailure::Stopped);
    EXPECT_TRUE(port.writes().empty());
}

// Ctrl+C while a block is written (here in the pause between its header and
// its payload): the payload still goes out whole, then nothing more.
TEST_F(AmplifierAccessTest, AStopInsideABlockWriteWaitsForItsPayloadThenStops) {
    volatile std::sig_atomic_t stop = 0;
    access.setStopFlag(&stop);
    client.setStopFlag(&stop);
    clock.callAfter(AmplifierAccess::kLiveHeaderPauseMs / 2, [&stop] { stop = 1; });
    EXPECT_TRUE(access.writeLiveBlock(test::patternedBlock(41, 7)));
    EXPECT_EQ(amp.liveBlock(), test::patternedBlock(41, 7));
    EXPECT_FALSE(access.liveBlock());
    EXPECT_EQ(access.failure(), AccessFailure::Stopped);
    EXPECT_EQ(port.writes().size(), 2u) << "the header and the payload, and no read-back";
}

}  // namespace
}  // namespace ampdesk

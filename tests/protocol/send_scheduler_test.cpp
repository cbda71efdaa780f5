/*
 * Follows marks made on the engine until they leave the fake port as frames, on a clock that moves
 * when told to. A mark makes a message type pending; a scan takes one type, and its frame is
 * written 200 ms later. The port's write observer stores each frame with its time, and the tests
 * compare those records with frames built from the current state. Order matters throughout:
 * whether state or address changes before the mark, between mark and scan, or after the scan
 * decides what is sent.
 */
#include <gtest/gtest.h>

#include "block_codec.h"
#include "protocol_test_support.h"

namespace ampdesk {
namespace {

using namespace test;

struct Sent {
    std::int64_t at;
    Bytes bytes;
};

class SendSchedulerTest : public ::testing::TestWithParam<Edition> {
protected:
    void SetUp() override {
        // Set before connecting, so that no write can slip past the record.
        f.port.setWriteObserver([this](const Bytes& b) { sent.push_back({f.clock.now(), b}); });
        f.connect();
    }
    // The idle state after a connect: polling and scanning.
    void startIdle() { f.engine.resumeOnSameLink(f.link.generation()); }
    // Frames other than polls.
    std::vector<Sent> messages() const {
        std::vector<Sent> out;
        for (const auto& s : sent)
            if (!(s.bytes.size() == 12 && s.bytes[6] == 0x2B)) out.push_back(s);
        return out;
    }
    // A poll is told apart by its size of 12, meaning no payload, together with command 0x2B at
    // index 6. Size alone would not do, as other frames can be empty too.
    std::vector<Sent> polls() const {
        std::vector<Sent> out;
        for (const auto& s : sent)
            if (s.bytes.size() == 12 && s.bytes[6] == 0x2B) out.push_back(s);
        return out;
    }
    const SendScheduler& sender() { return f.engine.sender(); }

    ProtocolFixture f{GetParam()};
    std::vector<Sent> sent;
};

// Encodes the state as it is at the time of the call, so a test has to call it after its last
// change to get the final values.
Bytes sectionFrame(std::uint8_t id, int block, int section, const DeviceState& s) {
    return DeviceFrame::sectionWrite(id, static_cast<std::uint8_t>(block),
                                     static_cast<std::uint8_t>(section),
                                     BlockCodec::EncodeSection(s, block, section))
        .bytes();
}

TEST_P(SendSchedulerTest, ThirtyMarksOfOneSectionTravelAsTwoFramesWithTheLastValues) {
    startIdle();
    for (int i = 0; i < 30; ++i) {
        f.engine.state().Outputs[0].Gain = 100 + i;
        f.engine.MarkOutputSection(0, SendScheduler::OutputSection::Main);
        // Integer division makes the step 3 ms, so the marks fall at 0, 3, up to 87 ms.
        f.clock.advance(100 / 30);
    }
    f.clock.advance(2000);
    const auto m = messages();
    ASSERT_EQ(m.size(), 2u);
    const Bytes expected = sectionFrame(0, 0, 0, f.engine.state());
    EXPECT_EQ(expected[10], 129);
    EXPECT_EQ(m[0].bytes, expected);
    EXPECT_EQ(m[1].bytes, expected);
    // The scan at 10 ms takes the type, and marks from 12 ms on make it pending again. The first
    // write at 210 ms comes after the last mark and already has gain 129; the second scan leads to
    // the same frame at 720 ms.
    EXPECT_EQ(m[0].at, 210);
    EXPECT_EQ(m[1].at, 720);
}

TEST_P(SendSchedulerTest, LowerTypesGoFirstOneEvery510MsWithPollingPaused) {
    startIdle();
    // Marked in the reverse of the expected order, so that sending by age of the mark would fail.
    // Type 2 is section 1 of block 0 and type 12 is section 5.
    f.engine.MarkSettingsRequest();
    f.engine.MarkSection(12);
    f.engine.MarkSection(2);
    f.clock.advance(1300);
    const auto m = messages();
    ASSERT_EQ(m.size(), 3u);
    const auto& s = f.engine.state();
    EXPECT_EQ(m[0].bytes, sectionFrame(0, 0, 1, s));
    EXPECT_EQ(m[1].bytes, sectionFrame(0, 0, 5, s));
    EXPECT_EQ(m[2].bytes, DeviceFrame::settingsRequest(0).bytes());
    EXPECT_EQ(m[1].at - m[0].at, 510);
    EXPECT_EQ(m[2].at - m[1].at, 510);
    EXPECT_TRUE(polls().empty());
    // 300 ms after the last message polling resumes.
    f.clock.advance(1230 + 300 + 500 - 1300);
    ASSERT_EQ(polls().size(), 1u);
    // The writes fall at 210, 720 and 1230 ms. Polling restarts at 1530 ms and its first poll
    // follows one 500 ms period later.
    EXPECT_EQ(polls()[0].at, 2030);
}

TEST_P(SendSchedulerTest, BroadcastWritesEveryMessageTwiceBackToBack) {
    f.engine.ids().DeviceId = 255;
    f.engine.state().Master.Volume = 150;
    f.engine.MarkSection(SendScheduler::kMasterMain);
    f.engine.MarkSettingsRequest();
    startIdle();
    // Long enough for the writes at 210 and 720 ms, yet short of a third at 1230 ms, so the four
    // frames are two messages doubled.
    f.clock.advance(1100);
    const auto m = messages();
    ASSERT_EQ(m.size(), 4u);
    const Bytes master = sectionFrame(255, 3, 0, f.engine.state());
    EXPECT_EQ(master[3], 0xFF);
    EXPECT_EQ(master[12], 150);
    EXPECT_EQ(m[0].bytes, master);
    EXPECT_EQ(m[1].bytes, master);
    EXPECT_EQ(m[1].at, m[0].at);
    EXPECT_EQ(m[2].bytes, DeviceFrame::settingsRequest(255).bytes());
    EXPECT_EQ(m[3].bytes, m[2].bytes);
}

// A slot is filled when it is marked and so holds address 0, while the settings request is built
// when it is sent and picks up address 9.
TEST_P(SendSchedulerTest, SlotsKeepTheAddressOfTheirMarkButTheSettingsRequestDoesNot) {
    f.engine.MarkBand(20);  // master band 3: type 32
    f.engine.MarkSettingsRequest();
    EXPECT_TRUE(sender().pending(32));
    f.engine.ids().DeviceId = 9;
    startIdle();
    f.clock.advance(1100);
    const auto m = messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].bytes, sectionFrame(0, 7, 0, f.engine.state()));
    EXPECT_EQ(m[1].bytes, DeviceFrame::settingsRequest(9).bytes());
}

// A ticked bypass row sends its master band flat in the gain its type uses;
// output bands and unticked rows go as stored.
TEST_P(SendSchedulerTest, BypassedMasterBandsAreSentFlat) {
    std::array<bool, 6> ticked{false, false, true, false, false, false};
    f.engine.setBandBypass([&](int row) { return ticked[static_cast<std::size_t>(row)]; });
    auto& master = f.engine.state().Master.Bands;
    master[2] = {40, 0, 95, 150, 9};  // PEQ: the peak gain is replaced
    master[3] = {40, 1, 95, 150, 9};  // LS, not ticked
    f.engine.state().Outputs[0].Bands[2] = {40, 0, 95, 150, 9};
    struct Case {
        // Flat bands 0 to 17 belong to the outputs, six each, and 18 to 23 to the master. Band 20
        // is therefore master row 2, the ticked one.
        int flatBand;
        // Payload byte 1 is the band type, byte 2 the peak gain and byte 4 the shelf gain. Flat is
        // 0x78, or 120, which here replaces the stored 95 (0x5F).
        Bytes payload;
    } cases[] = {
        {20, hex("28 00 78 00 96 00 09 00")},
        {21, hex("28 01 5F 00 96 00 09 00")},
        {2, hex("28 00 5F 00 96 00 09 00")},
    };
    for (const auto& c : cases) {
        f.engine.MarkBand(c.flatBand);
        const Bytes& frame = sender().slot(SendScheduler::messageTypeOfBand(c.flatBand));
        EXPECT_EQ(Bytes(frame.begin() + 10, frame.begin() + 18), c.payload) << c.flatBand;
    }
    // The shelf gain is the active one for shelving types.
    master[2].BandType = 2;
    f.engine.MarkBand(20);
    const Bytes& frame = sender().slot(SendScheduler::messageTypeOfBand(20));
    EXPECT_EQ(Bytes(frame.begin() + 10, frame.begin() + 18), hex("28 02 5F 00 78 00 09 00"));
    // The stored values stay as they were.
    EXPECT_EQ(master[2].PeakGain, 95);
}

TEST_P(SendSchedulerTest, MessageTypesOfBandsAndCrossovers) {
    // Output bands take types 10 to 27 without a gap, but master bands start at 30, so adding 10
    // to the band index works just up to band 17.
    const std::pair<int, int> bands[] = {{0, 10}, {5, 15}, {6, 16}, {17, 27}, {18, 30}, {23, 35}};
    for (auto [band, type] : bands) EXPECT_EQ(SendScheduler::messageTypeOfBand(band), type);
    const std::pair<int, int> crossovers[] = {{0, 2}, {1, 5}, {2, 8}, {3, 36}};
    for (auto [channel, type] : crossovers)
        EXPECT_EQ(SendScheduler::messageTypeOfCrossover(channel), type);
    // Each type writes its own section.
    const std::tuple<int, int, int> frames[] = {{1, 0, 0},   {3, 0, 2},  {4, 1, 0},  {9, 2, 2},
                                                {10, 0, 3},  {27, 2, 8}, {28, 3, 0}, {30, 5, 0},
                                                {35, 10, 0}, {36, 4, 0}};
    for (auto [type, block, section] : frames) {
        f.engine.MarkSection(type);
        EXPECT_EQ(sender().slot(type), sectionFrame(0, block, section, f.engine.state())) << type;
    }
}

TEST_P(SendSchedulerTest, MarksWhileClosedAreDroppedExceptTheSettingsRequest) {
    // Closing the port comes before the marks, since the check is made at marking time. A request
    // for settings stays pending and can go out once a link exists.
    f.link.Close();
    f.engine.MarkSection(1);
    f.engine.MarkSection(SendScheduler::kSettingsWrite);
    f.engine.MarkSettingsRequest();
    EXPECT_FALSE(sender().pending(1));
    EXPECT_FALSE(sender().pending(SendScheduler::kSettingsWrite));
    EXPECT_TRUE(sender().pending(SendScheduler::kSettingsRequest));
}

TEST_P(SendSchedulerTest, AMarkAfterTheScanTookItIsSentNowAndOneCycleLater) {
    startIdle();
    f.engine.MarkSection(4);
    f.clock.advance(100);  // taken at 10, sent at 210
    f.engine.state().Outputs[1].Gain = 77;
    f.engine.MarkSection(4);
    f.clock.advance(1000);
    const auto m = messages();
    ASSERT_EQ(m.size(), 2u);
    // The slot is read at the moment of writing, so the frame due at 210 ms already carries the
    // gain set at 100 ms. The second mark still stands and causes an identical frame at 720 ms.
    EXPECT_EQ(m[0].bytes[10], 77);
    EXPECT_EQ(m[1].bytes, m[0].bytes);
}

TEST_P(SendSchedulerTest, AMessageTakenBeforeADisconnectIsNotSentLater) {
    startIdle();
    f.engine.MarkSection(1);
    f.clock.advance(100);
    EXPECT_EQ(sender().CurrentType(), 1);
    // Falls between the scan at 10 ms and the write due at 210 ms, the window in which a taken
    // message could survive into the next connection.
    f.events.linkLost();
    f.clock.advance(500);
    EXPECT_EQ(sender().CurrentType(), 0);
    EXPECT_FALSE(f.clock.isRunning("Timer7"));
    f.connect();
    f.clock.advance(1000);
    EXPECT_TRUE(messages().empty());
}

TEST_P(SendSchedulerTest, ClearQueueKeepsTheMessageAlreadyTaken) {
    startIdle();
    f.engine.MarkSection(1);
    f.engine.MarkSection(2);
    f.clock.advance(100);
    f.engine.ClearQueue();
    f.clock.advance(1000);
    ASSERT_EQ(messages().size(), 1u);
    // Type 1 is section 0 and type 2 is section 1, so a zero at index 7 shows which of the two was
    // kept.
    EXPECT_EQ(messages()[0].bytes[6], 0x00);
    EXPECT_EQ(messages()[0].bytes[7], 0x00);
}

// What a band reset counts (see the band editor's tests): each message once,
// also the two copies of a broadcast and the settings request.
TEST_P(SendSchedulerTest, EachMessageWrittenIsReportedOnce) {
    for (int band = 18; band < 24; ++band) f.engine.MarkBand(band);
    startIdle();
    f.clock.advance(6 * 510);
    EXPECT_EQ(messages().size(), 6u);
    EXPECT_EQ(f.events.messagesWritten, 6);
    f.engine.ids().DeviceId = 255;
    f.engine.MarkBand(0);
    f.engine.MarkSettingsRequest();
    f.clock.advance(1100);
    // Six single writes plus two messages doubled by the broadcast give 10 frames, but the count
    // of reported messages rises from 6 to 8.
    EXPECT_EQ(messages().size(), 10u);
    EXPECT_EQ(f.events.messagesWritten, 8);
}

TEST_P(SendSchedulerTest, SettingsWriteEchoesTheLastAnswerAndFollowsShownId) {
    // Bytes 0, 1, 2 and 5 of this answer come back in the write. Byte 3 is replaced by ShownId,
    // and bytes 4, 6 and 7 go out as zero; the odd values there would show up if they were echoed.
    f.receive(settingsAnswer({3, 0x11, 0x22, 0x99, 0x98, 7, 0x97, 0x96}));
    f.engine.ids().ShownId = 5;  // an ID assignment
    f.rx() = "A5A5A5";
    f.engine.MarkSection(SendScheduler::kSettingsWrite);
    EXPECT_TRUE(f.rx().empty());
    EXPECT_EQ(sender().slot(SendScheduler::kSettingsWrite),
              hex("A5 A5 A5 00 A1 00 21 00 00 08 03 11 22 05 00 07 00 00 BA AA"));
    // The address is ShownId less one, so 5 gives 4. It moves after the frame is built, because
    // the amplifier still has to be reached at its old address.
    EXPECT_EQ(f.engine.ids().DeviceId, 4);
    EXPECT_EQ(f.view.named("deviceIdList"), std::vector<std::string>{"deviceIdList 4"});
    startIdle();
    f.clock.advance(300);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].bytes[3], 0x00);  // built before the address moved
    // Polls go to the new address.
    f.clock.advance(1000);
    ASSERT_FALSE(polls().empty());
    EXPECT_EQ(polls()[0].bytes, DeviceFrame::statusRequest(4).bytes());

    // Broadcast keeps its address.
    f.view.clear();
    f.engine.ids().DeviceId = 255;
    f.engine.ids().ShownId = 9;
    f.engine.MarkSection(SendScheduler::kSettingsWrite);
    EXPECT_EQ(f.engine.ids().DeviceId, 255);
    EXPECT_FALSE(f.view.has("deviceIdList"));
}

TEST_P(SendSchedulerTest, WholeBlockWritesFormOneValidFrame) {
    Bytes block = workedExampleBlock();
    // Fills the last 40 bytes with values from 0xA0 to 0xAF, which include the sync and end bytes.
    for (std::size_t k = 280; k < 320; ++k) block[k] = static_cast<std::uint8_t>(0xA0 + k % 16);
    // Held as received from another amplifier: its header and check play no part.
    const std::string held = toHex(answer(0x52, 0, 0x28, block, 3));
    f.engine.ids().DeviceId = 0;

    EXPECT_TRUE(f.engine.writeBlock(SendScheduler::kSettingsInUse, held, 1000));
    // No clock step is needed here: writeBlock lets the pause pass itself, and both parts are out
    // when it returns.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].bytes, hex("A5 A5 A5 00 A1 00 28 00 01 40"));
    EXPECT_EQ(sent[1].at - sent[0].at, 1000);
    EXPECT_EQ(sent[0].bytes + sent[1].bytes, DeviceFrame::blockWrite(0, block).bytes());
    // The check is the XOR of the bytes behind the sync run. For this header, 0xA1 ^ 0x28 ^ 0x01 ^
    // 0x40 is 0xC8, and the 320 payload bytes are added in the loop.
    std::uint8_t check = 0xC8;
    for (auto b : block) check ^= b;
    EXPECT_EQ(sent[1].bytes[320], check);

    sent.clear();
    f.engine.ids().DeviceId = 6;
    f.engine.writeBlock(7, held, 50);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].bytes + sent[1].bytes, DeviceFrame::storedGroupWrite(6, 7, block).bytes());
    sent.clear();
    f.engine.writeBlock(20, held, 50);
    EXPECT_EQ(sent.size(), 2u);

    // Nothing while the port is closed.
    sent.clear();
    f.link.Close();
    EXPECT_FALSE(f.engine.writeBlock(SendScheduler::kSettingsInUse, held, 0));
    EXPECT_TRUE(sent.empty());
}

TEST_P(SendSchedulerTest, WorkedExampleWrittenBackAfterARead) {
    // A block read from the amplifier and written back as held carries
    // sections 35..39 byte for byte.
    Bytes block = workedExampleBlock();
    for (std::size_t k = 280; k < 320; ++k) block[k] = static_cast<std::uint8_t>(k * 7);
    // Set ahead of the answer so that the engine takes the block as initial data and hands it to
    // the events as held.
    f.engine.flags().setInitialData(true);
    f.receive(blockAnswer(block));
    sent.clear();
    f.engine.writeBlock(SendScheduler::kSettingsInUse, f.events.held, 100);
    ASSERT_EQ(sent.size(), 2u);
    // The second write begins with the payload, so its indices match those of the block. Section
    // 35 starts at 35 * 8 = 280.
    EXPECT_EQ(Bytes(sent[1].bytes.begin() + 280, sent[1].bytes.begin() + 320),
              Bytes(block.begin() + 280, block.end()));
}

INSTANTIATE_TEST_SUITE_P(BothEditions, SendSchedulerTest, ::testing::Values(Edition::A, Edition::B),
                         editionName);

}  // namespace
}  // namespace ampdesk

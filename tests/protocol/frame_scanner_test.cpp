/*
 * Feeds byte streams to FrameScanner and checks which frames come out, with what status, and how
 * many bytes were passed over. Input reaches a scanner through feed in one or several pieces. An
 * unfinished frame is held between calls and counted by pending, while bytes outside a frame go to
 * skippedBytes. Each case builds a fresh scanner because both counts live in the object. The two
 * shared frames, a write and a poll, come from DeviceFrame, so expected bytes are never typed by
 * hand.
 */
#include "frame_scanner.h"

#include <gtest/gtest.h>

#include "hex_text.h"

namespace ampdesk {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Status = FrameScanner::Status;

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A section write whose payload holds sync and end bytes.
const Bytes kTricky =
    DeviceFrame::sectionWrite(0, 1, 2, {0xA5, 0xA5, 0xA5, 0xAA, 0xA5, 0xAA, 0, 0}).bytes();
const Bytes kPoll = DeviceFrame::statusRequest(4).bytes();

// The frame is 20 bytes: ten of header, eight of payload, a check byte and an end byte. Cuts 0 to
// 20 include both ends, so one of the two feeds may be empty. The results are joined because the
// frame may come out of either call.
TEST(FrameScanner, FindsAFrameWhateverWayItIsSplit) {
    for (std::size_t cut = 0; cut <= kTricky.size(); ++cut) {
        FrameScanner scanner;
        auto first = scanner.feed(std::span(kTricky.data(), cut));
        auto second = scanner.feed(std::span(kTricky.data() + cut, kTricky.size() - cut));
        first.insert(first.end(), second.begin(), second.end());
        ASSERT_EQ(first.size(), 1u) << "cut at " << cut;
        EXPECT_EQ(first[0].status, Status::Ok);
        EXPECT_EQ(first[0].raw, kTricky);
        // The block number given to sectionWrite travels as the frame's command, hence 1 here and
        // 2 for the section.
        EXPECT_EQ(first[0].frame.Command, 1);
        EXPECT_EQ(first[0].frame.Section, 2);
        EXPECT_EQ(scanner.pending(), 0u);
    }
}

TEST(FrameScanner, ResynchronisesBehindNoise) {
    struct Case {
        const char* name;
        Bytes noise;
    };
    // In the last row the length bytes 0x01 0x91 claim 401 payload bytes. A scanner that waited
    // for them would return nothing, since far fewer bytes follow.
    const Case cases[] = {
        {"plain noise", {0x00, 0x13, 0xFF}},
        {"lone sync bytes", {0xA5, 0x00, 0xA5, 0xA5}},
        {"one sync byte too many", {0xA5}},
        {"sync run too long", {0xA5, 0xA5, 0xA5, 0xA5}},
        {"end bytes", {0xAA, 0xAA}},
        {"header with an impossible length",
         {0xA5, 0xA5, 0xA5, 0x00, 0xA2, 0x00, 0x28, 0x00, 0x01, 0x91}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameScanner scanner;
        const auto frames = scanner.feed(concat({c.noise, kPoll, {0x42}, kTricky}));
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_EQ(frames[0].raw, kPoll);
        EXPECT_EQ(frames[1].raw, kTricky);
        // The extra one is the 0x42 between the two frames. With four stray sync bytes in front
        // the count is 5.
        EXPECT_EQ(scanner.skippedBytes(), c.noise.size() + 1);
    }
}

TEST(FrameScanner, ReportsABadCheckByteAndGoesOn) {
    Bytes bad = kPoll;
    // A poll has no payload, so its check byte sits at index 10, right behind the header. Flipping
    // its lowest bit turns 0x8D into 0x8C and leaves length and end byte intact.
    bad[10] ^= 0x01;
    FrameScanner scanner;
    const auto frames = scanner.feed(concat({bad, kPoll}));
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].status, Status::BadCheck);
    EXPECT_EQ(frames[0].receivedCheck, kPoll[10] ^ 0x01);
    EXPECT_EQ(frames[1].status, Status::Ok);
}

TEST(FrameScanner, FindsTheFrameBehindOneCutShort) {
    // A settings request that lost its tail, then a whole poll: the poll is
    // found inside what looked like the first frame's payload.
    Bytes cut = DeviceFrame::settingsRequest(0).bytes();
    cut.resize(14);
    FrameScanner scanner;
    auto frames = scanner.feed(concat({cut, kPoll, kPoll}));
    // How many damaged frames are reported on the way is left open; just the first and the last
    // are pinned.
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames[0].status, Status::BadEnd);
    EXPECT_EQ(frames.back().raw, kPoll);
    EXPECT_EQ(frames.back().status, Status::Ok);
}

TEST(FrameScanner, DropPartialForgetsAHalfFrame) {
    FrameScanner scanner;
    scanner.feed(std::span(kTricky.data(), 15));
    EXPECT_EQ(scanner.pending(), 15u);
    scanner.dropPartial();
    EXPECT_EQ(scanner.pending(), 0u);
    // Discarded bytes of a half frame count as skipped, the same as noise.
    EXPECT_EQ(scanner.skippedBytes(), 15u);
    const auto frames = scanner.feed(kPoll);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].status, Status::Ok);
}

TEST(FrameScanner, FindsOnlyTheFramesOfTheSideItListensTo) {
    const Bytes answer = DeviceFrame{4, DeviceFrame::kData,
                                     0, DeviceFrame::kCmdStatus,
                                     0, Bytes{0x07, 0x08, 0, 0, 0, 0, 0, 0}}
                             .bytes();
    const Bytes ack = DeviceFrame{4, DeviceFrame::kAck, 0, DeviceFrame::kCmdSaveAck, 0, {}}.bytes();
    struct Case {
        FrameScanner::Sender sender;
        Bytes heard;
        Bytes found;
    };
    // Frames of the other side count as skipped bytes, although they are well formed. In the last
    // row the 20 bytes of the write are skipped and the acknowledgement is found.
    const Case cases[] = {
        {FrameScanner::Sender::Host, concat({answer, kPoll, ack}), kPoll},
        {FrameScanner::Sender::Amplifier, concat({kPoll, answer, kTricky}), answer},
        {FrameScanner::Sender::Amplifier, concat({kTricky, ack}), ack},
    };
    for (const auto& c : cases) {
        FrameScanner scanner(c.sender);
        const auto frames = scanner.feed(c.heard);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].status, Status::Ok);
        EXPECT_EQ(frames[0].raw, c.found);
        EXPECT_EQ(scanner.skippedBytes(), c.heard.size() - c.found.size());
    }
}

}  // namespace
}  // namespace ampdesk

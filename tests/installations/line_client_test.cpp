#include "line_client.h"

#include <gtest/gtest.h>

#include <memory>

#include "line_rig.h"

namespace ampdesk {
namespace {

using Outcome = LineClient::Outcome;

constexpr LineClient::Expect kStatus{DeviceFrame::kData, DeviceFrame::kCmdStatus};

// A far end that does not stop: from `from` on, `perTick` bytes of `pattern`
// (over and over) every `everyMs`, for 20 s, far past any exchange.
void keepTalking(LineRig& t, std::vector<std::uint8_t> pattern, std::int64_t from, int everyMs,
                 std::size_t perTick = 1) {
    struct Talker {
        std::vector<std::uint8_t> pattern;
        std::size_t at = 0;
    };
    auto talker = std::make_shared<Talker>(Talker{std::move(pattern)});
    for (std::int64_t when = from; when < 20'000; when += everyMs)
        t.clock.callAt(when, [&t, talker, perTick] {
            std::vector<std::uint8_t> bytes;
            for (std::size_t i = 0; i < perTick; ++i) {
                bytes.push_back(talker->pattern[talker->at]);
                talker->at = (talker->at + 1) % talker->pattern.size();
            }
            t.port.inject(bytes);
        });
}

class LineClientTest : public testing::Test, protected LineRig {};

TEST_F(LineClientTest, AnAnswerIsTakenAsSoonAsItIsComplete) {
    auto& amp = add(3);
    LineClient::Reply reply;
    const auto took = timed([&] { reply = client.ask(statusOf(3), kStatus); });
    ASSERT_EQ(reply.outcome, Outcome::Answered);
    EXPECT_EQ(reply.frame.bytes(), amp.statusAnswer().bytes());
    EXPECT_TRUE(reply.strays.empty());
    const auto answerDone = AmplifierLine::kDefaultDelayMs +
                            AmplifierLine::transmitMs(amp.statusAnswer().bytes().size());
    EXPECT_LE(took, answerDone + 1) << "the client waited past the answer";
}

// What each kind of line does to one request (ID 3 asked; settle 10 ms).
TEST_F(LineClientTest, EachWayALineAnswersHasItsOutcome) {
    struct Case {
        const char* name;
        std::function<void(LineRig&)> setUp;
        Outcome outcome;
    };
    const Case cases[] = {
        {"nobody has the ID", [](auto& t) { t.add(4); }, Outcome::Silent},
        {"noise before the answer",
         [](auto& t) {
             t.add(3);
             t.line.faults().noiseBytes = 5;
         },
         Outcome::Answered},
        {"the answer in pieces with long gaps",
         [](auto& t) {
             t.add(3);
             t.line.faults().chunkSize = 8;
             t.line.faults().chunkGapMs = 250;
         },
         Outcome::Answered},
        {"a bad check byte",
         [](auto& t) {
             t.add(3);
             t.line.faults().corruptCheck = true;
         },
         Outcome::Garbled},
        {"two amplifiers with the ID",
         [](auto& t) {
             t.add(3);
             t.add(3);
         },
         Outcome::Doubled},
        {"the port vanishes while the client waits",
         [](auto& t) {
             t.line.faults().lateMs = 40;
             t.add(3);
             t.clock.callAfter(30, [&t] { t.port.vanish(); });
         },
         Outcome::LinkLost},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LineRig t;
        c.setUp(t);
        const auto reply = t.client.ask(statusOf(3), kStatus, 10);
        EXPECT_EQ(reply.outcome, c.outcome);
        EXPECT_TRUE(reply.strays.empty());
    }
}

TEST_F(LineClientTest, SilenceCostsTheRequestsLineTimeAndTheAnswerTime) {
    add(1);
    LineClient::Reply reply;
    const auto took = timed([&] { reply = client.ask(statusOf(9), kStatus); });
    EXPECT_EQ(reply.outcome, Outcome::Silent);
    const auto expected = LineClient::lineMs(statusOf(9).bytes().size()) + client.timing().answerMs;
    EXPECT_GE(took, expected);
    EXPECT_LE(took, expected + 1);
}

TEST_F(LineClientTest, AnAnswerTooLateForItsRequestIsToldAsHeardNotTakenForTheNext) {
    line.faults().lateMs = 100;
    auto& first = add(1);
    add(2);
    EXPECT_EQ(client.ask(statusOf(1), kStatus).outcome, Outcome::Silent);
    // ID 1's answer arrives while ID 2 is asked, before ID 2's own.
    const auto second = client.ask(statusOf(2), kStatus);
    EXPECT_NE(second.outcome, Outcome::Answered);
    ASSERT_EQ(second.strays.size(), 1u);
    EXPECT_EQ(second.strays[0].bytes(), first.statusAnswer().bytes());
    // ID 2's late answer comes between the requests: it is told with the next.
    client.pause(200);
    const auto third = client.ask(statusOf(5), kStatus);
    ASSERT_EQ(third.strays.size(), 1u);
    EXPECT_EQ(third.strays[0].DeviceId, 1);
}

// A slow line: a long answer starts after the answer time. The next request
// waits until it has ended rather than go out over it, and tells it as heard.
TEST_F(LineClientTest, ARequestWaitsForAnAnswerStillComingAndTellsItAsHeard) {
    auto& amp = add(1);
    line.faults().lateMs = client.timing().answerMs + 20;
    const auto block = DeviceFrame::blockRequest(0);
    ASSERT_EQ(client.ask(block, {DeviceFrame::kData, DeviceFrame::kCmdBlock}).outcome,
              Outcome::Silent);
    client.pause(20);  // part of the late answer is in
    line.faults().lateMs.reset();

    LineClient::Reply reply;
    const auto took = timed([&] { reply = client.ask(statusOf(1), kStatus); });
    EXPECT_EQ(reply.outcome, Outcome::Answered);
    ASSERT_EQ(reply.strays.size(), 1u) << "the late answer was cut off";
    EXPECT_EQ(reply.strays[0].bytes(), amp.blockAnswer().bytes());
    EXPECT_GE(took, AmplifierLine::transmitMs(amp.blockAnswer().bytes().size()) - 40)
        << "the request went out over the answer";
}

// Noise on the line (here: the end of a frame that began before the client
// listened) keeps it busy; the answer that follows the noise is taken, and a
// line that stays noisy is given up after one longest frame's time.
TEST_F(LineClientTest, NoisePastTheAnswerTimeIsWaitedOutForTheAnswerBehindIt) {
    const auto silentAfter =
        LineClient::lineMs(statusOf(3).bytes().size()) + client.timing().answerMs;
    const auto longest = LineClient::lineMs(DeviceFrame::frameSize(DeviceFrame::kMaxPayload));
    struct Case {
        std::size_t noiseBytes;
        Outcome outcome;
    };
    for (const auto& c : {Case{300, Outcome::Answered}, Case{1000, Outcome::Garbled}}) {
        SCOPED_TRACE(c.noiseBytes);
        LineRig t;
        auto& amp = t.add(3);
        t.line.faults().noiseBytes = c.noiseBytes;
        LineClient::Reply reply;
        const auto took = t.timed([&] { reply = t.client.ask(statusOf(3), kStatus); });
        EXPECT_EQ(reply.outcome, c.outcome);
        if (c.outcome == Outcome::Answered) {
            EXPECT_EQ(reply.frame.bytes(), amp.statusAnswer().bytes());
        } else {
            EXPECT_GE(took, silentAfter + longest);
            EXPECT_LE(took, silentAfter + longest + 2);
        }
    }
}

// A line that never goes quiet (a device server or a second talker that
// keeps sending, frames one behind the other, a flood) ends the exchange
// by its time: the request's and the answer's, the settle, and one longest
// frame more. Of all it sent, a few frames are told and the rest counted.
TEST_F(LineClientTest, ALineThatNeverGoesQuietEndsTheExchangeByItsTime) {
    const auto silentAfter =
        LineClient::lineMs(statusOf(3).bytes().size()) + client.timing().answerMs;
    const auto longest = LineClient::longestFrameMs();
    constexpr int kSettle = 10;
    EXPECT_EQ(client.exchangeMs(statusOf(3), kStatus, kSettle),
              silentAfter + longest + kSettle + longest);

    // ID 3 answers from 20 ms on, done by 45 ms; the other talker then.
    constexpr std::int64_t kAfterTheAnswer = 45;
    VirtualAmplifier other(5);
    const auto otherBlock = other.blockAnswer().bytes();
    const auto otherStatus = other.statusAnswer().bytes();
    // Broken long frames, each batch ending inside one.
    auto broken = otherBlock;
    broken[broken.size() - 2] ^= 0xFF;
    std::rotate(broken.begin(), broken.begin() + 100, broken.end());
    std::vector<std::uint8_t> flood;
    for (int i = 0; i < 10; ++i) flood.insert(flood.end(), otherStatus.begin(), otherStatus.end());

    struct Case {
        const char* name;
        std::function<void(LineRig&)> setUp;
        bool requestSent = true;
    };
    const Case cases[] = {
        {"the answer, then a byte every 10 ms",
         [](auto& t) {
             t.add(3);
             keepTalking(t, {0x00}, kAfterTheAnswer, 10);
         }},
        {"the answer, then another amplifier's answers one behind the other",
         [&](auto& t) {
             t.add(3);
             keepTalking(t, otherBlock, kAfterTheAnswer, 1);
         }},
        {"no answer, broken long frames one behind the other",
         [&](auto& t) { keepTalking(t, broken, 25, 1, broken.size()); }},
        {"a frame that trickles in, a byte every 100 ms",
         [&](auto& t) { keepTalking(t, otherBlock, 25, 100); }},
        {"the answer in pieces that straggle past the exchange's time",
         [](auto& t) {
             t.add(3);
             t.line.faults().chunkSize = 3;
             t.line.faults().chunkGapMs = 250;
         }},
        {"the answer, then a flood: ten frames every millisecond",
         [&](auto& t) {
             t.add(3);
             keepTalking(t, flood, kAfterTheAnswer, 1, flood.size());
         }},
        {"a frame trickling in before the request: it never goes out",
         [&](auto& t) {
             t.add(3);
             keepTalking(t, otherBlock, 0, 100);
             t.clock.advance(5);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LineRig t;
        c.setUp(t);
        LineClient::Reply reply;
        const auto took = t.timed([&] { reply = t.client.ask(statusOf(3), kStatus, kSettle); });
        EXPECT_EQ(reply.outcome, Outcome::LineBusy);
        EXPECT_LE(took, t.client.exchangeMs(statusOf(3), kStatus, kSettle));
        EXPECT_LE(reply.strays.size(), LineClient::kKeptFrames);
        EXPECT_EQ(t.port.writes().size(), c.requestSent ? 1u : 0u);
        // Between exchanges too, only a few frames are kept.
        EXPECT_LE(t.client.listen(50).size(), LineClient::kKeptFrames);
    }

    LineRig flooded;
    flooded.add(3);
    keepTalking(flooded, flood, kAfterTheAnswer, 1, flood.size());
    const auto reply = flooded.client.ask(statusOf(3), kStatus, kSettle);
    EXPECT_EQ(reply.strays.size(), LineClient::kKeptFrames);
    EXPECT_GT(reply.straysNotKept, 1000u) << "the rest of the flood is counted";
}

// Ctrl+C raises the stop flag: whatever the line is doing, the exchange or
// the listen under way ends at once, and no request goes out after it.
TEST_F(LineClientTest, AStopEndsTheExchangeUnderWayAtOnce) {
    struct Case {
        const char* name;
        std::function<void(LineRig&)> setUp;
        std::function<void(LineClient&)> step;
        std::size_t writes;
    };
    const auto ask = [](LineClient& c) {
        EXPECT_EQ(c.ask(statusOf(3), kStatus, 10).outcome, Outcome::Stopped);
    };
    const Case cases[] = {
        {"waiting for an answer on a slow line",
         [](auto& t) {
             t.client.setTiming({60'000, 300});
         },
         ask, 1},
        {"hearing out a line that never goes quiet",
         [](auto& t) {
             t.add(3);
             keepTalking(t, {0x00}, 45, 10);
         },
         ask, 1},
        {"waiting for a frame to end before the request",
         [](auto& t) {
             keepTalking(t, VirtualAmplifier(5).blockAnswer().bytes(), 0, 30);
             t.clock.advance(5);
         },
         ask, 0},
        {"listening a long time", [](auto&) {},
         [](LineClient& c) { EXPECT_TRUE(c.listen(60'000).empty()); }, 0},
    };
    constexpr std::int64_t kStopAt = 50;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LineRig t;
        volatile std::sig_atomic_t stop = 0;
        t.client.setStopFlag(&stop);
        c.setUp(t);
        t.clock.callAt(kStopAt, [&stop] { stop = 1; });
        c.step(t.client);
        EXPECT_LE(t.clock.now(), kStopAt + 1);
        EXPECT_EQ(t.port.writes().size(), c.writes);
        // And nothing more goes out.
        EXPECT_EQ(t.client.ask(statusOf(3), kStatus).outcome, Outcome::Stopped);
        EXPECT_EQ(t.port.writes().size(), c.writes);
    }
}

TEST_F(LineClientTest, TheFrameLogShowsBothDirectionsAsTheVirtualAmplifierDoes) {
    add(3);
    std::vector<std::string> log;
    client.setFrameLog([&](const std::string& line) { log.push_back(line); });
    client.ask(statusOf(3), kStatus);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find(" TX id 3 (wire 02) A2 request cmd 2B status"), std::string::npos)
        << log[0];
    EXPECT_NE(log[1].find(" RX id 3 (wire 02) 52 data    cmd 2B status"), std::string::npos)
        << log[1];
    EXPECT_NE(log[1].find("check ok"), std::string::npos);
}

}  // namespace
}  // namespace ampdesk

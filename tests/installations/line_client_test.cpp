#include "line_client.h"

#include <gtest/gtest.h>

#include "line_rig.h"

namespace ampdesk {
namespace {

using Outcome = LineClient::Outcome;

constexpr LineClient::Expect kStatus{DeviceFrame::kData, DeviceFrame::kCmdStatus};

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
             t.line.faults().chunkSize = 3;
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

/*
 * Runs the polling timer and the connect timer on the virtual clock and checks when polls go out,
 * when silence ends the connection and which texts the answers produce. Timer1 sends a status
 * request each 500 ms; an unanswered one leaves a watchdog running that disconnects after 2 s.
 * Answers enter through the fixture's receive, which also lets the gather pause pass, so that time
 * has to be counted in. Calls to the view carry their times, and disconnects are dated from them.
 */
#include <gtest/gtest.h>

#include "protocol_test_support.h"

namespace ampdesk {
namespace {

using namespace test;
using Strings = std::vector<std::string>;

class StatusPollerTest : public ::testing::TestWithParam<Edition> {
protected:
    void SetUp() override {
        f.port.setWriteObserver([this](const Bytes& b) {
            // Compares with the request for the address in use at the moment of the write, so a
            // poll to a stale address would not be counted.
            if (b == DeviceFrame::statusRequest(f.engine.ids().DeviceId).bytes())
                pollTimes.push_back(f.clock.now());
        });
        f.connect();
    }
    bool editionA() const { return GetParam() == Edition::A; }
    std::int64_t disconnectTime() const {
        for (const auto& c : f.view.calls)
            if (c.what == "disconnect") return c.at;
        // No disconnect gives -1, which cannot be mistaken for a time on the clock.
        return -1;
    }

    ProtocolFixture f{GetParam()};
    std::vector<std::int64_t> pollTimes;
};

TEST_P(StatusPollerTest, AnsweredPollsKeepTheLinkAndUpdateTheLabels) {
    f.clock.timer("Timer1")->start();
    const int readings[] = {0x045B, 0x13FE, 0x04C4, 0x0800};
    f.clock.advance(500);
    for (int i = 0; i < 20; ++i) {
        // Answered 60 ms after each poll.
        f.clock.advance(10);
        f.receive(statusAnswer(readings[i % 4], i));
        // Takes off the 10 ms and the gather pause already spent, so each round lasts exactly one
        // poll period and ends on a poll.
        f.clock.advance(500 - 10 - SerialLink::kGatherMs);
    }
    // One poll before the loop and one at the end of each of its 20 rounds.
    EXPECT_EQ(pollTimes.size(), 21u);
    EXPECT_FALSE(f.view.has("disconnect"));
    EXPECT_TRUE(f.dialogs.messages().empty());
    const auto temps = f.view.named("temperature");
    ASSERT_EQ(temps.size(), 20u);
    EXPECT_EQ(Strings(temps.begin(), temps.begin() + 4),
              (Strings{"temperature >=70 °C", "temperature <=10 °C", "temperature 68 °C",
                       "temperature 50 °C"}));
    EXPECT_EQ(f.view.named("attenuation").back(), "attenuation 19 dB");
}

TEST_P(StatusPollerTest, EachPollDropsWhatIsLeftOfEarlierAnswers) {
    f.clock.timer("Timer1")->start();
    const Bytes status = statusAnswer();
    // Without its tail the answer stays in the receive buffer as hex text. The next poll clears
    // it, or the remains would stand in front of the next answer.
    f.receive(Bytes(status.begin(), status.begin() + 12));
    EXPECT_FALSE(f.rx().empty());
    f.clock.advance(500);
    EXPECT_TRUE(f.rx().empty());
    EXPECT_EQ(f.port.writes().back(), hex("A5 A5 A5 00 A2 00 2B 00 00 00 89 AA"));
}

TEST_P(StatusPollerTest, SilenceDisconnectsTwoSecondsAfterTheFirstUnansweredPoll) {
    f.clock.timer("Timer1")->start();
    f.clock.advance(500);
    f.clock.advance(30);
    f.receive(statusAnswer());  // the poll at 500 is answered
    f.clock.advance(5000);
    // Four polls go unanswered; the watchdog armed by the first fires 2 s later.
    EXPECT_EQ(pollTimes, (std::vector<std::int64_t>{500, 1000, 1500, 2000, 2500}));
    // The watchdog starts with the poll at 1000 ms, and later polls must not start it anew. If
    // they did, polling at 500 ms would keep putting off the 2 s limit and the link would never be
    // given up.
    EXPECT_EQ(disconnectTime(), 3000);
    EXPECT_EQ(f.dialogs.messages(), Strings{editionA() ? "中断。" : "连接已中断"});
    EXPECT_FALSE(f.clock.isRunning("intimer"));
}

TEST_P(StatusPollerTest, ABrokenPortEndsTheConnectionThroughTheWatchdog) {
    f.clock.timer("Timer1")->start();
    f.clock.advance(530);
    f.receive(statusAnswer());  // the poll at 500 is answered
    f.port.vanish();
    ASSERT_TRUE(f.link.broken());
    // A broken link still reports its port as open, so code that asks PortOpen does not notice the
    // loss.
    ASSERT_TRUE(f.link.PortOpen());
    const auto writes = f.port.writes().size();
    // Polling goes on as if connected; its writes reach nothing.
    f.clock.advance(2900 - f.clock.now());
    EXPECT_TRUE(f.clock.isRunning("Timer1"));
    EXPECT_EQ(f.port.writes().size(), writes);
    EXPECT_FALSE(f.view.has("disconnect"));
    f.clock.advance(1000);
    EXPECT_EQ(disconnectTime(), 3000);
    EXPECT_EQ(f.dialogs.messages(), Strings{editionA() ? "中断。" : "连接已中断"});
    EXPECT_FALSE(f.link.PortOpen());
}

TEST_P(StatusPollerTest, BroadcastSilenceIsNormal) {
    f.engine.ids().DeviceId = 255;
    f.clock.timer("Timer1")->start();
    f.clock.advance(10000);
    EXPECT_FALSE(f.view.has("disconnect"));
    EXPECT_TRUE(f.dialogs.messages().empty());
    // Twenty periods of 500 ms fit into the 10 s, and none of these polls leads to a disconnect,
    // although nothing answers.
    EXPECT_EQ(pollTimes.size(), 20u);
}

TEST_P(StatusPollerTest, ConnectTimeOutDisconnectsWithItsMessage) {
    f.clock.timer("chcon")->start();
    f.clock.advance(800);
    EXPECT_EQ(f.view.texts(), Strings{"disconnect"});
    // The texts are compared exactly, so the trailing spaces of the second edition count.
    EXPECT_EQ(f.dialogs.messages(),
              Strings{editionA() ? "连接超时，请正确该用户的设备ID。"
                                 : "连接超时.请确保该设备ID是正确的。               "});
    EXPECT_FALSE(f.clock.isRunning("chcon"));
}

TEST_P(StatusPollerTest, AnyByteStopsTheConnectTimeOut) {
    f.clock.timer("chcon")->start();
    // A single zero is no frame; arrival alone is enough to stop the timer, before anything is
    // decoded.
    f.receive({0x00});
    f.clock.advance(2000);
    EXPECT_TRUE(f.dialogs.messages().empty());
}

TEST_P(StatusPollerTest, StatusTexts) {
    struct Case {
        int reading;
        // Higher readings mean lower temperatures, and both ends are clamped: 0 shows as the hot
        // limit, 6000 (0x1770) as the cold one. 0xFFFF must be read as unsigned 65535, as -1 would
        // land at the hot end. Neighbouring readings such as 1220 and 1222 may share a degree.
        const char* temperature;
    } cases[] = {{0x045B, ">=70 °C"}, {0x13FE, "<=10 °C"}, {0x04C4, "68 °C"},  {0x04C6, "68 °C"},
                 {0x0000, ">=70 °C"}, {0x1770, "<=10 °C"}, {0xFFFF, "<=10 °C"}};
    for (const auto& c : cases) {
        f.view.clear();
        f.receive(statusAnswer(c.reading, 6));
        EXPECT_EQ(f.view.texts(),
                  (Strings{std::string("temperature ") + c.temperature, "attenuation 6 dB"}))
            << c.reading;
    }
    f.receive(statusAnswer(0x0800, 255));
    EXPECT_EQ(f.view.named("attenuation").back(), "attenuation 255 dB");
    EXPECT_EQ(f.engine.state().Attenuation, 255);
}

TEST_P(StatusPollerTest, SettingsAnswerTexts) {
    struct Case {
        // The group in the answer is one higher than the number shown: 5 becomes 4. The prefix
        // changes between shown numbers 3 and 4, and a group of 0 is displayed as -1 instead of
        // being clamped.
        int group;
        const char* a;
        const char* b;
    } cases[] = {{5, "The last load group:Pre4", "最后一个加载组:预设    4"},
                 {1, "The last load group:Usr0", "最后一个加载组:自设    0"},
                 {4, "The last load group:Usr3", "最后一个加载组:自设    3"},
                 {0, "The last load group:Usr-1", "最后一个加载组:自设    -1"}};
    for (const auto& c : cases) {
        f.view.clear();
        // Byte 0 is the group, bytes 1 and 2 are kept in the state, and byte 5 is the temperature
        // setting.
        f.receive(settingsAnswer({static_cast<std::uint8_t>(c.group), 1, 2, 0, 0, 30, 0, 0}));
        EXPECT_EQ(f.view.texts(),
                  (Strings{"tempSetting 30", std::string("lastGroup ") + (editionA() ? c.a : c.b) +
                                                 std::string(9, ' ')}));
    }
    EXPECT_EQ(f.engine.state().TempSettingIndex, 30);
    EXPECT_EQ(f.engine.state().SettingsByte1, 1);
    EXPECT_EQ(f.engine.state().SettingsByte2, 2);
}

INSTANTIATE_TEST_SUITE_P(BothEditions, StatusPollerTest, ::testing::Values(Edition::A, Edition::B),
                         editionName);

}  // namespace
}  // namespace ampdesk

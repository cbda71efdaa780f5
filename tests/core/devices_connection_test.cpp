#include <gtest/gtest.h>

#include "core_rig.h"
#include "edition_param.h"
#include "group_file.h"
#include "hex_text.h"
#include "protocol_texts.h"

namespace ampdesk::test {
namespace {

class Connection : public testing::TestWithParam<Edition> {
protected:
    Connection() { f.amplifierOn(1, 1); }

    // The amplifier's block with the master volume at code 100.
    static VirtualAmplifier::Block blockWithVolume100() {
        VirtualAmplifier::Block block{};
        const auto bytes = workedExampleBlock();
        std::copy(bytes.begin(), bytes.end(), block.begin());
        block[27 * 8 + 2] = 100;
        block[27 * 8 + 3] = 0;
        return block;
    }
    bool connected() const { return f.connection.caption == "已连接 "; }
    const std::string& disconnectedCaption() const {
        return f.text(DevicesText::Button3Disconnected);
    }

    CoreRig f{GetParam()};
};

TEST_P(Connection, FirstClickAfterStartDisconnectsAndTheSecondConnects) {
    f.finishStartup();
    f.written.clear();
    f.clickConnect();
    EXPECT_EQ(f.connection.caption, disconnectedCaption());
    EXPECT_EQ(f.connection.status, f.text(DevicesText::StatusDisconnected));
    EXPECT_FALSE(f.link.PortOpen());
    EXPECT_TRUE(f.written.empty());

    f.clock.advance(2000);
    f.clickConnect();
    ASSERT_FALSE(f.written.empty());
    EXPECT_EQ(f.written.front().bytes, DeviceFrame::blockRequest(0).bytes());
    EXPECT_EQ(f.connection.status, connectedStatusText("COM1", GetParam()));
    f.clock.advance(3000);
    EXPECT_TRUE(connected());
    EXPECT_TRUE(f.protocol.has("disableLists")) << "port and ID are fixed while connected";
    EXPECT_TRUE(f.clock.isRunning("Timer1"));
    EXPECT_TRUE(f.messages().empty());
}

TEST_P(Connection, ASecondClickWithinTwoSecondsIsIgnored) {
    f.finishStartup();
    const auto clicked = f.clock.now();
    f.clickConnect();  // the disconnect pauses 50 ms itself
    f.clock.advance(clicked + 1999 - f.clock.now());
    f.clickConnect();
    EXPECT_EQ(f.connection.caption, disconnectedCaption());
    EXPECT_EQ(f.port.openCount(), 1) << "only the start-up search opened the port";
    f.clock.advance(1);
    f.clickConnect();
    EXPECT_EQ(f.port.openCount(), 2);
}

TEST_P(Connection, SilentDeviceGivesOnlyTheConnectTimeoutAfter800ms) {
    f.finishStartup();
    f.lineOn(1).faults().silent = true;
    f.clickConnect();
    f.clock.advance(2000);
    f.clickConnect();
    f.clock.advance(799);
    EXPECT_TRUE(f.messages().empty());
    f.clock.advance(1);
    EXPECT_EQ(f.messages(),
              std::vector<std::string>{protocolText(ProtocolText::ConnectTimeout, GetParam())});
    f.clock.advance(5000);
    EXPECT_EQ(f.messages().size(), 1u) << "chcon112 and chcon188 never fire";
    EXPECT_EQ(f.connection.caption, disconnectedCaption());
    EXPECT_FALSE(f.link.PortOpen());
}

TEST_P(Connection, BlockWithoutNamesTimesOutAt2500msKeepingTheValues) {
    f.lineOn(1).amplifier(0).setLiveBlock(blockWithVolume100());
    f.lineOn(1).faults().dropCommand = 0x26;
    f.finishStartup();
    f.clickConnect();
    f.clock.advance(2000);
    f.clickConnect();
    f.clock.advance(2499);
    EXPECT_TRUE(f.messages().empty());
    EXPECT_TRUE(connected());
    f.clock.advance(1);
    EXPECT_EQ(f.messages(), std::vector<std::string>{f.text(DevicesText::NamesTimeout)});
    EXPECT_EQ(f.connection.caption, disconnectedCaption());
    EXPECT_EQ(f.core->state().Master.Volume, 100);
}

TEST_P(Connection, DisconnectingDuringTheHandshakeShowsNoMessage) {
    f.lineOn(1).faults().dropCommand = 0x26;
    f.connect(2000);
    ASSERT_TRUE(connected());
    f.clickConnect();
    f.clock.advance(10000);
    EXPECT_TRUE(f.messages().empty());
    EXPECT_EQ(f.connection.caption, disconnectedCaption());
    EXPECT_TRUE(f.connection.listsEnabled);
}

TEST_P(Connection, SilentLineAfterConnectingIsDroppedByTheWatchdog) {
    f.connect();
    ASSERT_TRUE(connected());
    f.lineOn(1).faults().silent = true;
    f.clock.advance(3000);
    EXPECT_EQ(f.connection.caption, disconnectedCaption());
    EXPECT_FALSE(f.link.PortOpen());
    EXPECT_EQ(f.messages(),
              std::vector<std::string>{protocolText(ProtocolText::LinkLost, GetParam())});
}

TEST_P(Connection, TheChosenIdListEntryIsTheFrameAddress) {
    struct Case {
        int entry;
        int address;
    };
    for (const Case c : {Case{1, 0x00}, Case{255, 0xFE}}) {
        CoreRig g(GetParam());
        g.finishStartup();
        g.chooseId(c.entry);
        EXPECT_EQ(g.connection.assignedIdText, std::to_string(c.entry));
        g.clickConnect();
        g.clock.advance(2000);
        g.written.clear();
        g.clickConnect();
        ASSERT_FALSE(g.written.empty());
        EXPECT_EQ(addressOf(g.written.front().bytes), c.address) << c.entry;
    }
}

TEST_P(Connection, PortsAreListedAsTextWithTheLastSelected) {
    CoreRig g(GetParam(), {1, 2, 10});
    EXPECT_EQ(g.connection.portEntries, (std::vector<std::string>{"COM1", "COM10", "COM2"}));
    EXPECT_EQ(g.connection.selectedPort, 2);
    EXPECT_EQ(g.core->connection().PortNumbers(), (std::vector<int>{1, 10, 2}));
}

TEST_P(Connection, PortWatchesFollowTheSystemsPorts) {
    f.finishStartup();
    // An adapter appears while disconnected.
    f.portNames->push_back("COM5");
    f.clock.advance(3000);
    EXPECT_EQ(f.connection.portEntries, (std::vector<std::string>{"COM1", "COM5"}));
    EXPECT_EQ(f.connection.selectedPort, 1);

    // Connected to COM1, which then goes away.
    f.connection.selectedPort = 0;
    f.clickConnect();
    f.clock.advance(2000);
    f.clickConnect();
    f.clock.advance(2000);
    ASSERT_TRUE(connected());
    f.portNames = std::vector<std::string>{"COM5"};
    f.clock.advance(3000);
    EXPECT_EQ(f.connection.caption, disconnectedCaption());
    ASSERT_FALSE(f.messages().empty());
    EXPECT_EQ(f.messages().back(), f.text(DevicesText::NoPort));
}

TEST_P(Connection, APortThatWillNotOpenSaysSoAndStaysDisconnected) {
    f.finishStartup();
    f.port.removeDevice(CoreRig::path(1));
    f.clickConnect();
    f.clock.advance(2000);
    f.clickConnect();
    EXPECT_EQ(f.messages(), std::vector<std::string>{f.text(DevicesText::NoPort)});
    EXPECT_EQ(f.connection.caption, disconnectedCaption());
    EXPECT_EQ(f.link.CurrentPort, 0);
}

// A network port is a port of the list like any other: it connects under
// its list name, and when it does not open the message of a missing port
// says why as well.
TEST_P(Connection, ANetworkPortConnectsUnderItsNameOrSaysWhyNot) {
    CoreRig g(GetParam(), {1, 1001});
    g.amplifierOn(1001, 1);
    g.connect();  // the last entry, NET1, is selected after the fill
    EXPECT_EQ(g.link.CurrentPort, 1001);
    EXPECT_EQ(g.connection.caption, "已连接 ");
    EXPECT_NE(g.connection.status.find("NET1 rack1"), std::string::npos) << g.connection.status;
    EXPECT_TRUE(g.messages().empty());

    struct Case {
        OpenFailure why;
        DevicesText text;
    };
    for (const Case& c : {Case{OpenFailure::Refused, DevicesText::NetworkRefused},
                          Case{OpenFailure::HostNotFound, DevicesText::NetworkHostNotFound},
                          Case{OpenFailure::TimedOut, DevicesText::NetworkTimedOut},
                          Case{OpenFailure::InUse, DevicesText::NetworkInUse},
                          Case{OpenFailure::NoComPortOption, DevicesText::NetworkNoComPort}}) {
        CoreRig h(GetParam(), {1, 1001});
        h.finishStartup();
        h.port.setOpenFailure(c.why);
        h.clickConnect();
        h.clock.advance(2000);
        h.dialogs.clear();
        h.clickConnect();
        EXPECT_EQ(h.messages(),
                  std::vector<std::string>{h.text(DevicesText::NoPort) + "\n" + h.text(c.text)});
        EXPECT_EQ(h.link.CurrentPort, 0);
        // Back, it connects.
        h.port.setOpenFailure(OpenFailure::None);
        h.amplifierOn(1001, 1);
        h.clock.advance(2000);
        h.clickConnect();
        h.clock.advance(3000);
        EXPECT_EQ(h.connection.caption, "已连接 ");
    }
}

// A network port can take seconds to open, and the window goes on handling
// its events meanwhile: a second click on the connect button, a search or the
// port watch must not get in, and the port connected is the one the open
// began with.
TEST_P(Connection, NothingGetsInWhileANetworkPortOpens) {
    enum class Meanwhile { SecondClick, Search, AdapterUnplugged };
    for (Meanwhile meanwhile :
         {Meanwhile::SecondClick, Meanwhile::Search, Meanwhile::AdapterUnplugged}) {
        const int row = static_cast<int>(meanwhile);
        CoreRig g(GetParam(), {1, 2, 1001});
        g.amplifierOn(1001, 1);
        g.amplifierOn(2, 1);
        g.finishStartup();
        g.clickConnect();  // the first click disconnects
        g.clock.advance(2000);
        const int opensBefore = g.port.openCount();
        const std::size_t writesBefore = g.written.size();
        bool entered = false;
        bool waitShown = false;
        g.port.setDuringOpen([&](const std::string& path) {
            if (entered || path != CoreRig::path(1001)) return;
            entered = true;
            g.clock.advance(2500);  // past the button's 2-second lock
            waitShown = g.connection.opening && !g.connection.connectEnabled &&
                        !g.connection.listsEnabled;
            switch (meanwhile) {
                case Meanwhile::SecondClick:
                    g.core->connection().Button3Click();
                    break;
                case Meanwhile::Search:
                    g.core->search().Button8Click();
                    break;
                case Meanwhile::AdapterUnplugged:
                    g.port.removeDevice(CoreRig::path(2));
                    g.portNames = std::vector<std::string>{"COM1", "NET1 rack1"};
                    break;
            }
            g.clock.advance(3500);  // the server answers after 6 s
        });
        g.clickConnect();
        ASSERT_TRUE(entered) << row;
        EXPECT_TRUE(waitShown) << row;
        EXPECT_FALSE(g.connection.opening) << row;
        EXPECT_TRUE(g.connection.connectEnabled) << row;
        EXPECT_EQ(g.port.openCount(), opensBefore + 1) << row;
        EXPECT_EQ(g.port.openedPath(), CoreRig::path(1001)) << row;
        EXPECT_EQ(g.link.CurrentPort, 1001) << row;
        EXPECT_NE(g.connection.status.find("NET1 rack1"), std::string::npos)
            << row << ": " << g.connection.status;
        EXPECT_FALSE(g.core->search().running()) << row;
        g.clock.advance(3000);
        EXPECT_EQ(g.connection.caption, "已连接 ") << row;
        for (std::size_t i = writesBefore; i < g.written.size(); ++i)
            EXPECT_EQ(g.written[i].port, 1001) << row << ": nothing went to another port";
        // The port watch finds the port in use where it was: still connected.
        g.clock.advance(10000);
        EXPECT_EQ(g.connection.caption, "已连接 ") << row;
        EXPECT_TRUE(g.messages().empty()) << row;
    }
}

// A device server that goes away leaves its port in the list: the broken
// link ends the connection, also in the middle of a transfer, whose watchdog
// is stopped; nothing is written to a file, and the port connects again once
// the server is back.
TEST_P(Connection, ANetworkPortWhoseServerGoesAwayDisconnects) {
    enum class During { Polling, EightGroupSave, EightGroupLoad, PresetSave };
    for (During during :
         {During::Polling, During::EightGroupSave, During::EightGroupLoad, During::PresetSave}) {
        const int row = static_cast<int>(during);
        CoreRig g(GetParam(), {1001});
        auto& amp = g.amplifierOn(1001, 1);
        std::vector<std::string> groups;
        for (int k = 1; k <= 20; ++k)
            groups.push_back(toHex(amp.storedGroupAnswer(static_cast<std::uint8_t>(k)).bytes()));
        g.files.setFile("/pc/eight-in", groupFileText(groups));
        g.connect();
        ASSERT_EQ(g.connection.caption, "已连接 ") << row;
        const int writesBefore = g.files.writeAttempts();
        switch (during) {
            case During::Polling:
                break;
            case During::EightGroupSave:
                g.dialogs.answerSave("/pc/eight");
                g.core->eightGroups().Button4Click();
                break;
            case During::EightGroupLoad:
                g.dialogs.answerOpen("/pc/eight-in");
                g.core->eightGroups().Button5Click();
                break;
            case During::PresetSave:
                // The save runs its steps inside the click: the server goes
                // as its first frame goes out.
                g.onWrite = [&g](const Written&) {
                    g.onWrite = nullptr;
                    g.clock.callAfter(1, [&g] { g.port.vanish(); });
                };
                g.presets.name = "stage";
                g.core->presets().RzButton10Click();
                break;
        }
        g.clock.advance(1500);
        g.port.vanish();
        g.clock.advance(3000);
        EXPECT_EQ(g.messages(),
                  std::vector<std::string>{protocolText(ProtocolText::LinkLost, GetParam())})
            << row;
        EXPECT_EQ(g.connection.caption, disconnectedCaption()) << row;
        g.clock.advance(30000);  // whatever the transfer still had to do
        EXPECT_EQ(g.files.writeAttempts(), writesBefore)
            << row << ": no file from a broken transfer";
        EXPECT_EQ(g.messages().size(), 1u) << row << testing::PrintToString(g.messages());

        g.dialogs.clear();
        g.port.failReads(false);  // the server is back
        g.port.failWrites(false);
        g.clickConnect();
        g.clock.advance(3000);
        EXPECT_EQ(g.connection.caption, "已连接 ") << row;
        EXPECT_TRUE(g.messages().empty()) << row << testing::PrintToString(g.messages());
    }
}

// A device server far away: every answer comes 150 ms late. The connect,
// polling and an edit go through without a time-out, a retry or a message.
TEST_P(Connection, AnswersA150MsRoundTripLateCostNoTimeOutAndNoRetry) {
    CoreRig g(GetParam(), {1001});
    g.amplifierOn(1001, 1);
    g.lineOn(1001).setAnswerDelay(150);
    g.connect();
    EXPECT_EQ(g.connection.caption, "已连接 ");
    const auto from = g.written.size();
    g.core->engine().MarkSection(1);
    g.clock.advance(10000);
    EXPECT_TRUE(g.messages().empty());
    EXPECT_EQ(g.connection.caption, "已连接 ");
    int blockRequests = 0, polls = 0;
    for (const auto& w : g.written) blockRequests += commandOf(w.bytes) == 0x28;
    for (const auto& w : g.writesSince(from)) polls += commandOf(w.bytes) == 0x2B;
    EXPECT_EQ(blockRequests, 1) << "no second handshake";
    EXPECT_GE(polls, 15) << "polling ran on";
}

// A send whose restart is still pending when the user disconnects must not
// leave polling running on the closed link: its polls would clear the next
// handshake's answers.
TEST_P(Connection, DisconnectRightAfterASendLeavesNoPollingRunning) {
    f.connect();
    ASSERT_TRUE(connected());
    f.core->engine().MarkSection(1);
    f.clock.advance(10 + 200 + 50);  // scanned, sent; the restart is 300 ms later
    f.clickConnect();
    f.clock.advance(2000);
    EXPECT_FALSE(f.clock.isRunning("Timer1"));
    EXPECT_FALSE(f.clock.isRunning("sendTimer"));
    f.clickConnect();
    f.clock.advance(3000);
    EXPECT_TRUE(connected());
    EXPECT_TRUE(f.messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Editions, Connection, testing::Values(Edition::A, Edition::B),
                         editionName);

}  // namespace
}  // namespace ampdesk::test

#include <gtest/gtest.h>

#include "core_rig.h"
#include "edition_param.h"

namespace ampdesk::test {
namespace {

class Search : public testing::TestWithParam<Edition> {
protected:
    // The probes written, as (port, wire ID), in order.
    static std::vector<std::pair<int, int>> probes(const std::vector<Written>& writes) {
        std::vector<std::pair<int, int>> out;
        for (const auto& w : writes)
            if (commandOf(w.bytes) == 0x2B) out.emplace_back(w.port, addressOf(w.bytes));
        return out;
    }
    std::string entry(int port, int shownId, bool quick) const {
        const auto word = quick ? DevicesText::SearchEntryIdQuick : DevicesText::SearchEntryIdFull;
        return "COM" + std::to_string(port) + "--" + devicesText(word, GetParam()) +
               std::to_string(shownId) + " , ";
    }
    static int count(const std::string& text, const std::string& part) {
        int n = 0;
        for (auto pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1))
            ++n;
        return n;
    }
};

TEST_P(Search, StartupSearchProbesTenIdsAndThenRevealsTheWindow) {
    CoreRig f(GetParam(), {1});
    f.amplifierOn(1, 5);
    EXPECT_FALSE(f.search.mainGroupsRevealed);
    f.finishStartup();
    const auto sent = probes(f.written);
    ASSERT_EQ(sent.size(), 10u);
    for (int j = 0; j < 10; ++j) EXPECT_EQ(sent[static_cast<std::size_t>(j)].second, j);
    EXPECT_EQ(f.written[1].at - f.written[0].at, 500) << "one probe every 500 ms";
    EXPECT_TRUE(f.search.mainGroupsRevealed);
    EXPECT_TRUE(f.search.mainGroupsEnabled) << "the start-up search disables nothing";
    EXPECT_FALSE(f.search.searchProgress);
    EXPECT_TRUE(f.search.resultPanel) << "the result takes the editors' place";
    EXPECT_EQ(f.core->editing().Panel, PanelKind::Search);
    EXPECT_EQ(f.search.result.lines, std::vector<std::string>{entry(1, 5, true)});
    EXPECT_FALSE(f.link.PortOpen()) << "a search never leaves a port open";
    EXPECT_FALSE(f.core->engine().flags().searchRunning());
    EXPECT_EQ(f.connection.caption, "断开") << "nor touches the connect button";
}

TEST_P(Search, OneAmplifierWithWireId4OnCom3) {
    CoreRig f(GetParam(), {3});
    f.amplifierOn(3, 5);
    f.finishStartup();
    f.core->search().Button8Click();
    EXPECT_EQ(f.search.result.label, f.text(DevicesText::SearchFoundFull));
    EXPECT_TRUE(f.search.result.memoVisible);
    EXPECT_EQ(f.search.result.lines, std::vector<std::string>{entry(3, 5, false)});
    if (GetParam() == Edition::A) {
        EXPECT_EQ(f.search.result.lines[0], "COM3--设备ID5 , ");
    }
    EXPECT_EQ(probes(f.written).size(), 10u + 256u);
    EXPECT_TRUE(f.search.mainGroupsEnabled);
}

TEST_P(Search, SixHitsFillFourOnTheFirstLineAndTwoOnTheNext) {
    CoreRig f(GetParam(), {1});
    for (int id = 1; id <= 6; ++id) f.amplifierOn(1, id);
    f.finishStartup();
    const auto& lines = f.search.result.lines;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(count(lines[0], " , "), 4);
    EXPECT_EQ(count(lines[1], " , "), 2);
    EXPECT_EQ(lines[1], entry(1, 5, true) + entry(1, 6, true));
}

TEST_P(Search, WireId12IsFoundOnlyByTheFullSearch) {
    CoreRig f(GetParam(), {2});
    f.amplifierOn(2, 13);
    f.finishStartup();
    EXPECT_EQ(f.search.result.label, f.text(DevicesText::SearchNothingQuick));
    EXPECT_FALSE(f.search.result.memoVisible);
    f.core->search().Button8Click();
    EXPECT_EQ(f.search.result.lines, std::vector<std::string>{entry(2, 13, false)});
}

TEST_P(Search, QuickSearchListsOnlyPortsUpToTen) {
    CoreRig f(GetParam(), {12});
    f.amplifierOn(12, 1);
    f.finishStartup();
    EXPECT_EQ(probes(f.written).size(), 10u) << "the port is probed";
    EXPECT_FALSE(f.search.result.memoVisible) << "but not listed";
}

TEST_P(Search, TheLastListEntryIsProbedFirst) {
    CoreRig f(GetParam(), {1, 2});
    f.finishStartup();
    const auto sent = probes(f.written);
    ASSERT_EQ(sent.size(), 20u);
    EXPECT_EQ(sent.front().first, 2);
    EXPECT_EQ(sent.back().first, 1);
    EXPECT_EQ(f.search.searchPercent, 0) << "the bar is reset at the end";
}

TEST_P(Search, CancelDuringTheFirstPortListsWhatWasFoundAndClosesThePort) {
    CoreRig f(GetParam(), {1, 2});
    f.amplifierOn(2, 3);
    f.amplifierOn(1, 1);
    f.finishStartup();
    f.written.clear();
    const int opensBefore = f.port.openCount();
    // Mid-way through COM2, the first port probed.
    f.clock.callAfter(1000, [&] { f.core->search().Button2Click(); });
    f.core->search().Button8Click();
    const auto sent = probes(f.written);
    ASSERT_FALSE(sent.empty());
    EXPECT_LT(sent.size(), 20u);
    for (const auto& p : sent) EXPECT_EQ(p.first, 2);
    EXPECT_EQ(f.port.openCount(), opensBefore + 1) << "COM1 is never opened";
    EXPECT_FALSE(f.link.PortOpen());
    EXPECT_EQ(f.search.result.lines, std::vector<std::string>{entry(2, 3, false)});
    EXPECT_TRUE(f.search.mainGroupsEnabled);
}

// The answer to a port's last probe takes as long as any other, and so does
// the answer to the probe under way when the search is cancelled.
TEST_P(Search, TheLastProbeOfAPortAndTheOneUnderWayAtACancelAreHeard) {
    struct Case {
        std::vector<int> ports;
        int port;  // the amplifier's
        int shownId;
        bool quick;
        bool cancel;  // Button2 as the amplifier's probe goes out
    };
    const Case cases[] = {
        {{1}, 1, 10, true, false},       // the quick search's last ID
        {{1, 2}, 1, 10, true, false},    // on COM1, the first entry, probed last
        {{1, 2}, 2, 10, true, false},    // the search then moves on to COM1
        {{1, 2}, 1, 256, false, false},  // the full search's last ID
        {{1}, 1, 3, true, true},         // cancelled at start-up
        {{1, 2}, 2, 5, false, true},     // cancelled on the first port probed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("shown ID " + std::to_string(c.shownId) + " on COM" + std::to_string(c.port) +
                     (c.quick ? ", quick" : ", full") + (c.cancel ? ", cancelled" : ""));
        CoreRig f(GetParam(), c.ports);
        const int wireId = c.shownId - 1;
        // Wire ID 255 is the broadcast address, which the virtual amplifiers
        // hear but never answer: answer it here as one of them would.
        if (wireId < 255) f.amplifierOn(c.port, c.shownId);
        if (!c.quick) f.finishStartup();
        f.onWrite = [&f, &c, wireId](const Written& w) {
            if (w.port != c.port || commandOf(w.bytes) != 0x2B || addressOf(w.bytes) != wireId)
                return;
            if (wireId == 255)
                f.clock.callAfter(40, [&f, port = c.port] {
                    if (f.openPort() == port) f.port.inject(statusAnswer(0x0800, 0, 0xFF));
                });
            if (c.cancel) f.core->search().Button2Click();
        };
        if (c.quick)
            f.finishStartup();
        else
            f.core->search().Button8Click();
        EXPECT_EQ(f.search.result.lines,
                  std::vector<std::string>{entry(c.port, c.shownId, c.quick)});
        if (c.cancel) {
            EXPECT_EQ(probes(f.written).back(), std::make_pair(c.port, wireId))
                << "nothing is probed after the cancel";
        }
        EXPECT_FALSE(f.link.PortOpen());
    }
}

// The port a search holds open is no connection: the port watches must
// neither drop it (which, with the button reading disconnected, connects)
// nor refill the port list under the search.
TEST_P(Search, PortWatchesStandStillWhileASearchRuns) {
    CoreRig f(GetParam(), {1, 2});
    f.amplifierOn(1, 3);
    f.amplifierOn(2, 4);
    f.finishStartup();
    f.clickConnect();  // the first click disconnects; the next use would connect
    // The watches tick every 3 s from creation. Start so that a tick falls in
    // the 100 ms between COM2's last answer and COM1's opening, when no port
    // is open.
    const std::int64_t tick = 13 * 3000;
    const std::int64_t start = tick - (256 * 100 + 100) - 50;
    ASSERT_GE(start, f.clock.now());
    f.clock.advance(start - f.clock.now());
    bool closedAtTick = false;
    f.clock.callAt(tick, [&] { closedAtTick = !f.link.PortOpen(); });
    f.portNames = std::vector<std::string>{"COM1"};  // COM2, the selected entry, goes
    f.written.clear();
    f.core->search().Button8Click();
    const auto end = f.clock.now();
    EXPECT_TRUE(closedAtTick) << "the tick meant to find no port open";

    for (const auto& w : f.written) EXPECT_NE(commandOf(w.bytes), 0x28) << "no connect";
    EXPECT_EQ(f.connection.caption, f.text(DevicesText::Button3Disconnected));
    EXPECT_EQ(f.search.result.lines,
              std::vector<std::string>{entry(1, 3, false) + entry(2, 4, false)});
    EXPECT_TRUE(f.messages().empty());
    for (const auto& [at, what] : f.views.calls)
        EXPECT_FALSE(what == "ports" && at >= start && at <= end) << "list refilled at " << at;
    f.clock.advance(3000);
    EXPECT_EQ(f.connection.portEntries, std::vector<std::string>{"COM1"}) << "after the search";
}

TEST_P(Search, FullSearchWhileConnectedIsRefused) {
    CoreRig f(GetParam(), {1});
    f.amplifierOn(1, 1);
    f.connect();
    f.written.clear();
    f.core->search().Button8Click();
    EXPECT_EQ(f.messages(), std::vector<std::string>{f.text(DevicesText::SearchWhileConnected)});
    EXPECT_TRUE(probes(f.written).size() <= 1u) << "at most the poll";
    EXPECT_TRUE(f.link.PortOpen());
}

TEST_P(Search, ResultPanelOpensAgainAndCloses) {
    CoreRig f(GetParam(), {});
    f.finishStartup();
    EXPECT_TRUE(f.search.resultPanel);
    auto& search = f.core->search();
    search.closeResultClick();
    // Edition B closes it as the open panel.
    EXPECT_EQ(f.core->editing().Panel,
              GetParam() == Edition::A ? PanelKind::Search : PanelKind::None);
    search.Button8Click();
    EXPECT_TRUE(f.search.resultPanel);
    search.closeResultClick();
    if (GetParam() == Edition::A) {
        EXPECT_FALSE(f.search.resultPanel);
    }
    EXPECT_EQ(f.core->editing().Panel,
              GetParam() == Edition::A ? PanelKind::Search : PanelKind::None);
    search.Button9Click();
    EXPECT_TRUE(f.search.resultPanel);
    EXPECT_EQ(f.core->editing().Panel, PanelKind::Search);
}

// Both searches probe the network ports as they probe COM ports, and list
// what answered there under the port's list name.
TEST_P(Search, NetworkPortsAreSearchedAndListedByName) {
    CoreRig f(GetParam(), {3, 1001});
    f.amplifierOn(3, 2);
    f.amplifierOn(1001, 5);
    f.finishStartup();
    const auto word = [&](bool quick) {
        return devicesText(quick ? DevicesText::SearchEntryIdQuick : DevicesText::SearchEntryIdFull,
                           GetParam());
    };
    EXPECT_EQ(f.search.result.lines,
              std::vector<std::string>{entry(3, 2, true) + "NET1 rack1--" + word(true) + "5 , "});
    f.core->search().Button8Click();
    EXPECT_EQ(f.search.result.lines,
              std::vector<std::string>{entry(3, 2, false) + "NET1 rack1--" + word(false) + "5 , "});
}

// Over a slow link an answer comes after the next probe has gone out; it is
// credited to the amplifier that sent it.
TEST_P(Search, ALateAnswerIsCreditedToTheAmplifierThatSentIt) {
    CoreRig f(GetParam(), {1});
    f.amplifierOn(1, 5);
    f.lineOn(1).setAnswerDelay(150);  // more than the full search's 100 ms per ID
    f.finishStartup();
    f.core->search().Button8Click();
    EXPECT_EQ(f.search.result.lines, std::vector<std::string>{entry(1, 5, false)});
}

INSTANTIATE_TEST_SUITE_P(Editions, Search, testing::Values(Edition::A, Edition::B), editionName);

}  // namespace
}  // namespace ampdesk::test

#include "core_rig.h"
#include "device_frame.h"
#include "edition_param.h"

namespace ampdesk::test {
namespace {

// One virtual amplifier (ID 1) on the line behind COM9, the start-up search
// over.
struct CoreFixture : CoreRig {
    explicit CoreFixture(Edition edition)
        : CoreRig(edition, {9}), line(lineOn(9)), amplifier(&line.addAmplifier(1)) {
        finishStartup();
    }

    // Button3 as the user clicks it, 2 s apart (it is locked in between).
    void click() {
        core->connection().Button3Click();
        clock.advance(2000);
    }
    // Right after start the first click disconnects; the second connects.
    void connect() {
        click();
        click();
    }

    AmplifierLine& line;
    VirtualAmplifier* amplifier;
};

// The core as the window drives it, without a window: replies of a real
// (virtual) amplifier reach the controllers that own the operations.
class CoreSeams : public ::testing::TestWithParam<Edition> {
protected:
    bool editionA() const { return GetParam() == Edition::A; }
    CoreFixture f{GetParam()};
};

TEST_P(CoreSeams, TheHandshakeEndsInPollingAndNoTimeOutFires) {
    f.connect();
    f.clock.advance(5000);
    EXPECT_TRUE(f.messages().empty());
    EXPECT_TRUE(f.link.PortOpen());
    EXPECT_EQ(f.stateView.presetLoadEntries.size(), 8u);
    EXPECT_TRUE(f.protocol.has("disableLists"));
    EXPECT_TRUE(f.protocol.has("temperature "));
    EXPECT_EQ(f.connection.status, editionA() ? "  已连接  COM9" : "  连接成功COM9");
}

TEST_P(CoreSeams, EachMissingAnswerEndsTheConnectionWithItsOwnMessage) {
    enum class Fault { Silent, BlockTrickles, NoNames };
    struct Case {
        Fault fault;
        int firesAt;
        std::string a, b;
    } cases[] = {
        {Fault::Silent, 800, "连接超时，请正确该用户的设备ID。",
         "连接超时.请确保该设备ID是正确的。               "},
        {Fault::BlockTrickles, 1500, "连接超时，请再试一次。", "连接超时.请再试一次。"},
        {Fault::NoNames, 2500, "连接超时，请再试一次。", "连接超时.请重试。"},
    };
    for (const auto& c : cases) {
        CoreFixture g(GetParam());
        g.click();  // the first click after start disconnects
        auto& faults = g.line.faults();
        switch (c.fault) {
            case Fault::Silent:
                faults.silent = true;
                break;
            case Fault::BlockTrickles:  // bytes come, the whole block does not
                faults.faultCommand = DeviceFrame::kCmdBlock;
                faults.chunkSize = 10;
                faults.chunkGapMs = 300;
                break;
            case Fault::NoNames:
                faults.dropCommand = DeviceFrame::kCmdNames;
                break;
        }
        g.core->connection().Button3Click();
        g.clock.advance(c.firesAt - 1);
        EXPECT_TRUE(g.messages().empty()) << c.firesAt;
        g.clock.advance(1);
        EXPECT_EQ(g.messages(), std::vector<std::string>{editionA() ? c.a : c.b});
        EXPECT_FALSE(g.link.PortOpen());
        // One message only: the later handshake timers were stopped.
        g.clock.advance(5000);
        EXPECT_EQ(g.messages().size(), 1u) << c.firesAt;
    }
}

// Each acknowledgement reaches the operation waiting for it, which shows its
// message after the pass that brought it; one nobody waits for shows nothing.
TEST_P(CoreSeams, AcknowledgementsStartTheirMessagesOnlyWhenPending) {
    f.connect();
    // A quiet line: what the messages do is all that happens.
    auto& engine = f.core->engine();
    engine.stopPollingAndScan();
    f.dialogs.clear();
    auto receive = [&](const Bytes& bytes) {
        f.port.inject(bytes);
        f.clock.advance(SerialLink::kGatherMs);
    };
    engine.ids().ShownId = 5;
    engine.flags().setIdChangeAckPending(true);
    receive(idChangeAck());
    EXPECT_FALSE(engine.flags().idChangeAckPending());
    f.clock.advance(10);
    engine.flags().setPresetSaveAckPending(true);
    receive(saveAck());
    f.clock.advance(10);
    receive(saveAck());  // nothing pending any more
    f.clock.advance(50);
    const std::vector<std::string> expected =
        editionA() ? std::vector<std::string>{"设备ID更改5", "成功保存。"}
                   : std::vector<std::string>{"设备ID更改为       5", "成功保存。        "};
    EXPECT_EQ(f.messages(), expected);
    // The saved-message timer asks for the settings again.
    EXPECT_TRUE(engine.sender().pending(SendScheduler::kSettingsRequest));
    EXPECT_FALSE(f.clock.isRunning("Timer2"));
    EXPECT_FALSE(f.clock.isRunning("Timer11"));
}

TEST_P(CoreSeams, TheWatchdogsDisconnectReallyDisconnects) {
    f.connect();
    f.clock.advance(1000);
    ASSERT_TRUE(f.link.PortOpen());
    f.line.faults().silent = true;
    f.clock.advance(3000);
    EXPECT_EQ(f.messages(), std::vector<std::string>{editionA() ? "中断。" : "连接已中断"});
    EXPECT_FALSE(f.link.PortOpen());
    EXPECT_EQ(f.link.CurrentPort, -1);
    EXPECT_EQ(f.core->connection().buttonCaption(), editionA() ? "已断开连接" : "未连接成功");
    // Nothing polls a closed line.
    const auto writes = f.port.writes().size();
    f.clock.advance(3000);
    EXPECT_EQ(f.port.writes().size(), writes);
}

// Edition A's bypass boxes are the editing state's; the send scheduler sends
// a ticked row's master band flat.
TEST(CoreSeamsA, ATickedBypassRowSendsItsMasterBandFlat) {
    CoreFixture f(Edition::A);
    f.connect();
    f.clock.advance(1000);
    f.core->panels().openEqFrame(kSectionMaster);  // as the window does
    f.core->state().Master.Bands[2].PeakGain = 150;
    f.core->bands().bypassBoxClick(2, true);
    EXPECT_TRUE(f.core->editing().BandBypass[2]);
    EXPECT_TRUE(f.views.logged("band 20"));
    f.clock.advance(600);
    EXPECT_EQ(f.amplifier->liveBlock()[(29 + 2) * 8 + 2], 0x78);
    EXPECT_EQ(f.core->state().Master.Bands[2].PeakGain, 150);
    f.core->bands().bypassBoxClick(2, false);
    f.clock.advance(600);
    EXPECT_EQ(f.amplifier->liveBlock()[(29 + 2) * 8 + 2], 150);
}

// The core's follow-ups of every block: edition A unticks its bypass rows
// before the block is decoded, and selects the master's EQ panel and then its
// delay editor once the block is shown. Edition B does neither.
TEST_P(CoreSeams, EditionAClearsTheBypassRowsBeforeABlockAndSelectsTheMasterPanelsAfter) {
    // The calls of every view in one order, the device state's marked.
    CallLog order(f.clock);
    f.protocol.onCall = [&](const std::string& what) { order.add("state " + what); };
    f.editors.detail = &order;
    f.panels.detail = &order;
    f.core->bands().bypassBoxToggled(2, true);
    f.connect();  // the connect's block
    const auto calls = order.texts();
    auto first = [&](const std::string& prefix, std::size_t from = 0) {
        for (std::size_t i = from; i < calls.size(); ++i)
            if (calls[i].rfind(prefix, 0) == 0) return i;
        return calls.size();
    };
    const std::size_t volume = first("state slider ");
    const std::size_t lastCurve = first("state band 23");
    ASSERT_LT(volume, lastCurve);
    if (editionA()) {
        EXPECT_EQ(first("clearBypass"), volume - 1);
        EXPECT_EQ(f.core->editing().BandBypass, (std::array<bool, 6>{}));
        const std::vector<std::string> after(calls.begin() + static_cast<long>(lastCurve) + 1,
                                             calls.end());
        auto at = [&](const std::string& call) {
            return std::find(after.begin(), after.end(), call) - after.begin();
        };
        // The EQ panel of the master, drawn; then the delay editor.
        EXPECT_EQ(at("graphSection 3"), 0);
        EXPECT_LT(at("panelButton 0 3 on"), at("redraw"));
        EXPECT_LT(at("redraw"), at("titles 2 3"));
        EXPECT_LT(at("titles 2 3"), static_cast<long>(after.size()));
        EXPECT_EQ(f.core->editing().Panel, PanelKind::Delay);
        EXPECT_EQ(f.core->editing().CurrentSection, kSectionMaster);
    } else {
        EXPECT_EQ(first("clearBypass"), calls.size());
        EXPECT_TRUE(f.core->editing().BandBypass[2]);
        EXPECT_EQ(first("redraw"), calls.size());
        EXPECT_EQ(f.core->editing().Panel, PanelKind::None);
    }
}

INSTANTIATE_TEST_SUITE_P(BothEditions, CoreSeams, ::testing::Values(Edition::A, Edition::B),
                         editionName);

}  // namespace
}  // namespace ampdesk::test

/*
 * Runs each case once per edition against a real window whose serial port and clock are fakes.
 * Bytes injected at the fake port are gathered by the link and end up in the widgets, which the
 * cases look up by object name. Other cases skip the port and drive the engine or the transfer
 * object directly, then check the same widgets. Time moves only when a case advances the fake
 * clock, so the expected values don't depend on how fast the machine is.
 */
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

#include "../protocol/protocol_test_support.h"
#include "window_fixture.h"

namespace ampdesk::test {
namespace {

// Real answers of the amplifier arrive at the fake port of the real window;
// each case names what the window then shows, control by control.
class WindowViews : public ::testing::TestWithParam<Edition> {
protected:
    // The device is added and the resolver set before Open(), since the port number has to lead to
    // an existing device path. The resolver ignores its number, so CurrentPort = 1 is as good as
    // any other. A fatal assertion in SetUp() keeps the test body from running, so no case starts
    // with a closed port.
    void SetUp() override {
        f.finishStartup();
        f.backend.addDevice("/dev/ttyUSB0");
        f.link.setPortResolver([](int) { return std::optional<std::string>("/dev/ttyUSB0"); });
        f.link.CurrentPort = 1;
        f.link.Open();
        f.link.StartWatcher();
        ASSERT_TRUE(f.link.PortOpen());
    }
    // Advances the clock by the gather time after injecting, so callers can check the widgets as
    // soon as it returns.
    void receive(const Bytes& bytes) {
        f.backend.inject(bytes);
        f.clock.advance(SerialLink::kGatherMs);
    }
    // Tries labels before line edits. An unknown name records a failure without ending the test
    // and yields an empty string, so the remaining cases still run.
    QString text(const char* name) const {
        if (auto* l = w.findChild<QLabel*>(name)) return l->text();
        if (auto* e = w.findChild<QLineEdit*>(name)) return e->text();
        ADD_FAILURE() << name;
        return {};
    }
    QComboBox* list(const char* name) const { return comboBox(w, name); }
    bool editionA() const { return GetParam() == Edition::A; }

    // Must stay ahead of w: members are initialised in the order they are declared, and w refers
    // to the form that f owns.
    WindowFixture f{GetParam()};
    TForm1& w = *f.form;
};

TEST_P(WindowViews, StatusAndSettingsAnswers) {
    // The temperature display sits in the editors area (A) or the file box (B).
    const char* temperature = editionA() ? "RzLabel35" : "RzLabel29";
    const char* attenuation = editionA() ? "RzLabel37" : "RzLabel32";
    // Each status answer is listed twice because one answer has to fill two labels. In the
    // settings answers the shown group is one below the first value: 3 gives group 2, a user
    // group, and 6 gives group 5, a preset.
    struct Case {
        Bytes answer;
        const char* control;
        QString shown;
    } cases[] = {
        {statusAnswer(0x045B, 6), temperature, QStringLiteral(">=70 °C")},
        {statusAnswer(0x045B, 6), attenuation, QStringLiteral("6 dB")},
        {statusAnswer(0x13FE, 0), temperature, QStringLiteral("<=10 °C")},
        {statusAnswer(0x13FE, 0), attenuation, QStringLiteral("0 dB")},
        {settingsAnswer({3, 0, 0, 0, 0, 7, 0, 0}), "RzLabel14",
         editionA() ? QStringLiteral("The last load group:Usr2         ")
                    : QStringLiteral("最后一个加载组:自设    2         ")},
        {settingsAnswer({6, 0, 0, 0, 0, 7, 0, 0}), "RzLabel14",
         editionA() ? QStringLiteral("The last load group:Pre5         ")
                    : QStringLiteral("最后一个加载组:预设    5         ")},
    };
    // The cases share one window and run in order, so the last settings answer is still in force
    // after the loop; its sixth value, 7, is the list index expected below.
    for (const auto& c : cases) {
        receive(c.answer);
        EXPECT_EQ(text(c.control), c.shown) << c.control;
    }
    // The temperature-setting list follows the settings without an edit.
    EXPECT_EQ(list("RzComboBox9")->currentIndex(), 7);
    // Moving the list from code must not queue a write that sends the device's own setting back to
    // it.
    EXPECT_FALSE(f.engine().sender().pending(SendScheduler::kSettingsWrite));
}

TEST_P(WindowViews, TheHandshakeFillsTheListsAndLocksTheConnection) {
    ASSERT_TRUE(list("RzComboBox6")->isEnabled());
    receive(blockAnswer(workedExampleBlock()));
    EXPECT_FALSE(list("RzComboBox6")->isEnabled());
    EXPECT_FALSE(list("RzComboBox1")->isEnabled());
    // Twenty names arrive but only the first eight are listed. The explicit length 7 keeps the
    // zero byte and the "xyz" behind it in the string; the list must cut the name at the zero and
    // show "Bar".
    std::vector<std::string> names(20);
    names[0] = "Stage";
    names[5] = std::string("Bar\0xyz", 7);
    receive(namesAnswer(names));
    QStringList entries;
    for (int i = 0; i < list("RzComboBox10")->count(); ++i)
        entries << list("RzComboBox10")->itemText(i);
    EXPECT_EQ(entries, (QStringList{"Usr0:Stage", "Usr1:", "Usr2:", "Usr3:", "Pre4:", "Pre5:Bar",
                                    "Pre6:", "Pre7:"}));
    EXPECT_EQ(list("RzComboBox10")->currentIndex(), 0);
    EXPECT_EQ(list("RzComboBox11")->currentIndex(), 0);
    EXPECT_EQ(text("RzEdit1"), QStringLiteral("Stage"));
}

TEST_P(WindowViews, AnIdAssignmentMovesTheIdList) {
    // IDs count from 1 and rows from 0, so a shown ID of 5 selects row 4, and DeviceId is 4 as
    // well.
    f.engine().ids().ShownId = 5;
    f.engine().MarkSection(SendScheduler::kSettingsWrite);
    EXPECT_EQ(list("RzComboBox6")->currentIndex(), 4);
    EXPECT_EQ(f.engine().ids().DeviceId, 4);
}

TEST_P(WindowViews, TheBandResetDrivesTheProgressBoxAndFreesTheGroups) {
    auto* box = w.findChild<QGroupBox*>("RzGroupBox1");
    auto* bar = w.findChild<QProgressBar*>("RzProgressBar1");
    auto& transfer = w.core().transfer();
    transfer.showProgressBox(ProgressKind::BandReset);
    transfer.LockPanels();
    // isHidden() looks at the box's own state, so this holds whether or not the window is on
    // screen.
    EXPECT_EQ(box->pos(), QPoint(208, 512));
    EXPECT_FALSE(box->isHidden());
    EXPECT_FALSE(w.GroupBox2->isEnabled());
    w.core().bands().startResetProgress();
    f.engine().resumeOnSameLink(f.link.generation());
    std::vector<int> seen;
    // Connected before the first band is marked so that no step is missed. Six bands, 18 to 23,
    // give six steps of 16, ending at 96 and not 100; the box must then hide by itself.
    QObject::connect(bar, &QProgressBar::valueChanged, [&](int v) { seen.push_back(v); });
    for (int b = 18; b < 24; ++b) f.engine().MarkBand(b);
    f.clock.advance(6 * 510);
    EXPECT_EQ(seen, (std::vector<int>{16, 32, 48, 64, 80, 96}));
    EXPECT_TRUE(box->isHidden());
    for (QWidget* g : {static_cast<QWidget*>(w.GroupBox1), static_cast<QWidget*>(w.GroupBox2),
                       static_cast<QWidget*>(w.GroupBox3), static_cast<QWidget*>(w.RzGroupBox8)})
        EXPECT_TRUE(g->isEnabled()) << g->objectName().toStdString();
    // The band table of edition A is freed too; edition B's lies in the frame.
    EXPECT_TRUE(w.RzGroupBox12->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(BothEditions, WindowViews, ::testing::Values(Edition::A, Edition::B),
                         editionName);

}  // namespace
}  // namespace ampdesk::test

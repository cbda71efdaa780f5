#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <functional>

#include "field_values.h"
#include "level_scales.h"
#include "mouse.h"
#include "window_fixture.h"

namespace ampdesk::test {
namespace {

void click(QWidget* w) {
    const QPoint centre = w->rect().center();
    press(w, centre);
    release(w, centre);
}
// What a click on a field does to the focus (a click made by sending events
// is not spontaneous, and Qt moves the focus only for real ones).
void clickInto(QLineEdit* e) {
    e->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
}

// The window connected to a fake amplifier; what the editors send is read
// off the port.
class EditorsWindow {
public:
    explicit EditorsWindow(Edition edition) : fx(edition) {
        // No port list: the port watches leave the open port alone.
        fx.portNames = std::nullopt;
        fx.finishStartup();
        fx.closeSearchResult();
        fx.showActive();
        fx.backend.addDevice("/dev/ttyUSB0");
        fx.link.setPortResolver([](int n) -> std::optional<std::string> {
            if (n == 1) return "/dev/ttyUSB0";
            return std::nullopt;
        });
        fx.link.CurrentPort = 1;
        fx.link.Open();
        fx.link.StartWatcher();
        fx.form->engine().resumeScanOnSameLink(fx.link.generation());
    }

    // The section writes that go out while the send scheduler runs a while.
    std::vector<std::vector<std::uint8_t>> sent() {
        fx.clock.advance(600);
        fx.form->engine().stopPolling();
        std::vector<std::vector<std::uint8_t>> out;
        for (const auto& w : fx.backend.writes())
            if (w.size() == 20 && w[4] == 0xA1) out.push_back(w);
        fx.backend.clearWrites();
        return out;
    }

    // Focus into the field by a click, its text replaced by typing.
    QLineEdit* type(const char* name, const char* text) {
        QLineEdit* e = lineEdit(*fx.form, name);
        clickInto(e);
        EXPECT_TRUE(e->hasFocus()) << name;
        e->selectAll();
        typeText(e, text);
        return e;
    }

    WindowFixture fx;
};

TEST(EditorsFields, EnterCommitsAndTabAwayAddsNothing) {
    EditorsWindow w(Edition::B);
    click(w.fx.find<QPushButton>("RzButton41"));
    QLineEdit* freq = w.type("RzEdit95", "50x");  // the letter never gets in
    EXPECT_EQ(freq->text(), "50");
    typeKey(freq, Qt::Key_Return, "\r");
    EXPECT_EQ(freq->text(), "49.6");
    typeKey(freq, Qt::Key_Tab, "\t");
    EXPECT_FALSE(freq->hasFocus());
    const auto sent = w.sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][6], 0);  // output 1
    EXPECT_EQ(sent[0][7], 4);  // band 2
    EXPECT_EQ(sent[0][10], 32);
}

TEST(EditorsFields, ClickOnAnotherFieldCommitsTheGain) {
    EditorsWindow w(Edition::B);
    click(w.fx.find<QPushButton>("RzButton47"));
    w.type("RzEdit107", "-5");
    clickInto(lineEdit(*w.fx.form, "RzEdit108"));
    EXPECT_EQ(lineEdit(*w.fx.form, "RzEdit107")->text(), "-5");
    EXPECT_EQ(w.fx.form->state().band(7).PeakGain, 95);
    const auto sent = w.sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][6], 1);
    EXPECT_EQ(sent[0][12], 95);
}

TEST(EditorsFields, MessageBoxOpenedByATimerIsNoExit) {
    EditorsWindow w(Edition::A);
    QLineEdit* hp = w.type("RzEdit205", "12");
    QDialog box(w.fx.form.get());
    auto timer = w.fx.clock.createTimer("box", 10, [&] {
        box.show();
        QApplication::setActiveWindow(&box);
        QApplication::processEvents();
    });
    timer->start();
    w.fx.clock.advance(10);
    timer->stop();
    EXPECT_EQ(QApplication::activeWindow(), &box);
    EXPECT_EQ(hp->text(), "12");
    EXPECT_EQ(w.fx.form->state().hpf(kSectionMaster).FreqIndex, 0);
    EXPECT_TRUE(w.sent().empty());

    box.hide();
    QApplication::setActiveWindow(w.fx.form.get());
    QApplication::processEvents();
    ASSERT_TRUE(hp->hasFocus());
    typeText(hp, "0");
    typeKey(hp, Qt::Key_Return, "\r");
    // 120 Hz is no table entry: the nearest one shows.
    EXPECT_EQ(hp->text().toStdString(),
              frequencyText(w.fx.form->state().hpf(kSectionMaster).FreqIndex));
    EXPECT_NE(w.fx.form->state().hpf(kSectionMaster).FreqIndex, 0);
    const auto sent = w.sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][6], 4);  // the master crossover
    EXPECT_EQ(sent[0][10], w.fx.form->state().hpf(kSectionMaster).FreqIndex);
}

TEST(EditorsFields, CrossoverLimitsInBothEditions) {
    for (Edition edition : {Edition::A, Edition::B}) {
        EditorsWindow w(edition);
        if (edition == Edition::B) click(w.fx.find<QPushButton>("RzButton4"));
        QLineEdit* lp = w.type("RzEdit206", "30000");
        typeKey(lp, Qt::Key_Tab, "\t");
        EXPECT_EQ(lp->text(), "21900");
        QLineEdit* hp = w.type("RzEdit205", "-10");  // no minus key here
        typeKey(hp, Qt::Key_Return, "\r");
        EXPECT_EQ(hp->text(), "19.7");
        const auto sent = w.sent();
        ASSERT_EQ(sent.size(), 1u);  // both edits in one frame
        EXPECT_EQ(sent[0][6], 4);
        EXPECT_EQ(sent[0][14], 243);
    }
}

TEST(EditorsFields, GainPanelFieldAndFaderDrag) {
    EditorsWindow w(Edition::B);
    click(w.fx.find<QPushButton>("RzButton45"));
    QLineEdit* gain = w.type("RzEdit17", "-30");
    typeKey(gain, Qt::Key_Tab, "\t");
    EXPECT_EQ(gain->text(), "-20.0 dB");
    EXPECT_EQ(w.fx.form->state().Outputs[0].Gain, 0);
    auto sent = w.sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][10], 0);

    // The knob sits at the bottom now; drag it up to 0 dB (y = 62).
    QWidget* fader = w.fx.find("Image2");
    const int top = w.fx.form->editing().KnobTop[0];
    press(fader, QPoint(79, top + 6));
    moveTo(fader, QPoint(79, 62));
    release(fader, QPoint(79, 62));
    EXPECT_EQ(gain->text(), "0.0 dB");
    EXPECT_EQ(w.fx.form->state().Outputs[0].Gain, 200);
    sent = w.sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][10], 200);
}

// The arrows of every spin pair of the window: one table step per click, and
// at a table end no step, no text and no message.
TEST(EditorsWindowSpins, OneStepPerClickAndNothingAtTheBounds) {
    struct Case {
        const char* opener;  // the button whose panel holds the spin pair
        const char* spin;
        const char* field;
        std::function<int&(DeviceState&)> value;
        int bound;
        bool upBlocked;  // the bound is the top of the range
        std::function<std::string(int)> text;
        int command;
        int section;
        int payloadByte;  // where the frame carries the value
    };
    const Case cases[] = {
        {"RzButton41", "RzSpinButtons82", "RzEdit94",
         [](DeviceState& s) -> int& { return s.band(0).FreqIndex; }, 0, false, frequencyText, 0, 3,
         0},
        {"RzButton41", "RzSpinButtons87", "RzEdit111",
         [](DeviceState& s) -> int& { return s.band(5).FreqIndex; }, 243, true, frequencyText, 0, 8,
         0},
        {"RzButton47", "RzSpinButtons78", "RzEdit102",
         [](DeviceState& s) -> int& { return s.band(7).QIndex; }, 179, true, qText, 1, 4, 6},
        {"RzButton47", "RzSpinButtons71", "RzEdit107",
         [](DeviceState& s) -> int& { return s.band(7).PeakGain; }, 0, false, eqGainText, 1, 4, 2},
        {"RzButton4", "RzSpinButtons72", "RzEdit108",
         [](DeviceState& s) -> int& { return s.band(20).PeakGain; }, 180, true, eqGainText, 7, 0,
         2},
        {"RzButton53", "RzSpinButtons181", "RzEdit205",
         [](DeviceState& s) -> int& { return s.hpf(2).FreqIndex; }, 0, false, frequencyText, 2, 1,
         0},
        {"RzButton53", "RzSpinButtons182", "RzEdit206",
         [](DeviceState& s) -> int& { return s.lpf(2).FreqIndex; }, 243, true, frequencyText, 2, 1,
         4},
        {"RzButton57", "SpinButton1", "RzEdit17",
         [](DeviceState& s) -> int& { return s.Outputs[2].Gain; }, 200, true, GainText, 2, 0, 0},
        {"RzButton45", "SpinButton1", "RzEdit17",
         [](DeviceState& s) -> int& { return s.Outputs[0].Gain; }, 250, true, GainText, 0, 0, 0},
        {"RzButton51", "SpinButton1", "RzEdit17",
         [](DeviceState& s) -> int& { return s.Outputs[1].Gain; }, 0, false, GainText, 1, 0, 0},
    };
    EditorsWindow w(Edition::B);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.spin) + " at " + std::to_string(c.bound));
        int& value = c.value(w.fx.form->state());
        value = c.bound;
        click(w.fx.find<QPushButton>(c.opener));
        SpinButtons* spin = spinButtons(*w.fx.form, c.spin);
        QLineEdit* field = lineEdit(*w.fx.form, c.field);
        const QString shown = field->text();
        ASSERT_EQ(shown.toStdString(), c.text(c.bound));

        (c.upBlocked ? spin->upButton() : spin->downButton())->click();
        EXPECT_EQ(value, c.bound);
        EXPECT_EQ(field->text(), shown);
        EXPECT_TRUE(w.sent().empty());

        (c.upBlocked ? spin->downButton() : spin->upButton())->click();
        const int stepped = c.upBlocked ? c.bound - 1 : c.bound + 1;
        EXPECT_EQ(value, stepped);
        EXPECT_EQ(field->text().toStdString(), c.text(stepped));
        const auto sent = w.sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0][6], c.command);
        EXPECT_EQ(sent[0][7], c.section);
        EXPECT_EQ(sent[0][10 + c.payloadByte], stepped);
    }
}

// The lists and the delay bar of a panel show the stored values when the
// panel opens; that sends nothing. A user's pick (one arrow key on a list, a
// click on the bar's arrow) sends the section with the new value.
TEST(EditorsWindowLists, FillingSendsNothingAUsersPickSendsTheSection) {
    struct Case {
        const char* opener;
        const char* control;
        std::function<int&(DeviceState&)> value;
        int stored;
        int section;
        int payloadByte;
    };
    const Case cases[] = {
        {"RzButton41", "RzComboBox66", [](DeviceState& s) -> int& { return s.band(0).BandType; }, 1,
         3, 1},
        {"RzButton41", "RzComboBox75", [](DeviceState& s) -> int& { return s.band(5).BandType; }, 0,
         8, 1},
        {"RzButton41", "RzComboBox69", [](DeviceState& s) -> int& { return s.hpf(0).Alignment; }, 4,
         1, 1},
        {"RzButton41", "RzComboBox71", [](DeviceState& s) -> int& { return s.lpf(0).Alignment; }, 2,
         1, 5},
        {"RzButton43", "RzComboBox2",
         [](DeviceState& s) -> int& { return s.Outputs[0].Limiter.Threshold; }, 5, 2, 0},
        {"RzButton43", "RzComboBox3",
         [](DeviceState& s) -> int& { return s.Outputs[0].Limiter.Attack; }, 3, 2, 1},
        {"RzButton43", "RzComboBox5",
         [](DeviceState& s) -> int& { return s.Outputs[0].Limiter.Release; }, 2, 2, 2},
        {"RzButton44", "ScrollBar1", [](DeviceState& s) -> int& { return s.Outputs[0].Delay; }, 100,
         0, 2},
    };
    EditorsWindow w(Edition::B);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        int& value = c.value(w.fx.form->state());
        value = c.stored;
        click(w.fx.find<QPushButton>(c.opener));
        QWidget* control = w.fx.find(c.control);
        if (auto* list = qobject_cast<QComboBox*>(control))
            EXPECT_EQ(list->currentIndex(), c.stored);
        else
            EXPECT_EQ(qobject_cast<QScrollBar*>(control)->value(), c.stored);
        EXPECT_TRUE(w.sent().empty());

        if (qobject_cast<QComboBox*>(control))
            typeKey(control, Qt::Key_Down);
        else  // a click on the bar's right arrow
            qobject_cast<QScrollBar*>(control)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(value, c.stored + 1);
        const auto sent = w.sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0][6], 0);
        EXPECT_EQ(sent[0][7], c.section);
        EXPECT_EQ(sent[0][10 + c.payloadByte], c.stored + 1);
    }
}

}  // namespace
}  // namespace ampdesk::test

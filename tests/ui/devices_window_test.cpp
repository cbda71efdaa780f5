/*
 * Drives the window's connection bar in both editions against a simulated amplifier and checks
 * what the user sees. A request written to the fake port is answered from the write observer, and
 * the tests advance the fixture's clock to let a search or a connect run its course. Start-up has
 * already searched and connected when a test body begins, so a test that needs a fresh connection
 * first ends that one. Clearing the answering flag silences the amplifier for the failure cases.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include "../protocol/protocol_test_support.h"
#include "color_button.h"
#include "window_fixture.h"

namespace ampdesk::test {
namespace {

// Each character goes out as a press with key code 0, so a field can judge it by its text alone.
// sendEvent delivers before it returns, so the caller may check the result at once.
void type(QWidget* w, const QString& keys) {
    for (QChar c : keys) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &press);
    }
}
// The press carries "\r" as its text, as a real Enter key does, so a field that accepted any text
// would show it.
void pressEnter(QWidget* w) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QCoreApplication::sendEvent(w, &press);
}

class DevicesWindow : public testing::TestWithParam<Edition> {
protected:
    // The device, the port resolver and the observer must be in place before finishStartup,
    // because the start-up search already uses them.
    DevicesWindow() : f(GetParam()) {
        f.portNames = std::vector<std::string>{"COM3"};
        f.backend.addDevice("/dev/ttyVA3");
        // The number in COM3 selects the path registered above; other numbers resolve to nothing.
        f.link.setPortResolver([](int n) -> std::optional<std::string> {
            if (n == 3) return "/dev/ttyVA3";
            return std::nullopt;
        });
        // An amplifier with ID 1 answering what the program asks.
        f.backend.setWriteObserver([this](const Bytes& b) {
            // A request is 12 bytes long with 0 in byte 3, and byte 6 then picks the answer. The
            // length is tested before the indexing, so a short write is not read past its end.
            if (!answering || b.size() != 12 || b[3] != 0) return;
            switch (b[6]) {
                case 0x28:
                    f.backend.inject(blockAnswer(workedExampleBlock()));
                    break;
                case 0x26:
                    f.backend.inject(namesAnswer({"one"}));
                    break;
                case 0x21:
                    f.backend.inject(settingsAnswer());
                    break;
                case 0x2B:
                    f.backend.inject(statusAnswer(0x0A43, 3));
                    break;
            }
        });
        // The form was built together with f, before portNames was set, so the list is filled
        // here, ahead of the search.
        f.form->core().connection().fillPortList();
        f.finishStartup();
    }
    TForm1& w() { return *f.form; }

    WindowFixture f;
    // The observer reads this at each write, so clearing it in mid-test silences the amplifier
    // from the next request on.
    bool answering = true;
};

TEST_P(DevicesWindow, StartupSearchBringsUpTheWindowAndButton9ShowsItsResult) {
    EXPECT_TRUE(f.shown("GroupBox2"));
    EXPECT_TRUE(f.shown("GroupBox3"));
    EXPECT_FALSE(f.shown("RzGroupBox3"));
    // The result takes the editors' place (edition A hides them).
    EXPECT_TRUE(f.shown("RzGroupBox2"));
    EXPECT_TRUE(f.shown("Memo1"));
    EXPECT_TRUE(w().Memo1->toPlainText().startsWith("COM3--"));
    const bool editionA = GetParam() == Edition::A;
    if (editionA) {
        EXPECT_FALSE(f.shown("RzGroupBox12"));
    }
    f.closeSearchResult();
    EXPECT_FALSE(f.shown("RzGroupBox2"));
    if (editionA) {
        EXPECT_TRUE(f.shown("RzGroupBox12"));
    }
    // The clock does not advance between click and check: the stored result must reappear without
    // a new search.
    w().Button9->click();
    EXPECT_TRUE(f.shown("RzGroupBox2"));
    w().SpeedButton1->click();
    EXPECT_FALSE(f.shown("RzGroupBox2"));
}

// The result label grows with its text as the design's auto-sized label did;
// the longer "nothing found" texts were cut off after a few characters.
TEST_P(DevicesWindow, AnEmptySearchShowsItsWholeMessage) {
    answering = false;
    w().Button8->click();
    // The message comes only once the search has given up, so the clock runs well past that point.
    f.clock.advance(60000);
    EXPECT_TRUE(f.shown("RzGroupBox2"));
    EXPECT_FALSE(f.shown("Memo1"));
    const QLabel* label = w().RzLabel6;
    EXPECT_EQ(label->text(), GetParam() == Edition::A ? QStringLiteral("搜索结果：无")
                                                      : QStringLiteral("请检查USB与连接线"));
    // sizeHint is the width the whole text needs; a narrower label would cut characters off.
    EXPECT_GE(label->width(), label->sizeHint().width());
}

TEST_P(DevicesWindow, ConnectingThroughTheButtonShowsTheTemperature) {
    // The first click ends the start-up connection and the second connects anew, each with clock
    // time to finish.
    w().Button3->click();
    f.clock.advance(2000);
    w().Button3->click();
    f.clock.advance(3000);
    EXPECT_EQ(w().Button3->text(), QStringLiteral("已连接 "));
    EXPECT_TRUE(w().statusText().endsWith("COM3"));
    EXPECT_NE(w().temperatureValue->text(), QStringLiteral("--"));
    EXPECT_FALSE(w().RzComboBox1->isEnabled());
    EXPECT_TRUE(f.dialogs.messages().empty());
}

TEST_P(DevicesWindow, IdFieldsTakeOnlyDigitsAndEnterRunsTheirButton) {
    QLineEdit* id = w().RzEdit2;
    id->clear();
    type(id, "a1b2");
    EXPECT_EQ(id->text(), QStringLiteral("12"));
    pressEnter(id);
    // The message is the sign that Enter ran the button; its wording depends on the edition.
    EXPECT_EQ(f.dialogs.messages(),
              std::vector<std::string>{GetParam() == Edition::A ? "11111111111" : "未连接成功"});
    EXPECT_EQ(id->text(), QStringLiteral("12")) << "Enter is not typed";
}

// Keys that type a character reach the field only as digits or backspace;
// control characters are typed keys too. Keys that type nothing pass: Tab
// moves the focus on, Left moves the cursor.
TEST_P(DevicesWindow, IdFieldsDiscardControlKeysButLetTabAndArrowsThrough) {
    struct Case {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        int cursorAfter;
        bool focusMoves;
    };
    // Ctrl+V comes both with its control character and with empty text, so a filter that looks
    // only at the text would let the second one paste.
    const Case cases[] = {
        {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, "\x16", 2, false},
        {"Ctrl+V without text", Qt::Key_V, Qt::ControlModifier, "", 2, false},
        {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, "\x18", 2, false},
        {"Ctrl+Backspace", Qt::Key_Backspace, Qt::ControlModifier, "\x7f", 2, false},
        {"Left", Qt::Key_Left, Qt::NoModifier, "", 1, false},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, "\t", 2, true},
    };
    // The clipboard differs from the field's 12, so a paste that got through would show.
    QApplication::clipboard()->setText(QStringLiteral("99"));
    f.showActive();
    for (QLineEdit* field : {w().RzEdit2, w().RzEdit3}) {
        // A hidden or disabled widget cannot take the focus, so the field and its box are opened
        // whatever the connection state.
        field->parentWidget()->show();
        field->setEnabled(true);
        field->parentWidget()->setEnabled(true);
        for (const Case& c : cases) {
            SCOPED_TRACE(field->objectName().toStdString() + " " + c.what);
            // setText leaves the cursor at the end, position 2: a discarded key keeps it there,
            // while Left takes it to 1.
            field->setText(QStringLiteral("12"));
            field->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), field);
            // Ctrl+X would cut the selected text.
            if (c.key == Qt::Key_X) field->selectAll();
            QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, QString::fromLatin1(c.text));
            QCoreApplication::sendEvent(field, &press);
            EXPECT_EQ(field->text(), QStringLiteral("12"));
            if (c.key != Qt::Key_X) {
                EXPECT_EQ(field->cursorPosition(), c.cursorAfter);
            }
            EXPECT_EQ(QApplication::focusWidget() != field, c.focusMoves);
        }
    }
}

// The initial-data box stands where the edition puts it: when the broadcast
// connect shows it, and again when the source amplifier does not answer.
TEST_P(DevicesWindow, InitialDataBoxStandsWhereTheEditionPutsIt) {
    const QPoint at = GetParam() == Edition::A ? QPoint(208, 448) : QPoint(208, 232);
    // The start-up connection ends first.
    w().Button3->click();
    f.clock.advance(2000);
    w().RzButton8->click();
    // The yes must be set before the next click, which asks its question while it runs.
    f.dialogs.answerYes(true);
    w().Button3->click();
    ASSERT_TRUE(f.shown("RzGroupBox16"));
    EXPECT_EQ(w().RzGroupBox16->pos(), at);
    answering = false;
    // Moved away first, so the second position check cannot pass on the place left over from the
    // first.
    w().RzGroupBox16->move(0, 0);
    w().RzEdit3->setText(QStringLiteral("3"));
    w().Button10->click();
    f.clock.advance(10000);
    ASSERT_TRUE(f.shown("RzGroupBox16"));
    EXPECT_EQ(w().RzGroupBox16->pos(), at);
}

TEST_P(DevicesWindow, BroadcastFoldsTheConnectionBarAndBack) {
    // Taken before folding, since unfolding must restore exactly this rectangle.
    const QRect bar = w().GroupBox2->geometry();
    w().RzButton8->click();
    EXPECT_EQ(w().GroupBox2->width(), 215);
    EXPECT_FALSE(f.shown("GroupBox3"));
    EXPECT_FALSE(f.shown("RzComboBox6"));
    EXPECT_EQ(w().Button3->y(), 31);
    EXPECT_EQ(w().RzButton8->color(), QColor(0, 128, 0));
    w().RzButton8->click();
    EXPECT_EQ(w().GroupBox2->geometry(), bar);
    EXPECT_TRUE(f.shown("GroupBox3"));
    EXPECT_TRUE(f.shown("RzComboBox6"));
    EXPECT_EQ(w().Button3->y(), 55);
    EXPECT_EQ(w().RzButton8->color(), QColor(224, 224, 224));
}

TEST_P(DevicesWindow, VersionBox) {
    w().versionItem->trigger();
    // Stops the test here if there is no message, as the next line indexes the first one.
    ASSERT_EQ(f.dialogs.messages().size(), 1u);
    EXPECT_EQ(f.dialogs.messages()[0], GetParam() == Edition::A
                                           ? "对于版本\n建于2013年12月9号"
                                           : "API的版本6.2.8\n建立在二零一三年十二月十六日");
}

INSTANTIATE_TEST_SUITE_P(Editions, DevicesWindow, testing::Values(Edition::A, Edition::B),
                         [](const testing::TestParamInfo<Edition>& i) {
                             // Names the instances A and B; without this they would be numbered 0
                             // and 1.
                             return std::string(i.param == Edition::A ? "A" : "B");
                         });

}  // namespace
}  // namespace ampdesk::test

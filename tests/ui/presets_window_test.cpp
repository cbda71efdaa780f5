/*
 * Drives the main window's preset and file controls with Qt events and checks both the window and
 * the bytes that reach a fake serial backend. The fixture finishes the start-up and registers one
 * fake device; tests that need a connection then call openLink(). Answers arrive when a test
 * injects them, and time passes when it advances the virtual clock, so a transfer is tested in the
 * order click, inject, advance, check. Recorded writes are cleared just before the action under
 * test, which keeps earlier traffic out of the comparison.
 */
#include <QKeyEvent>
#include <QPushButton>

#include "../protocol/protocol_test_support.h"
#include "block_text.h"
#include "mouse.h"
#include "window_fixture.h"

namespace ampdesk::test {
namespace {

// A click near the left end of w, off any text in the middle.
void clickNearLeft(QWidget* w) {
    const QPoint at(5, w->height() / 2);
    press(w, at);
    release(w, at);
}

// The real window with its link open on a fake port (no amplifier answers
// unless a test injects the answer).
class PresetsWindowTest : public testing::TestWithParam<Edition> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam() can already
    // choose the window's edition here.
    PresetsWindowTest() : f(GetParam()) {
        f.finishStartup();
        // The port in use stays listed, so the port watch keeps the link.
        f.portNames = std::vector<std::string>{"COM3"};
        f.clock.advance(3000);
        f.backend.addDevice("/dev/ttyVA0");
        // The resolver ignores the port number, so whichever port the link is told to open leads
        // to the fake device.
        f.link.setPortResolver([](int) { return std::optional<std::string>("/dev/ttyVA0"); });
    }
    void openLink() {
        f.link.CurrentPort = 3;
        f.link.Open();
        f.link.StartWatcher();
        // A failed ASSERT_ returns from this helper alone; the calling test would still carry on.
        ASSERT_TRUE(f.link.PortOpen());
    }
    QLineEdit* name() { return lineEdit(*f.form, "RzEdit1"); }
    // One hex string per recorded write, so comparing the whole vector also fails on a write too
    // many.
    std::vector<std::string> writtenHex() const {
        std::vector<std::string> out;
        for (const auto& w : f.backend.writes()) out.push_back(toHex(w));
        return out;
    }

    WindowFixture f;
};

TEST_P(PresetsWindowTest, NameFieldTakesNineteenPrintableCharacters) {
    f.showActive();
    QLineEdit* edit = name();
    edit->setFocus();
    typeText(edit, "ab c~");
    EXPECT_EQ(edit->text(), "ab c~");
    for (const QString& ch : {QStringLiteral("中"), QStringLiteral("é"), QStringLiteral("\t")})
        typeKey(edit, Qt::Key_unknown, ch);
    EXPECT_EQ(edit->text(), "ab c~");
    typeKey(edit, Qt::Key_Backspace, "\b");
    EXPECT_EQ(edit->text(), "ab c");
    // Four characters are left in the field, so 15 of these 20 fit and typing stops after the E: 4
    // + 15 = 19.
    typeText(edit, "0123456789ABCDEFGHIJ");
    EXPECT_EQ(edit->text().size(), 19);
    // Enter without a connection neither inserts anything nor sends.
    typeKey(edit, Qt::Key_Return, "\r");
    EXPECT_EQ(edit->text().size(), 19);
    EXPECT_TRUE(f.backend.writes().empty());
}

TEST_P(PresetsWindowTest, TabMovesTheFocusOnAndTypesNothing) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };
    for (const Case& c :
         {Case{Qt::Key_Tab, Qt::NoModifier, "\t"}, Case{Qt::Key_Backtab, Qt::ShiftModifier, ""}}) {
        SCOPED_TRACE(c.key);
        f.showActive();
        QLineEdit* edit = name();
        edit->setText("hall");
        edit->setFocus();
        // Without the focus to begin with, the hasFocus() check after the key would pass for
        // nothing.
        ASSERT_TRUE(edit->hasFocus());
        QKeyEvent down(QEvent::KeyPress, c.key, c.modifiers, c.text);
        QApplication::sendEvent(edit, &down);
        EXPECT_FALSE(edit->hasFocus());
        EXPECT_EQ(edit->text(), "hall");
    }
}

// Shortcuts: Ctrl+Backspace deletes a word and Ctrl+A selects all, as in any
// field; Ctrl+V typing its control character pastes nothing unfiltered.
TEST_P(PresetsWindowTest, NameFieldShortcutsAreTheFieldsOwnButPasteIsFiltered) {
    struct Case {
        int key;
        QString text;
        QString after;
        bool allSelected;
    };
    for (const Case& c :
         {Case{Qt::Key_Backspace, "\x7f", "stage ", false}, Case{Qt::Key_A, "", "stage left", true},
          Case{Qt::Key_V, "\x16", "stage left", false}}) {
        SCOPED_TRACE(c.key);
        f.showActive();
        QLineEdit* edit = name();
        edit->setText("stage left");
        edit->setFocus();
        // With the cursor at the end and nothing selected, Ctrl+Backspace takes the word on its
        // left: "stage left" becomes "stage ".
        edit->end(false);
        QKeyEvent down(QEvent::KeyPress, c.key, Qt::ControlModifier, c.text);
        QApplication::sendEvent(edit, &down);
        EXPECT_EQ(edit->text(), c.after);
        // The text is non-empty in each case, so an empty selection can't be mistaken for a full
        // one.
        EXPECT_EQ(edit->selectedText() == edit->text(), c.allSelected);
    }
}

TEST_P(PresetsWindowTest, FirstClickSelectsTheWholeName) {
    f.showActive();
    QLineEdit* edit = name();
    edit->setText("hello");
    clickNearLeft(edit);
    EXPECT_EQ(edit->selectedText(), "hello");
    // The second click has to act as an ordinary one and drop the selection, or the user could not
    // place the cursor inside the name.
    clickNearLeft(edit);
    EXPECT_EQ(edit->selectedText(), "");
}

TEST_P(PresetsWindowTest, SaveListShowsTheNameOfItsGroup) {
    // The explicit length 6 keeps the zero and the x behind it; with 14 more zeros the name is 20
    // bytes. The field must stop at the first zero and leave out the x.
    f.form->engine().setPresetName(2, std::string("Hall\0x", 6) + std::string(14, '\0'));
    comboBox(*f.form, "RzComboBox11")->setCurrentIndex(2);
    EXPECT_EQ(name()->text(), "Hall");
}

TEST_P(PresetsWindowTest, EnterSavesTheNameIntoTheChosenGroup) {
    openLink();
    f.showActive();
    QComboBox* load = comboBox(*f.form, "RzComboBox10");
    // The load list stands on 3 while the save goes to 1, so the last checks can tell that entry 1
    // is renamed without moving the load list's selection.
    load->setCurrentIndex(3);
    comboBox(*f.form, "RzComboBox11")->setCurrentIndex(1);
    QLineEdit* edit = name();
    edit->setFocus();
    edit->clear();
    // The leading space is dropped on saving: the name starts with 616263, which is abc, in the
    // expected bytes.
    typeText(edit, " abc");
    f.backend.clearWrites();
    typeKey(edit, Qt::Key_Return, "\r");
    ASSERT_FALSE(f.backend.writes().empty());
    EXPECT_EQ(writtenHex().front(),
              "A5A5A500A102270000146162630000000000000000000000000000000000F0AA");
    EXPECT_EQ(edit->text(), "abc");
    EXPECT_EQ(load->itemText(1), "Usr1:abc");
    EXPECT_EQ(load->currentIndex(), 3);
}

TEST_P(PresetsWindowTest, LoadButtonAsksForTheChosenGroupAndLocksThePanels) {
    openLink();
    comboBox(*f.form, "RzComboBox10")->setCurrentIndex(7);
    f.backend.clearWrites();
    f.find<QPushButton>("RzButton9")->click();
    EXPECT_EQ(writtenHex(), std::vector<std::string>{"A5A5A500A2082800000082AA"});
    EXPECT_TRUE(f.shown("RzGroupBox1"));
    // The window layout test finds this box at 208, 504 after creation, so the click must move it
    // as well as show it.
    EXPECT_EQ(f.find("RzGroupBox1")->pos(), QPoint(208, 232));
    EXPECT_FALSE(f.find("GroupBox3")->isEnabled());
    // The answer frees the window again.
    f.backend.inject(*fromHex(blockTextOf(f.form->state())));
    f.clock.advance(100);
    EXPECT_FALSE(f.shown("RzGroupBox1"));
    EXPECT_TRUE(f.find("GroupBox3")->isEnabled());
}

TEST_P(PresetsWindowTest, FileButtonsSaveAndLoadASingleGroup) {
    openLink();
    f.dialogs.answerSave("/pc/one");
    f.backend.clearWrites();
    f.find<QPushButton>("Button6")->click();
    EXPECT_EQ(writtenHex(), std::vector<std::string>{"A5A5A500A200280000008AAA"});
    const std::string block = blockTextOf(f.form->state());
    f.backend.inject(*fromHex(block));
    f.clock.advance(200);
    ASSERT_EQ(f.files.file("/pc/one"), block + "\r\n");

    f.dialogs.answerOpen("/pc/one");
    f.backend.clearWrites();
    f.find<QPushButton>("Button7")->click();
    // Asserted before the checks below because they index the second write.
    ASSERT_EQ(f.backend.writes().size(), 2u);
    EXPECT_EQ(writtenHex().front(), "A5A5A500A10028000140");
    EXPECT_EQ(f.backend.writes()[1].size(), 322u);
}

TEST_P(PresetsWindowTest, EightGroupButtonsReachTheirTransfers) {
    openLink();
    f.backend.clearWrites();
    f.find<QPushButton>("Button4")->click();
    f.clock.advance(700);
    EXPECT_EQ(writtenHex(), std::vector<std::string>{"A5A5A500A201290000008AAA"});
    // No answer was injected, so the wait runs out and the user gets one message.
    f.clock.advance(16000);
    EXPECT_EQ(f.dialogs.messages(), std::vector<std::string>{"overtime，再试一次。"});

    f.files.setFile("/pc/eight", "not ours\r\n");
    f.dialogs.answerOpen("/pc/eight");
    f.dialogs.clear();
    f.find<QPushButton>("Button5")->click();
    // The wording is left open; what counts is that a file with foreign text leads to one message.
    EXPECT_EQ(f.dialogs.messages().size(), 1u);
}

// The expectations above don't branch on the edition, so a list index used there must exist in
// both. Edition A's save list has just 4 entries, which limits RzComboBox11 to 0 through 3.
INSTANTIATE_TEST_SUITE_P(Editions, PresetsWindowTest, testing::Values(Edition::A, Edition::B),
                         editionName);

}  // namespace
}  // namespace ampdesk::test

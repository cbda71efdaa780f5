#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "color_button.h"
#include "window_fixture.h"

namespace ampdesk::test {
namespace {

// The window's number fields driven by real focus and key events: what
// reaches the fields' protocol as Enter, Exit and KeyPress.
class FieldEvents : public ::testing::TestWithParam<Edition> {
protected:
    void SetUp() override {
        f.finishStartup();
        f.closeSearchResult();
        f.showActive();
        w.core().fields().setCommitter(
            FieldColumn::BandFrequency, [this](const NumberFieldSpec& field, double value) {
                commits.push_back(std::string(field.name) + " " +
                                  std::to_string(static_cast<int>(value)));
            });
        // Edition B's band table is in the EQ frame of an open section.
        if (GetParam() == Edition::B) w.core().panels().openEqFrame(0);
        freq = lineEdit(w, "RzEdit95");
        other = lineEdit(w, "RzEdit96");
        focus(freq);
    }
    void focus(QWidget* widget) {
        widget->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    void retype(const QString& text) {
        freq->selectAll();
        QTest::keyClick(freq, Qt::Key_Backspace);
        QTest::keyClicks(freq, text);
    }

    WindowFixture f{GetParam()};
    TForm1& w = *f.form;
    QLineEdit* freq = nullptr;
    QLineEdit* other = nullptr;
    std::vector<std::string> commits;
};

TEST_P(FieldEvents, KeysAreFilteredAndEnterCommitsOnce) {
    retype("5a0-");
    EXPECT_EQ(freq->text(), QStringLiteral("50"));
    QTest::keyClick(freq, Qt::Key_Return);
    EXPECT_EQ(commits, std::vector<std::string>{"RzEdit95 50"});
    EXPECT_EQ(w.editing().SavedEditText, "50");
    focus(other);  // unchanged since Enter: nothing more
    EXPECT_EQ(commits.size(), 1u);
}

TEST_P(FieldEvents, LeavingCommitsByTabOrByAClickElsewhere) {
    retype("70");
    QTest::keyClick(freq, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_FALSE(freq->hasFocus());
    EXPECT_EQ(commits, std::vector<std::string>{"RzEdit95 70"});

    focus(freq);
    retype("80");
    QTest::mouseClick(other, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(commits, (std::vector<std::string>{"RzEdit95 70", "RzEdit95 80"}));
}

TEST_P(FieldEvents, AButtonClickedWhileTypingCommitsTheFieldFirst) {
    retype("90");
    // Edition B: another output's EQ; edition A: the bass compensation.
    QPushButton* button =
        GetParam() == Edition::B ? static_cast<QPushButton*>(w.RzButton47) : w.RzButton98;
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(commits, std::vector<std::string>{"RzEdit95 90"});
}

TEST_P(FieldEvents, AnotherWindowOrAPopupTakingTheFocusIsNoExit) {
    const std::string saved = w.editing().SavedEditText;
    retype("12");
    // A message box opened by a timer takes the focus to its own window.
    QWidget box;
    box.show();
    QApplication::setActiveWindow(&box);
    QApplication::processEvents();
    EXPECT_TRUE(commits.empty());
    EXPECT_EQ(freq->text(), QStringLiteral("12"));
    // Back in the window: the field goes on being edited, nothing saved anew.
    box.hide();
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();
    EXPECT_EQ(w.editing().SavedEditText, saved);
    EXPECT_EQ(w.editing().EditGuard, 0);
    // The field's context menu.
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(freq, &popup);
    EXPECT_TRUE(commits.empty());
    // Leaving for real commits the half-typed text.
    focus(other);
    EXPECT_EQ(commits, std::vector<std::string>{"RzEdit95 12"});
}

INSTANTIATE_TEST_SUITE_P(BothEditions, FieldEvents, ::testing::Values(Edition::A, Edition::B),
                         [](const auto& info) { return info.param == Edition::A ? "A" : "B"; });

}  // namespace
}  // namespace ampdesk::test

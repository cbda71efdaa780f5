/*
 * Pins down how the main window of each edition looks: positions, sizes, captions, colours,
 * pictures, and which controls exist or are visible. Each test builds its own window through
 * WindowFixture, reads the controls through the form's members or by object name, and compares
 * them with literal values. A new window is still in its start-up state; tests that need the
 * groups and menus revealed call finishStartup() first, and those that need real layout or focus
 * show the window. Most of the differences between the editions are written out as separate
 * expectations, so a change meant for one edition shows up here if it leaks into the other.
 */
#include <QAction>
#include <QComboBox>
#include <QEnterEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QToolButton>

#include "color_button.h"
#include "picture_box.h"
#include "spin_buttons.h"
#include "tform4.h"
#include "window_fixture.h"

namespace ampdesk::test {
namespace {

// One line of the group tables below. Both flags describe the widget's own hidden state and not
// whether the user could see it, so a group inside a hidden parent can still be listed as true.
struct GroupCase {
    const char* name;
    QRect rect;        // in the parent's client coordinates
    bool atCreation;   // not hidden right after the window is created
    bool afterReveal;  // not hidden once the start-up is over
};

// Checks one edition's table in two passes over the same window: geometry and hidden state right
// after construction, then the hidden state again once the start-up is over. It uses isHidden()
// and not isVisible(), because the window itself is never shown here and isVisible() would be
// false for all its children. The row's name is added to the failure text, since the checks all
// share the same source lines.
void checkGroups(Edition edition, const std::vector<GroupCase>& cases) {
    WindowFixture f(edition);
    for (const GroupCase& c : cases) {
        QWidget* w = f.find(c.name);
        // find() has already reported the missing name; stopping here keeps the next line from
        // using a null pointer. The ASSERT_ returns from checkGroups, so the remaining rows are
        // not checked.
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), c.rect) << c.name;
        EXPECT_EQ(!w->isHidden(), c.atCreation) << c.name << " at creation";
    }
    // Geometry is compared before this point and not again afterwards, so a group that moves
    // during the start-up would not be noticed by the second pass.
    f.finishStartup();
    for (const GroupCase& c : cases)
        EXPECT_EQ(!f.find(c.name)->isHidden(), c.afterReveal) << c.name << " after reveal";
}

// In edition A the main groups are stacked down the left side at x 7, and RzGroupBox2 and
// RzGroupBox12 share one rectangle. They must therefore not be revealed together: after the
// start-up RzGroupBox2 is up and RzGroupBox12 still hidden. GroupBox1 stays hidden too, unlike in
// edition B.
TEST(WindowLayout, EditionAGroupsAtCreationAndAfterStartup) {
    checkGroups(Edition::A, {
                                {"GroupBox2", {7, 2, 594, 95}, false, true},
                                {"GroupBox3", {7, 98, 594, 82}, false, true},
                                {"GroupBox1", {7, 186, 600, 132}, false, false},
                                {"RzGroupBox8", {7, 184, 727, 257}, false, true},
                                // The start-up search's result takes the
                                // editors' place until it is closed.
                                {"RzGroupBox12", {7, 448, 727, 262}, false, false},
                                {"RzGroupBox2", {7, 448, 727, 262}, false, true},
                                {"RzGroupBox3", {176, 232, 380, 96}, true, false},
                                {"RzGroupBox1", {208, 504, 320, 64}, false, false},
                                {"RzGroupBox16", {208, 448, 330, 120}, false, false},
                                {"RzGroupBox5", {0, 0, 167, 254}, false, false},
                                {"RzGroupBox6", {0, 0, 168, 223}, false, false},
                                {"RzGroupBox7", {0, 0, 176, 120}, false, false},
                                {"Image5", {3, 3, 720, 249}, true, true},
                            });
}

// Edition B puts GroupBox3 to the right of the others and reveals GroupBox1. RzGroupBox2 and
// RzGroupBox8 start at the same point, 7, 232, and the first is revealed while the second stays
// hidden. RzGroupBox12 is listed as not hidden although its parent RzGroupBox8 is, because the
// flag is its own. Its rectangle counts from that parent: it ends at 3 + 185 = 188, and Image5
// begins at 191.
TEST(WindowLayout, EditionBGroupsAtCreationAndAfterStartup) {
    checkGroups(Edition::B, {
                                {"GroupBox2", {7, 2, 600, 95}, false, true},
                                {"GroupBox3", {611, 2, 122, 228}, false, true},
                                {"GroupBox1", {7, 98, 600, 132}, false, true},
                                {"RzGroupBox8", {7, 232, 727, 445}, false, false},
                                {"RzGroupBox12", {3, 3, 720, 185}, true, true},
                                {"RzGroupBox2", {7, 232, 727, 200}, false, true},
                                {"RzGroupBox3", {176, 232, 380, 96}, true, false},
                                {"RzGroupBox1", {208, 504, 320, 64}, false, false},
                                {"RzGroupBox16", {208, 232, 330, 120}, false, false},
                                {"RzGroupBox13", {7, 232, 210, 60}, false, false},
                                {"RzGroupBox5", {0, 0, 167, 254}, false, false},
                                {"RzGroupBox6", {0, 0, 168, 223}, false, false},
                                {"RzGroupBox7", {0, 0, 176, 120}, false, false},
                                {"Image5", {3, 191, 720, 249}, true, true},
                            });
}

// The same member has a different parent in each edition, so its coordinates can't be carried over
// from one to the other. RzGroupBox13 is a null pointer in edition A, and code shared by both
// editions must check it before use.
TEST(WindowLayout, EditionBEditorsAreaSitsInTheEqFrame) {
    WindowFixture f(Edition::B);
    EXPECT_EQ(f.form->RzGroupBox12->parentWidget(), f.form->RzGroupBox8);
    WindowFixture a(Edition::A);
    EXPECT_EQ(a.form->RzGroupBox12->parentWidget(), a.form->centralWidget());
    EXPECT_EQ(a.form->RzGroupBox13, nullptr);
}

// The width of 750 is common to both editions, while the height and the wording for "not
// connected" differ. The connect button Button3 shows the same text as the status bar at the
// start, so both are compared with one value.
TEST(WindowLayout, WindowSizeAndStatusBarPerEdition) {
    for (auto [edition, height, status] :
         {std::tuple{Edition::A, 787, "断开"}, std::tuple{Edition::B, 753, "未连接"}}) {
        WindowFixture f(edition);
        EXPECT_EQ(f.form->size(), QSize(750, height));
        EXPECT_EQ(f.form->statusText(), QString::fromUtf8(status));
        EXPECT_EQ(f.form->statusPanel0->width(), 200);
        EXPECT_EQ(f.form->Button3->text(), QString::fromUtf8(status));
        // The menu bar, client area and status bar make up the whole window.
        f.showActive();
        // The window has to be shown first, because a QMainWindow gives its bars and central
        // widget their final heights when it is laid out. Any height lost or added by one of the
        // three parts breaks the sum, for example 787 in edition A.
        EXPECT_EQ(f.form->menuBar()->height() + f.form->centralWidget()->height() +
                      f.form->StatusBar1->height(),
                  height);
    }
}

// A menu's title in the menu bar follows its menuAction(), so that is the visibility tested here,
// not the popup's own. The file and help menus must stay away until the start-up has finished,
// which is why the first two checks come before the clock is advanced.
TEST(WindowLayout, MenusHiddenUntilStartupEnds) {
    for (Edition edition : {Edition::A, Edition::B}) {
        WindowFixture f(edition);
        TForm1& w = *f.form;
        EXPECT_FALSE(w.N112->menuAction()->isVisible());
        EXPECT_FALSE(w.N6->menuAction()->isVisible());
        f.finishStartup();
        EXPECT_TRUE(w.N112->menuAction()->isVisible());
        EXPECT_TRUE(w.N6->menuAction()->isVisible());
        // These menus exist as objects but stay out of the menu bar even after the start-up. The
        // name goes into the message because the loop shares one check.
        for (QMenu* never : {w.N1, w.deviceConnectMenu, w.saveRecallMenu, w.searchDevicesMenu})
            EXPECT_FALSE(never->menuAction()->isVisible()) << never->objectName().toStdString();
        EXPECT_EQ(w.N112->title(), QStringLiteral("文件"));
        EXPECT_EQ(w.exitItem->text(), QStringLiteral("退出"));
        EXPECT_EQ(w.N6->title(), QStringLiteral("帮助"));
        EXPECT_EQ(w.versionItem->text(), QStringLiteral("版本"));
        // Edition A carries the bridge item but never shows it.
        EXPECT_EQ(w.BTL1->isVisible(), edition == Edition::B);
        EXPECT_EQ(w.BTL1->text(),
                  edition == Edition::A ? QStringLiteral("关于BTL") : QStringLiteral("关于桥接"));
    }
}

// The clock is not advanced, so this is the state in which the start-up search begins: its box is
// up and its progress bar empty.
TEST(WindowLayout, StartupSearchBoxAtZeroPercent) {
    WindowFixture f(Edition::B);
    EXPECT_EQ(f.form->RzProgressBar2->value(), 0);
    EXPECT_TRUE(f.shown("RzGroupBox3"));
}

// Each of the three strip rows carries the same six buttons in the same order, and the master row
// is checked after them by member name. Captions are compared as exact bytes, and the leading and
// trailing spaces belong to them: RzLabel24 ends in three spaces, its neighbours in one.
TEST(WindowLayout, EditionBStripRowsAndButtons) {
    WindowFixture f(Edition::B);
    TForm1& w = *f.form;
    struct Row {
        const char* name;
        const char* text;
        int top;
        std::array<const char*, 6> buttons;
    };
    // The rows lie 32 pixels apart, at 41, 73 and 105. The button names are listed in the order
    // they stand from left to right, so index k means the same function in each row; the numbers
    // in the names do not follow that order.
    const Row rows[] = {
        {"RzLabel1",
         " 1/路 ",
         41,
         {"RzButton46", "RzButton45", "RzButton41", "RzButton43", "RzButton44", "RzButton1"}},
        {"RzLabel24",
         " 2/路   ",
         73,
         {"RzButton52", "RzButton51", "RzButton47", "RzButton49", "RzButton50", "RzButton2"}},
        {"RzLabel25",
         " 3/路 ",
         105,
         {"RzButton58", "RzButton57", "RzButton53", "RzButton55", "RzButton56", "RzButton3"}},
    };
    const char* captions[6] = {"静音", "增益", "EQ/高低通", "限幅", "延迟", "+"};
    for (const Row& r : rows) {
        auto* label = f.find<QLabel>(r.name);
        EXPECT_EQ(label->text(), QString::fromUtf8(r.text));
        // Reset for each row. Starting at -1 lets the first button stand at x 0 and still count as
        // further right.
        int left = -1;
        for (int k = 0; k < 6; ++k) {
            auto* b = f.find<ColorButton>(r.buttons[k]);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->parentWidget(), w.GroupBox1);
            EXPECT_GT(b->x(), left) << "left to right";
            left = b->x();
            // The button's top must fall inside its own row's band, for example from 73 to 104 in
            // the second row, so a button placed in the wrong row fails here.
            EXPECT_GE(b->y(), r.top);
            EXPECT_LT(b->y(), r.top + 32);
            EXPECT_EQ(b->color(), QColor(224, 224, 224));
            EXPECT_EQ(b->hotTrackColor(), QColor(255, 255, 128));
            // The third button of the second row is written with a backslash where the other two
            // rows have a slash. Both spellings are expected, so the captions can't be generated
            // from one list without this exception.
            const char* caption = (r.top == 73 && k == 2) ? "EQ\\高低通" : captions[k];
            EXPECT_EQ(b->text(), QString::fromUtf8(caption)) << r.buttons[k];
        }
    }
    EXPECT_EQ(w.RzLabel13->text(), QStringLiteral(" 主控 "));
    EXPECT_EQ(w.RzButton4->text(), QStringLiteral("主控EQ"));
    EXPECT_EQ(w.RzButton5->text(), QStringLiteral("主控延迟"));
    EXPECT_EQ(w.RzButton6->text(), QStringLiteral("+"));
    EXPECT_EQ(w.Label1->text(), QStringLiteral("静音"));
    EXPECT_EQ(w.TrackBar1->orientation(), Qt::Horizontal);
    // The horizontal bar of edition B starts at its lower end, 0, where Label1 reads as muted.
    // Edition A reads as muted at 301, the other end of the range, so a slider value can't be
    // passed between the editions without being turned round.
    EXPECT_EQ(w.TrackBar1->maximum(), 301);
    EXPECT_EQ(w.TrackBar1->value(), 0);
    EXPECT_EQ(w.RzButton11->text(), QStringLiteral("温度设定"));
    EXPECT_EQ(w.RzButton7->text(), QStringLiteral("桥接"));
    EXPECT_EQ(w.RzButton7->toolTip(), QStringLiteral("可在帮助里查看成BTL图例"));
    EXPECT_EQ(w.RzButton98->text(), QStringLiteral("补偿"));
    EXPECT_EQ(w.RzButton98->parentWidget(), w.GroupBox1);
    for (const char* arrow : {"Image38", "Image1", "Image4"})
        EXPECT_EQ(f.find<QWidget>(arrow)->size(), QSize(30, 28)) << arrow;
    // isVisibleTo() asks whether the picture would show if GroupBox1 did. It gives an answer
    // although the window has never been shown.
    EXPECT_TRUE(f.find<QWidget>("Image7")->isVisibleTo(w.GroupBox1));
}

// Edition A shares the member names with edition B but gives many of them other captions, and
// places the master controls in boxes of its own such as signalBox and delayBox. isAncestorOf()
// accepts any depth of nesting, so extra containers inside those boxes don't break the test, while
// moving a control to another box does.
TEST(WindowLayout, EditionAKeepsMasterControlsInTheEditorsArea) {
    WindowFixture f(Edition::A);
    TForm1& w = *f.form;
    EXPECT_EQ(w.RzLabel13->text(), QStringLiteral(" 主控"));
    EXPECT_EQ(w.RzLabel1->text(), QStringLiteral(" 高音"));
    EXPECT_EQ(w.RzLabel24->text(), QStringLiteral(" 中音"));
    EXPECT_EQ(w.RzLabel25->text(), QStringLiteral(" 低音"));
    EXPECT_EQ(w.RzButton46->text(), QStringLiteral("哑"));
    EXPECT_EQ(w.RzButton47->text(), QStringLiteral("EQ/HPF/LPF"));
    EXPECT_EQ(w.RzButton4->text(), QStringLiteral("主控 EQ"));
    EXPECT_EQ(w.RzButton7->text(), QStringLiteral("线下模式"));
    EXPECT_EQ(w.RzButton98->text(), QStringLiteral("低音补偿"));
    EXPECT_TRUE(w.bandTableBox->isAncestorOf(w.RzButton98));
    EXPECT_EQ(w.bandTableBox->title(), QStringLiteral("参数均衡"));
    EXPECT_TRUE(w.signalBox->isAncestorOf(w.RzButton6));
    EXPECT_TRUE(w.signalBox->isAncestorOf(w.TrackBar1));
    EXPECT_EQ(w.RzButton6->text(), QStringLiteral("Pol(+)"));
    EXPECT_EQ(w.TrackBar1->orientation(), Qt::Vertical);
    EXPECT_EQ(w.TrackBar1->value(), 301);
    // This caption uses the traditional form of the first character, while edition B's Label1 uses
    // the simplified one. The comparison is exact, so the two strings are not interchangeable.
    EXPECT_EQ(w.Label1->text(), QStringLiteral("靜音"));
    EXPECT_TRUE(w.delayBox->isAncestorOf(w.RzEdit18));
    EXPECT_TRUE(w.delayBox->isAncestorOf(w.ScrollBar1));
    EXPECT_EQ(w.delayBox->title(), QStringLiteral("延迟"));
    EXPECT_EQ(w.RzGroupBox35->title(), QStringLiteral("高通 / 低通"));
    EXPECT_EQ(w.signalBox->title(), QStringLiteral("信号"));
    EXPECT_EQ(w.temperatureBox->title(), QStringLiteral("温度"));
    // The list exists in edition A as well but is kept hidden inside the box. Asking relative to
    // temperatureBox leaves out the state of the box and the window.
    EXPECT_FALSE(w.RzComboBox9->isVisibleTo(w.temperatureBox));
    // In edition A this is the button that closes the start-up search's result, which is why it
    // must sit inside RzGroupBox2. In edition B the same member opens with a temperature caption,
    // and the fixture's closeSearchResult() clicks SpeedButton1 there.
    EXPECT_EQ(w.RzButton11->text(), QStringLiteral("关闭"));
    EXPECT_TRUE(w.RzGroupBox2->isAncestorOf(w.RzButton11));
}

// Samples one control of several kinds from the band table, not all of them. The helpers look the
// controls up by object name and record a failure when one is missing. The last check makes sure
// that the spin colour belongs to edition A and has not become the default for both.
TEST(WindowLayout, EditionAFontsAndSpinColour) {
    WindowFixture f(Edition::A);
    TForm1& w = *f.form;
    EXPECT_EQ(lineEdit(w, "RzEdit94")->font().family(), QStringLiteral("Arial"));
    // The mask drops the vertical flags, so the check does not depend on how the text is aligned
    // from top to bottom.
    EXPECT_EQ(lineEdit(w, "RzEdit94")->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    EXPECT_EQ(w.RzButton97->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(label(w, "RzLabel93")->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(comboBox(w, "RzComboBox66")->font().pointSize(), 8);
    EXPECT_EQ(spinButtons(w, "RzSpinButtons82")->color(), QColor(200, 224, 251));
    EXPECT_EQ(w.SpinButton1->color(), QColor(200, 224, 251));
    WindowFixture b(Edition::B);
    EXPECT_NE(spinButtons(*b.form, "RzSpinButtons82")->color(), QColor(200, 224, 251));
}

// The six bands use the same column positions, and only the top changes from row to row. All
// positions count from RzGroupBox12, which is also checked as the parent; with another parent the
// same numbers would mean another place on the screen.
TEST(WindowLayout, EditionBBandTableAtItsFixedPositions) {
    WindowFixture f(Edition::B);
    TForm1& w = *f.form;
    // The tops are 23 pixels apart: 20, 43, 66 and so on up to 20 + 5 * 23 = 135.
    const int rows[6] = {20, 43, 66, 89, 112, 135};
    for (int r = 0; r < 6; ++r) {
        const BandRow& row = w.bandRows[r];
        EXPECT_EQ(row.freq->pos(), QPoint(76, rows[r]));
        EXPECT_EQ(row.q->pos(), QPoint(160, rows[r]));
        EXPECT_EQ(row.gain->pos(), QPoint(244, rows[r]));
        EXPECT_EQ(row.type->pos(), QPoint(328, rows[r]));
        EXPECT_EQ(row.freqSpin->pos(), QPoint(136, rows[r]));
        EXPECT_EQ(row.qSpin->pos(), QPoint(218, rows[r]));
        EXPECT_EQ(row.gainSpin->pos(), QPoint(306, rows[r]));
        // Edition B's rows have no bypass control. Code that walks bandRows for both editions must
        // test this pointer before using it.
        EXPECT_EQ(row.bypass, nullptr);
        EXPECT_EQ(row.freq->parentWidget(), w.RzGroupBox12);
    }
    EXPECT_EQ(w.RzButton97->text(), QStringLiteral("0 dB"));
}

// Band r is matched across the two arrays by index, so the names and colours must stay in the same
// order. The object names jump from RzLabel94 to RzLabel100, so they can't be built by counting
// up.
TEST(WindowLayout, BandLabelsCarryTheBandColours) {
    const QColor colours[6] = {{255, 252, 0}, {255, 0, 0},   {0, 252, 255},
                               {0, 252, 0},   {255, 0, 255}, {0, 0, 255}};
    const char* names[6] = {"RzLabel93",  "RzLabel94",  "RzLabel100",
                            "RzLabel101", "RzLabel102", "RzLabel103"};
    for (Edition edition : {Edition::A, Edition::B}) {
        WindowFixture f(edition);
        for (int r = 0; r < 6; ++r) {
            auto* l = f.find<QLabel>(names[r]);
            // The index counts from 0 and the captions from 1, with a space on both sides: index 0
            // gives " 1 ".
            EXPECT_EQ(l->text(), QStringLiteral(" %1 ").arg(r + 1));
            // The Window colour of the palette is painted behind the label only when the
            // background is filled automatically, so the colour check below needs this one to mean
            // anything.
            EXPECT_TRUE(l->autoFillBackground());
            EXPECT_EQ(l->palette().color(QPalette::Window), colours[r]) << names[r];
        }
    }
}

// The form owns this second window and offers it through form4(). Apart from its title it is the
// same in both editions, and the picture it shows must equal the bridge diagram in the main
// window's picture set.
TEST(WindowLayout, BridgePictureWindow) {
    for (auto [edition, caption] :
         {std::pair{Edition::A, "BTL模式"}, std::pair{Edition::B, "BTL Mode"}}) {
        WindowFixture f(edition);
        TForm4* form4 = f.form->form4();
        ASSERT_NE(form4, nullptr);
        EXPECT_EQ(form4->windowTitle(), QString::fromUtf8(caption));
        EXPECT_EQ(form4->size(), QSize(722, 158));
        // Equal minimum and maximum sizes are what keep the user from resizing the window; the
        // size check above gives the value itself.
        EXPECT_EQ(form4->minimumSize(), form4->maximumSize());
        EXPECT_EQ(form4->bridgePicture->size(), QSize(713, 157));
        EXPECT_EQ(form4->bridgePicture->canvas(), f.form->pictures().bridgeDiagram);
        EXPECT_TRUE(form4->isModal());
    }
}

// Compares the sizes of the window's picture set and then looks at two pictures as they first
// appear on the form. Image2 has to be exactly as large as the fader background, 163 by 250, so
// that a position in the picture is the same position in the control.
TEST(WindowLayout, DrawnPicturesHaveTheirSizes) {
    WindowFixture f(Edition::B);
    const WindowPictures& p = f.form->pictures();
    EXPECT_EQ(p.faderBackground.size(), QSize(163, 250));
    EXPECT_EQ(p.knob.size(), QSize(12, 13));
    EXPECT_EQ(p.knobPressed.size(), QSize(12, 13));
    // Both knob pictures have one size, so one can replace the other on the fader; they must still
    // differ, or a press would show no change.
    EXPECT_NE(p.knob, p.knobPressed);
    EXPECT_EQ(p.iconDisconnected.size(), QSize(25, 25));
    EXPECT_EQ(p.iconConnected.size(), QSize(25, 25));
    EXPECT_EQ(p.rowArrow.size(), QSize(30, 28));
    EXPECT_EQ(p.bridgeArrow.size(), QSize(28, 30));
    EXPECT_EQ(p.delayBackground.size(), QSize(164, 219));
    EXPECT_EQ(p.bridgeDiagram.size(), QSize(713, 157));
    EXPECT_EQ(f.form->Image2->size(), QSize(163, 250));
    // The fader starts with the knob at rest at 73, 56.
    EXPECT_EQ(f.form->Image2->canvas().copy(73, 56, 12, 13), p.knob);
    // The connection icon starts red.
    const QColor centre = f.form->Image15->canvas().pixelColor(5, 12);
    // The limits leave room for shading: a pixel counts as red when red is above 150 and green
    // below 80.
    EXPECT_GT(centre.red(), 150);
    EXPECT_LT(centre.green(), 80);
}

// Both editions are built side by side, so their wordings stand next to each other. The button
// captions differ only in spaces around the number, which an exact comparison does notice.
TEST(WindowLayout, ConnectionBarAndFileBoxTexts) {
    WindowFixture a(Edition::A);
    EXPECT_EQ(a.form->Button6->text(), QStringLiteral("保存一组到电脑"));
    EXPECT_EQ(a.form->Button4->text(), QStringLiteral("保存8组到电脑"));
    EXPECT_EQ(a.form->RzComboBox10->count(), 8);
    EXPECT_EQ(a.form->RzComboBox10->itemText(0), QStringLiteral("用户0:"));
    // Edition A can save to 4 groups but offers 8 for loading, while edition B has 8 in both
    // lists. Code that uses one index for both lists must stay within the shorter one.
    EXPECT_EQ(a.form->RzComboBox11->count(), 4);
    EXPECT_EQ(a.form->RzComboBox6->count(), 255);
    // The 255 entries start at 1 and not at 0, so the list index is one less than the number shown
    // for this first entry.
    EXPECT_EQ(a.form->RzComboBox6->currentText(), QStringLiteral("1"));
    // The same limit of 19 is tried out by typing in the presets test.
    EXPECT_EQ(a.form->RzEdit1->maxLength(), 19);
    WindowFixture b(Edition::B);
    EXPECT_EQ(b.form->Button6->text(), QStringLiteral("保存 1 组到电脑"));
    EXPECT_EQ(b.form->Button4->text(), QStringLiteral("保存 8 组到电脑"));
    EXPECT_EQ(b.form->RzComboBox11->count(), 8);
    EXPECT_EQ(b.form->RzComboBox11->itemText(7), QStringLiteral("预设7:"));
    EXPECT_EQ(b.form->RzComboBox10->itemText(0), QStringLiteral("自设0:"));
    EXPECT_TRUE(b.form->GroupBox3->isAncestorOf(b.form->RzLabel29));
    EXPECT_TRUE(b.form->GroupBox3->isAncestorOf(b.form->RzLabel32));
    // B's file buttons in one column, in this order.
    int top = -1;
    // The buttons are listed from top to bottom as expected on the screen. The comparison is
    // strict, so two buttons at the same height also fail.
    for (QPushButton* button : {b.form->Button8, b.form->Button9, b.form->Button6, b.form->Button7,
                                b.form->Button4, b.form->Button5}) {
        EXPECT_GT(button->y(), top);
        top = button->y();
    }
    EXPECT_EQ(b.form->exchangeLabel->text(), QStringLiteral("请稍候，正在做数据交换."));
    EXPECT_EQ(a.form->exchangeLabel->text(), QStringLiteral("请稍候，做数据交换。"));
}

}  // namespace
}  // namespace ampdesk::test

namespace ampdesk::test {
namespace {

// Every control the rest of the program refers to by name is there, under
// that object name, in both editions (or in the one edition that has it).
TEST(WindowLayout, EveryNamedControlExists) {
    // Names expected exactly once in each edition. A control that is added, renamed or dropped in
    // one edition has to be moved between this list and the two below.
    const char* both[] = {"GroupBox1",
                          "GroupBox2",
                          "GroupBox3",
                          "RzGroupBox1",
                          "RzGroupBox2",
                          "RzGroupBox3",
                          "RzGroupBox4",
                          "RzGroupBox5",
                          "RzGroupBox6",
                          "RzGroupBox7",
                          "RzGroupBox8",
                          "RzGroupBox10",
                          "RzGroupBox12",
                          "RzGroupBox15",
                          "RzGroupBox16",
                          "RzGroupBox35",
                          "Button1",
                          "Button2",
                          "Button3",
                          "Button4",
                          "Button5",
                          "Button6",
                          "Button7",
                          "Button8",
                          "Button9",
                          "Button10",
                          "Button11",
                          "RzButton1",
                          "RzButton2",
                          "RzButton3",
                          "RzButton4",
                          "RzButton5",
                          "RzButton6",
                          "RzButton7",
                          "RzButton8",
                          "RzButton9",
                          "RzButton10",
                          "RzButton11",
                          "RzButton41",
                          "RzButton43",
                          "RzButton44",
                          "RzButton45",
                          "RzButton46",
                          "RzButton47",
                          "RzButton49",
                          "RzButton50",
                          "RzButton51",
                          "RzButton52",
                          "RzButton53",
                          "RzButton55",
                          "RzButton56",
                          "RzButton57",
                          "RzButton58",
                          "RzButton97",
                          "RzButton98",
                          "RzComboBox1",
                          "RzComboBox2",
                          "RzComboBox3",
                          "RzComboBox4",
                          "RzComboBox5",
                          "RzComboBox6",
                          "RzComboBox7",
                          "RzComboBox8",
                          "RzComboBox9",
                          "RzComboBox10",
                          "RzComboBox11",
                          "RzComboBox66",
                          "RzComboBox67",
                          "RzComboBox69",
                          "RzComboBox71",
                          "RzComboBox72",
                          "RzComboBox73",
                          "RzComboBox74",
                          "RzComboBox75",
                          "RzEdit1",
                          "RzEdit2",
                          "RzEdit3",
                          "RzEdit17",
                          "RzEdit18",
                          "RzEdit94",
                          "RzEdit95",
                          "RzEdit96",
                          "RzEdit97",
                          "RzEdit98",
                          "RzEdit99",
                          "RzEdit102",
                          "RzEdit103",
                          "RzEdit104",
                          "RzEdit105",
                          "RzEdit106",
                          "RzEdit107",
                          "RzEdit108",
                          "RzEdit109",
                          "RzEdit110",
                          "RzEdit111",
                          "RzEdit112",
                          "RzEdit113",
                          "RzEdit205",
                          "RzEdit206",
                          "RzLabel1",
                          "RzLabel2",
                          "RzLabel3",
                          "RzLabel4",
                          "RzLabel5",
                          "RzLabel6",
                          "RzLabel9",
                          "RzLabel10",
                          "RzLabel13",
                          "RzLabel14",
                          "RzLabel18",
                          "RzLabel19",
                          "RzLabel20",
                          "RzLabel24",
                          "RzLabel25",
                          "RzLabel93",
                          "RzLabel94",
                          "RzLabel100",
                          "RzLabel101",
                          "RzLabel102",
                          "RzLabel103",
                          "RzMemo1",
                          "Memo1",
                          "RzProgressBar1",
                          "RzProgressBar2",
                          "RzSpinButtons70",
                          "RzSpinButtons71",
                          "RzSpinButtons72",
                          "RzSpinButtons73",
                          "RzSpinButtons74",
                          "RzSpinButtons75",
                          "RzSpinButtons78",
                          "RzSpinButtons79",
                          "RzSpinButtons80",
                          "RzSpinButtons81",
                          "RzSpinButtons82",
                          "RzSpinButtons83",
                          "RzSpinButtons84",
                          "RzSpinButtons85",
                          "RzSpinButtons86",
                          "RzSpinButtons87",
                          "RzSpinButtons88",
                          "RzSpinButtons89",
                          "RzSpinButtons181",
                          "RzSpinButtons182",
                          "ScrollBar1",
                          "SpeedButton1",
                          "SpeedButton3",
                          "SpeedButton17",
                          "SpeedButton18",
                          "SpeedButton21",
                          "SpeedButton22",
                          "SpinButton1",
                          "StatusBar1",
                          "TrackBar1",
                          "Label1",
                          "Image1",
                          "Image2",
                          "Image4",
                          "Image5",
                          "Image7",
                          "Image15",
                          "Image38",
                          "N1",
                          "N6",
                          "N112",
                          "BTL1"};
    // These names must be absent from edition B and not merely hidden there; the same holds the
    // other way round for the next list.
    const char* onlyA[] = {"RzCheckBox1", "RzCheckBox2", "RzCheckBox3", "RzCheckBox4",
                           "RzCheckBox5", "RzCheckBox6", "RzLabel35",   "RzLabel37"};
    const char* onlyB[] = {"RzGroupBox13", "SpeedButton4", "RzLabel29", "RzLabel32"};
    for (Edition edition : {Edition::A, Edition::B}) {
        WindowFixture f(edition);
        // Searches the whole tree below the form. QObject is used as the type because the lists
        // also hold menus and an action, and QAction is not a widget. Counting instead of finding
        // one object reveals duplicates too: with two controls of one name, findChild() would
        // return one of them and the mistake would go unseen.
        auto count = [&](const char* name) {
            return f.form->findChildren<QObject*>(QString::fromLatin1(name)).size();
        };
        for (const char* name : both) EXPECT_EQ(count(name), 1) << name;
        for (const char* name : onlyA)
            EXPECT_EQ(count(name), edition == Edition::A ? 1 : 0) << name;
        for (const char* name : onlyB)
            EXPECT_EQ(count(name), edition == Edition::B ? 1 : 0) << name;
    }
}

// Broadcast mode moves the connect button and the icon up and puts them back
// at these tops; the crossover box carries its title in both editions.
TEST(WindowLayout, ConnectButtonIconAndCrossoverTitleInBothEditions) {
    for (Edition edition : {Edition::A, Edition::B}) {
        WindowFixture f(edition);
        // The button and the icon are read in a new window with no mode chosen, so these are the
        // resting positions that leaving broadcast mode must restore.
        EXPECT_EQ(f.form->Button3->y(), 55);
        EXPECT_EQ(f.form->Image15->y(), 54);
        EXPECT_EQ(f.form->RzGroupBox35->title(), QStringLiteral("高通 / 低通"));
    }
}

// The button keeps two colours apart: color() is the one it was given, faceColor() the one it
// currently shows. Entering changes the face alone, so leaving can bring back whatever was set,
// here red for the mute button.
TEST(WindowLayout, StripButtonsLightUpUnderThePointer) {
    WindowFixture f(Edition::B);
    ColorButton* mute = f.form->RzButton46;
    // Red differs from both the default grey and the highlight, so the last check can't pass by
    // falling back to the default.
    mute->setColor(QColor(255, 0, 0));
    // The events are sent straight to the button, so the test depends neither on the real mouse
    // pointer nor on the window being shown.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(mute, &enter);
    EXPECT_EQ(mute->faceColor(), QColor(255, 255, 128));
    EXPECT_EQ(mute->color(), QColor(255, 0, 0));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(mute, &leave);
    EXPECT_EQ(mute->faceColor(), QColor(255, 0, 0));
}

}  // namespace
}  // namespace ampdesk::test

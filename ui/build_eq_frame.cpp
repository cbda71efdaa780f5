/*
 * Builds the equaliser area: the table of six bands, the crossover box, the picture with its title
 * and close box, and for edition A the delay, signal and temperature boxes. buildEqFrame() is the
 * way in; it first creates the containers, because the helpers need a parent, and then passes them
 * on. The layout decides the structure as well as the positions: an empty rectangle or a zero
 * column leaves out the control or container it describes. Controls are stored in the form, and
 * their texts are starting values until something else updates them.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>

#include "band_response.h"
#include "color_button.h"
#include "control_factory.h"
#include "crossover_response.h"
#include "edition_texts.h"
#include "form_builders.h"
#include "level_scales.h"
#include "picture_box.h"
#include "spin_buttons.h"
#include "tform1.h"

namespace ampdesk {

using namespace controls;

namespace {

// Shared by the fields and their spin buttons so that both line up in a row.
constexpr int kFieldHeight = 21;
constexpr int kSpinWidth = 16;

// The six band rows with their headings and the reset button.
void buildBandTable(TForm1& form, QWidget* table) {
    const Edition ed = form.edition();
    const EditionLayout& lay = form.layout();

    // Index k stands for the same column in the headings, positions and widths: 0 frequency, 1 Q,
    // 2 gain, 3 type. Only the first three have spin buttons. The object names count from 1,
    // bandHeading1 to bandHeading4.
    for (int k = 0; k < 4; ++k) {
        form.bandHeadings[k] = label(table, "", texts::kBandHeading[k].in(ed),
                                     QPoint(lay.bandColumn[k], lay.bandHeadingTop));
        form.bandHeadings[k]->setObjectName(QStringLiteral("bandHeading%1").arg(k + 1));
    }
    // A bypass position of zero or less means that the edition has no bypass column. The heading
    // made here stands above the row numbers, and its member isn't assigned when the column is
    // missing.
    if (lay.bypassLeft > 0)
        form.bypassHeading = label(table, "bypassHeading", QStringLiteral("滤波器"),
                                   QPoint(lay.bandLabelLeft - 6, lay.bandHeadingTop));

    struct RowNames {
        const char* label;
        const char* freq;
        const char* freqSpin;
        const char* q;
        const char* qSpin;
        const char* gain;
        const char* gainSpin;
        const char* type;
        const char* bypass;
        const char* designFreq;
    };
    // The names are spelled out because their numbers don't run evenly: the frequency fields go
    // from 94 to 98 and then jump to 111. They become object names, by which controls can be
    // looked up, so they must stay unique within the window. The last entry is the frequency shown
    // at the start.
    static const RowNames rows[6] = {
        {"RzLabel93", "RzEdit94", "RzSpinButtons82", "RzEdit99", "RzSpinButtons75", "RzEdit106",
         "RzSpinButtons70", "RzComboBox66", "RzCheckBox1", "19.7"},
        {"RzLabel94", "RzEdit95", "RzSpinButtons83", "RzEdit102", "RzSpinButtons78", "RzEdit107",
         "RzSpinButtons71", "RzComboBox67", "RzCheckBox2", "50"},
        {"RzLabel100", "RzEdit96", "RzSpinButtons84", "RzEdit103", "RzSpinButtons79", "RzEdit108",
         "RzSpinButtons72", "RzComboBox72", "RzCheckBox3", "100"},
        {"RzLabel101", "RzEdit97", "RzSpinButtons85", "RzEdit104", "RzSpinButtons80", "RzEdit109",
         "RzSpinButtons73", "RzComboBox73", "RzCheckBox4", "198"},
        {"RzLabel102", "RzEdit98", "RzSpinButtons86", "RzEdit105", "RzSpinButtons81", "RzEdit110",
         "RzSpinButtons74", "RzComboBox74", "RzCheckBox5", "500"},
        {"RzLabel103", "RzEdit111", "RzSpinButtons87", "RzEdit112", "RzSpinButtons88", "RzEdit113",
         "RzSpinButtons89", "RzComboBox75", "RzCheckBox6", "1000"},
    };
    // Row r is stored in bandRows[r] but labelled r + 1, so bandRows[0] shows 1 and starts at
    // 19.7, and bandRows[5] shows 6 and starts at 1000.
    for (int r = 0; r < 6; ++r) {
        const RowNames& n = rows[r];
        const int top = lay.bandRow[r];
        BandRow& row = form.bandRows[r];
        row.label = label(table, n.label, QStringLiteral(" %1 ").arg(r + 1),
                          QRect(lay.bandLabelLeft, top, lay.bandLabelWidth, kFieldHeight));
        row.label->setAlignment(Qt::AlignCenter);
        row.freq = edit(table, n.freq, QString::fromLatin1(n.designFreq),
                        QRect(lay.bandColumn[0], top, lay.bandFieldWidth[0], kFieldHeight));
        row.freqSpin =
            spin(table, n.freqSpin, QRect(lay.bandSpin[0], top, kSpinWidth, kFieldHeight));
        row.q = edit(table, n.q, QStringLiteral("1.00"),
                     QRect(lay.bandColumn[1], top, lay.bandFieldWidth[1], kFieldHeight));
        row.qSpin = spin(table, n.qSpin, QRect(lay.bandSpin[1], top, kSpinWidth, kFieldHeight));
        row.gain = edit(table, n.gain, QStringLiteral("0"),
                        QRect(lay.bandColumn[2], top, lay.bandFieldWidth[2], kFieldHeight));
        row.gainSpin =
            spin(table, n.gainSpin, QRect(lay.bandSpin[2], top, kSpinWidth, kFieldHeight));
        row.type = list(table, n.type, textList(BandTypeTexts()),
                        QRect(lay.bandColumn[3], top, lay.bandFieldWidth[3], kFieldHeight));
        // Stays null when there is no bypass column, so code that walks the rows must test it
        // before use.
        row.bypass = nullptr;
        if (lay.bypassLeft > 0)
            row.bypass = checkBox(table, n.bypass, QStringLiteral("旁路"),
                                  QRect(lay.bypassLeft, top, 62, kFieldHeight));
    }
    form.RzButton97 = colorButton(table, "RzButton97", texts::kBandReset.in(ed), lay.resetButton);
    // Edition A keeps the colour that colorButton() gives.
    if (ed == Edition::B) form.RzButton97->setColor(QColor(0, 192, 0));
    // An empty rectangle means that the table has no such button, and RzButton98 isn't assigned
    // here.
    if (!lay.bassCompensationInTable.isEmpty())
        form.RzButton98 = colorButton(table, "RzButton98", texts::kBassCompensation.in(ed),
                                      lay.bassCompensationInTable);
}

// Stacks the high-pass controls above the low-pass ones, the second set 53 lower. With a top of 40
// the fields are at 40 and 93 and the lists at 64 and 117. The labels sit 3 below the top of their
// field to line up with its text. The title starts with the master section.
void buildCrossoverBox(TForm1& form, QWidget* parent) {
    const Edition ed = form.edition();
    const EditionLayout& lay = form.layout();
    auto* box = group(parent, "RzGroupBox35", QStringLiteral("高通 / 低通"), lay.crossoverBox);
    form.RzGroupBox35 = box;
    form.RzLabel18 =
        label(box, "RzLabel18", texts::kCrossoverTitle[kSectionMaster].in(ed), lay.rzLabel18);
    const int top = lay.crossoverTop;
    // Leaves 8 on each side: a box 160 wide gets lists 144 wide.
    const int listWidth = lay.crossoverBox.width() - 16;
    label(box, "highPassLabel", QStringLiteral("高通"), QPoint(8, top + 3));
    form.RzEdit205 =
        edit(box, "RzEdit205", QStringLiteral("19.7"), QRect(40, top, 64, kFieldHeight));
    form.RzSpinButtons181 =
        spin(box, "RzSpinButtons181", QRect(104, top, kSpinWidth, kFieldHeight));
    label(box, "highPassUnit", QStringLiteral("Hz"), QPoint(124, top + 3));
    // Filled from the same texts as the low-pass list below, so an index means the same alignment
    // in both.
    form.RzComboBox69 = list(box, "RzComboBox69", textList(AlignmentTexts()),
                             QRect(8, top + 24, listWidth, kFieldHeight));
    label(box, "lowPassLabel", QStringLiteral("低通"), QPoint(8, top + 56));
    form.RzEdit206 =
        edit(box, "RzEdit206", QStringLiteral("21900"), QRect(40, top + 53, 64, kFieldHeight));
    form.RzSpinButtons182 =
        spin(box, "RzSpinButtons182", QRect(104, top + 53, kSpinWidth, kFieldHeight));
    label(box, "lowPassUnit", QStringLiteral("Hz"), QPoint(124, top + 56));
    form.RzComboBox71 = list(box, "RzComboBox71", textList(AlignmentTexts()),
                             QRect(8, top + 77, listWidth, kFieldHeight));
}

// Edition A's fixed boxes: delay, signal (polarity and volume), temperature.
void buildEditionABoxes(TForm1& form, QWidget* area) {
    const Edition ed = form.edition();
    const EditionLayout& lay = form.layout();

    form.delayBox = group(area, "delayBox", QStringLiteral("延迟"), lay.delayBox);
    // The three starting texts of the delay belong together: the first goes into this field, the
    // other two into the labels under the scroll bar.
    form.RzEdit18 = edit(form.delayBox, "RzEdit18", texts::kDelayStart[0].in(ed),
                         QRect(8, 20, 110, kFieldHeight));
    // Created directly, so the object name and geometry are set by hand; the parent box owns it.
    // No range is set here, which leaves Qt's default of 0 to 99 until other code changes it.
    form.ScrollBar1 = new QScrollBar(Qt::Horizontal, form.delayBox);
    form.ScrollBar1->setObjectName("ScrollBar1");
    form.ScrollBar1->setGeometry(8, 46, lay.delayBox.width() - 16, 17);
    form.RzLabel3 =
        label(form.delayBox, "RzLabel3", texts::kDelayStart[1].in(ed), QRect(8, 68, 110, 16));
    form.RzLabel20 =
        label(form.delayBox, "RzLabel20", texts::kDelayStart[2].in(ed), QRect(8, 88, 110, 16));

    form.signalBox = group(area, "signalBox", QStringLiteral("信号"), lay.signalBox);
    form.RzButton6 = colorButton(form.signalBox, "RzButton6", texts::kMasterPolarityStart.in(ed),
                                 QRect(8, 18, lay.signalBox.width() - 16, 24));
    // Owned by the signal box through its parent. Qt puts the minimum of a vertical slider at the
    // bottom, which is why the appearance is inverted below.
    form.TrackBar1 = new QSlider(Qt::Vertical, form.signalBox);
    form.TrackBar1->setObjectName("TrackBar1");
    form.TrackBar1->setGeometry(12, 48, 26, 124);
    form.TrackBar1->setRange(0, 301);
    // Position 0 at the top: the bottom (301) is mute.
    form.TrackBar1->setInvertedAppearance(true);
    // Turns the keys and the wheel round as well. Without it, the Up key would raise the value and
    // so move the handle down, towards mute.
    form.TrackBar1->setInvertedControls(true);
    // Starts at mute. The range must be set before this: a new slider ends at 99 and would cut 301
    // down to that.
    form.TrackBar1->setValue(301);
    label(form.signalBox, "volumeTopLabel", QStringLiteral("0 dB"), QPoint(42, 50));
    form.volumeLabel =
        label(form.signalBox, "volumeLabel", QStringLiteral("电平"), QPoint(42, 104));
    label(form.signalBox, "volumeBottomLabel", QStringLiteral("-60 dB"), QPoint(42, 158));
    form.Label1 =
        label(form.signalBox, "Label1", texts::kVolumeStart.in(ed), QRect(72, 104, 48, 16));

    form.temperatureBox = group(area, "temperatureBox", QStringLiteral("温度"), lay.temperatureBox);
    label(form.temperatureBox, "temperatureCaption", QStringLiteral("温度:"), QPoint(8, 22));
    label(form.temperatureBox, "attenuationCaption", QStringLiteral("衰减 dB :"), QPoint(8, 46));
    // This label and RzLabel37 show "--" until a status answer fills them, for example with ">=70
    // °C" and "6 dB".
    form.RzLabel35 =
        label(form.temperatureBox, "RzLabel35", QStringLiteral("--"), QRect(64, 22, 54, 16));
    form.RzLabel37 =
        label(form.temperatureBox, "RzLabel37", QStringLiteral("--"), QRect(64, 46, 54, 16));
    form.temperatureValue = form.RzLabel35;
    form.attenuationValue = form.RzLabel37;
    // Lies over the temperature caption and value, so it starts hidden. Its index can still be set
    // from code while it is hidden.
    form.RzComboBox9 = list(form.temperatureBox, "RzComboBox9", textList(TemperatureListTexts(ed)),
                            QRect(8, 20, 100, kFieldHeight));
    form.RzComboBox9->setCurrentIndex(kTemperatureIndexMax);
    form.RzComboBox9->hide();
}

}  // namespace

// Containers come first, then the editors, then the picture and the controls drawn over it. The
// client widget must belong to the form's window, and the form's edition and layout must already
// be set.
void buildEqFrame(TForm1& form, QWidget* client) {
    const Edition ed = form.edition();
    const EditionLayout& lay = form.layout();

    form.RzGroupBox8 = group(client, "RzGroupBox8", {}, lay.rzGroupBox8);
    QWidget* frame = form.RzGroupBox8;

    // The parent chosen here decides more than the position. Inside the frame, the area is
    // disabled and hidden along with it; as a child of the client it has a state of its own and
    // must be locked and freed separately.
    QWidget* areaParent = lay.editorsInEqFrame ? frame : client;
    form.RzGroupBox12 = group(areaParent, "RzGroupBox12", {}, lay.rzGroupBox12);
    QWidget* area = form.RzGroupBox12;

    // Without a box of its own the table is built straight into the area. Both members then point
    // to the same widget, so disabling or hiding one does the same to the other.
    if (lay.bandTableBox.isEmpty()) {
        form.bandTableBox = form.RzGroupBox12;
    } else {
        form.bandTableBox =
            group(area, "bandTableBox", QStringLiteral("参数均衡"), lay.bandTableBox);
    }
    buildBandTable(form, form.bandTableBox);
    // Placed in the area, not in the table's box, so its layout position is relative to the area
    // in either case.
    buildCrossoverBox(form, area);
    // For edition B none of the members set by this helper are assigned here; its temperature
    // display is built along with the file buttons.
    if (ed == Edition::A) buildEditionABoxes(form, area);

    // Only the top left corner is used for the move; the size goes in through setCanvasSize().
    form.Image5 = new PictureBox(frame);
    form.Image5->setObjectName("Image5");
    form.Image5->move(lay.image5.topLeft());
    form.Image5->setCanvasSize(lay.image5.width(), lay.image5.height());

    // Edition B shows the EQ title at the top left of the band table.
    QWidget* titleParent = lay.editorsInEqFrame ? area : frame;
    // The layout position is relative to the parent chosen above, so the two must be changed
    // together.
    form.RzLabel19 =
        label(titleParent, "RzLabel19", texts::kEqTitle[kSectionMaster].in(ed), lay.rzLabel19);
    form.SpeedButton22 = closeBox(frame, "SpeedButton22", lay.speedButton22);
    // Puts the close box above its siblings in the frame, so the picture neither covers it nor
    // takes its clicks. A child added to the frame later would lie above it again.
    form.SpeedButton22->raise();
}

}  // namespace ampdesk

/*
 * Routes the signals of the editing controls to the core's controllers through small lambdas that
 * add what the widget can't tell: the row, the column, the filter side or the panel kind. The
 * entry point at the end passes each controller to one helper, and the helpers share three
 * templates for spin buttons, clicks and list changes. Graph drags take a longer path, from the
 * picture box to the graph and from there to the band editor. The lambdas hold references to the
 * controllers, so the core must outlive the signals of the form's controls.
 */
#include "wire_editors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>

#include "color_button.h"
#include "desk_core.h"
#include "eq_graph.h"
#include "number_field_filter.h"
#include "picture_box.h"
#include "spin_buttons.h"
#include "tform1.h"

namespace ampdesk {

namespace {

// Folds the two signals of a spin control into one handler that takes a direction. Each connection
// keeps its own copy of the handler, so a handler must carry its row or side by value.
template <class Handler>
void onSpin(TForm1& form, SpinButtons* spin, Handler handler) {
    QObject::connect(spin, &SpinButtons::downLeftClick, &form,
                     [handler] { handler(SpinDirection::Down); });
    QObject::connect(spin, &SpinButtons::upRightClick, &form,
                     [handler] { handler(SpinDirection::Up); });
}

// The form is the context object, so Qt drops the connection when either the button or the form is
// destroyed.
template <class Handler>
void onClick(TForm1& form, QAbstractButton* button, Handler handler) {
    QObject::connect(button, &QAbstractButton::clicked, &form, handler);
}

// Qt emits this signal when code changes the selection too, not just the user, and passes -1 when
// nothing is selected. Handlers must expect both.
template <class Handler>
void onChange(TForm1& form, QComboBox* list, Handler handler) {
    QObject::connect(list, &QComboBox::currentIndexChanged, &form, handler);
}

// The row number is captured by value, since the loop variable is gone when a signal arrives. For
// example, the up button of the third row's gain spin ends in spinClick(FieldColumn::BandGain, 2,
// SpinDirection::Up).
void connectBandTable(TForm1& form, BandEditor& bands) {
    for (int r = 0; r < 6; ++r) {
        const BandRow& row = form.bandRows[static_cast<std::size_t>(r)];
        onSpin(form, row.freqSpin,
               [&bands, r](SpinDirection d) { bands.spinClick(FieldColumn::BandFrequency, r, d); });
        onSpin(form, row.qSpin,
               [&bands, r](SpinDirection d) { bands.spinClick(FieldColumn::BandQ, r, d); });
        onSpin(form, row.gainSpin,
               [&bands, r](SpinDirection d) { bands.spinClick(FieldColumn::BandGain, r, d); });
        onChange(form, row.type, [&bands, r](int type) { bands.typeChange(r, type); });
        // A row may come without a bypass box; its other controls are connected all the same.
        if (QCheckBox* box = row.bypass) {
            // The box is the row's model state; only a click redraws and sends.
            QObject::connect(box, &QCheckBox::toggled, &form,
                             [&bands, r](bool ticked) { bands.bypassBoxToggled(r, ticked); });
            // Qt emits toggled before clicked, so bypassBoxToggled has already run for this click
            // and isChecked() gives the new state. Setting the box from code emits toggled alone
            // and never gets here.
            onClick(form, box, [&bands, box, r] { bands.bypassBoxClick(r, box->isChecked()); });
        }
    }
    onClick(form, form.RzButton97, [&bands] { bands.RzButton97Click(); });
}

// The buttons that open and close the editing panels.
void connectPanels(TForm1& form, PanelController& panels) {
    onClick(form, form.RzButton4, [&panels] { panels.openEqFrame(kSectionMaster); });
    onClick(form, form.RzButton5, [&panels] { panels.RzButton5Click(); });
    // The output's index doubles as the section number for openEqFrame; the master has its own
    // constant, kSectionMaster.
    for (int k = 0; k < 3; ++k) {
        const OutputRow& row = form.outputRows[static_cast<std::size_t>(k)];
        onClick(form, row.eq, [&panels, k] { panels.openEqFrame(k); });
        onClick(form, row.gain, [&panels, k] { panels.openFloatingPanel(PanelKind::Gain, k); });
        onClick(form, row.delay, [&panels, k] { panels.openFloatingPanel(PanelKind::Delay, k); });
        onClick(form, row.limiter,
                [&panels, k] { panels.openFloatingPanel(PanelKind::Limiter, k); });
    }
    if (form.edition() == Edition::B)
        onClick(form, form.RzButton11, [&panels] { panels.RzButton11Click(); });
    // The close boxes share one handler that isn't told which box was clicked. A null pointer in
    // the list is skipped.
    for (QAbstractButton* close : {form.SpeedButton22, form.SpeedButton17, form.SpeedButton18,
                                   form.SpeedButton21, form.SpeedButton4})
        if (close) onClick(form, close, [&panels] { panels.closeBoxClick(); });
}

// The plot's mouse to the graph, and the graph's drags to the band editor.
void connectGraph(TForm1& form, BandEditor& bands) {
    EqGraph& graph = form.graph();
    QObject::connect(form.Image5, &PictureBox::mouseDown, &form,
                     [&graph](Qt::MouseButton, int x, int y) { graph.Image5MouseDown(x, y); });
    QObject::connect(form.Image5, &PictureBox::mouseMove, &form,
                     [&graph](Qt::MouseButtons, int x, int y) { graph.Image5MouseMove(x, y); });
    QObject::connect(form.Image5, &PictureBox::mouseUp, &form,
                     [&graph](Qt::MouseButton, int, int) { graph.Image5MouseUp(); });
    // This is the way back from the graph: the mouse handlers above feed it positions, and it
    // reports a dragged handle as a band number with coordinates.
    graph.onHandleDragged([&bands](int band, int x, int y) { bands.dragHandle(band, x, y); });
}

void connectCrossoverBox(TForm1& form, CrossoverEditor& crossover) {
    onSpin(form, form.RzSpinButtons181,
           [&crossover](SpinDirection d) { crossover.spinClick(FilterSide::HighPass, d); });
    onSpin(form, form.RzSpinButtons182,
           [&crossover](SpinDirection d) { crossover.spinClick(FilterSide::LowPass, d); });
    onChange(form, form.RzComboBox69,
             [&crossover](int a) { crossover.alignmentChange(FilterSide::HighPass, a); });
    onChange(form, form.RzComboBox71,
             [&crossover](int a) { crossover.alignmentChange(FilterSide::LowPass, a); });
}

void connectStrip(TForm1& form, StripEditor& strip) {
    for (int k = 0; k < 3; ++k) {
        const OutputRow& row = form.outputRows[static_cast<std::size_t>(k)];
        onClick(form, row.mute, [&strip, k] { strip.muteClick(k); });
        onClick(form, row.polarity, [&strip, k] { strip.polarityClick(k); });
    }
    QObject::connect(form.Image2, &PictureBox::mouseDown, &form,
                     [&strip](Qt::MouseButton, int x, int y) { strip.Image2MouseDown(x, y); });
    // Only the height is passed on while the mouse moves, so sideways movement has no effect on
    // the strip.
    QObject::connect(form.Image2, &PictureBox::mouseMove, &form,
                     [&strip](Qt::MouseButtons, int, int y) { strip.Image2MouseMove(y); });
    QObject::connect(form.Image2, &PictureBox::mouseUp, &form,
                     [&strip](Qt::MouseButton, int, int) { strip.Image2MouseUp(); });
    onSpin(form, form.SpinButton1, [&strip](SpinDirection d) { strip.SpinButton1Click(d); });
    // valueChanged also fires when code moves the bar, so loading a value into it reaches
    // ScrollBar1Change as well.
    QObject::connect(form.ScrollBar1, &QScrollBar::valueChanged, &form,
                     [&strip](int position) { strip.ScrollBar1Change(position); });
    using L = StripEditor::LimiterList;
    onChange(form, form.RzComboBox2, [&strip](int p) { strip.limiterChange(L::Threshold, p); });
    onChange(form, form.RzComboBox3, [&strip](int p) { strip.limiterChange(L::Attack, p); });
    onChange(form, form.RzComboBox5, [&strip](int p) { strip.limiterChange(L::Release, p); });
}

void connectMaster(TForm1& form, MasterEditor& master) {
    QObject::connect(form.TrackBar1, &QSlider::valueChanged, &form,
                     [&master](int position) { master.TrackBar1Change(position); });
    onClick(form, form.RzButton6, [&master] { master.RzButton6Click(); });
    onClick(form, form.RzButton98, [&master] { master.RzButton98Click(); });
    onClick(form, form.RzButton7, [&master] { master.RzButton7Click(); });
    onChange(form, form.RzComboBox9, [&master](int index) { master.RzComboBox9Change(index); });
}

}  // namespace

// Call this once per form. Qt doesn't merge repeated lambda connections, so a second call would
// make each click or step run its handler twice.
void connectEditorControls(TForm1& form, DeskCore& core) {
    connectPanels(form, core.panels());
    connectBandTable(form, core.bands());
    connectGraph(form, core.bands());
    new NumberFieldFilter(form, core.fields());
    connectCrossoverBox(form, core.crossover());
    connectStrip(form, core.strip());
    connectMaster(form, core.master());
}

}  // namespace ampdesk

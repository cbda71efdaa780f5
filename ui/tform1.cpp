/*
 * Assembles the main window and wires it to the core. The builders create the controls,
 * createAdapters wraps them in views, DeskCore is built on those views and the window's services,
 * and connectControls then routes user actions to the core. Each stage uses pointers set by the
 * one before, so the order in the constructor is fixed. After that the window itself handles
 * little more than the network ports dialog, the graph export and the status text.
 */
#include "tform1.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>

#include "color_button.h"
#include "control_factory.h"
#include "desk_core.h"
#include "dialogs.h"
#include "edition_texts.h"
#include "eq_graph.h"
#include "file_store.h"
#include "form_builders.h"
#include "network_ports_dialog.h"
#include "picture_box.h"
#include "protocol_engine.h"
#include "response_painter.h"
#include "scheduler.h"
#include "serial_link.h"
#include "spin_buttons.h"
#include "tform4.h"
#include "window_bridge_view.h"
#include "window_broadcast_view.h"
#include "window_connection_view.h"
#include "window_device_state_view.h"
#include "window_editors_view.h"
#include "window_field_texts.h"
#include "window_panel_view.h"
#include "window_presets_view.h"
#include "window_search_view.h"
#include "window_transfer_view.h"
#include "wire_devices.h"
#include "wire_editors.h"
#include "wire_presets.h"

namespace ampdesk {

namespace {
const QColor kEditionASpinColor(200, 224, 251);
}  // namespace

TForm1::TForm1(Edition edition, WindowServices services, QWidget* parent)
    : QMainWindow(parent),
      m_edition(edition),
      m_layout(editionLayout(edition)),
      m_services(std::move(services)) {
    setObjectName("TForm1");
    setWindowTitle(edition == Edition::A ? "AmpDesk" : "AmpDesk B");
    setFont(QFont("Arial", 9));

    // The controls as designed, each group already at its edition's place.
    auto* client = new QWidget(this);
    client->setObjectName("client");
    setCentralWidget(client);
    // The builders fill the public control pointers, many of which have no value until then.
    // Nothing that reads a control may move above them.
    buildMainMenu(*this);
    buildStatusBar(*this);
    buildConnectionBar(*this, client);
    buildFileBox(*this, client);
    buildStrip(*this, client);
    buildEqFrame(*this, client);
    buildFloatingPanels(*this, client);
    buildProgressBoxes(*this, client);
    // The boxes that come up over other controls are opaque.
    for (QWidget* floating : {RzGroupBox5, RzGroupBox6, RzGroupBox7, RzGroupBox2, RzGroupBox1,
                              RzGroupBox16, RzGroupBox3, RzGroupBox13}) {
        // RzGroupBox13 exists in edition B only and is null in edition A.
        if (!floating) continue;
        floating->setAutoFillBackground(true);
        if (floating != RzGroupBox3) floating->hide();
    }
    setStatusText(texts::kStatusStart.in(edition));

    // The behaviour behind the controls, shown through the adapters.
    createAdapters();
    // CoreViews is filled by dereferencing the adapters, so every one of them must exist by now.
    // The services come from m_services because the constructor's parameter has already been moved
    // from.
    m_core = std::make_unique<DeskCore>(
        edition,
        CoreServices{m_services.scheduler, m_services.dialogs, m_services.link, m_services.files,
                     m_services.ports},
        CoreViews{*m_deviceStateView, *m_transferView, *m_connectionView, *m_panelView,
                  *m_editorsView, *m_fieldTexts, *m_deviceViews->search, *m_deviceViews->broadcast,
                  *m_presetsView});
    connectControls();

    // Window creation.
    hideEditingGroupsAtStart();
    if (edition == Edition::A) applyEditionAFonts();
    m_graph->DrawPlotGrid(PlotWidth, PlotHeight);
    m_graph->ClearPlot();
    resize(m_layout.windowWidth, m_layout.windowHeight);
    m_editorsView->showFader(m_core->editing().KnobLeft[0], 56);
    colourBandLabels();
    // Has to follow hideEditingGroupsAtStart, which hides the EQ frame and would undo the opening.
    if (edition == Edition::A) m_core->panels().openEqFrame(kSectionMaster);
    m_core->connection().fillPortList();

    // Created after applyEditionAFonts, so the font changes made there to the window's children do
    // not touch this form.
    m_form4 = new TForm4(edition, m_pictures.bridgeDiagram, this);
}

TForm1::~TForm1() {
    // A field being edited loses the focus when the window goes. Let that
    // happen now, while the core and the graph its handler uses are still
    // there; the base class would do it after they are gone.
    if (QWidget* focused = focusWidget()) focused->clearFocus();
}

// This and the two accessors below dereference m_core, which is null until the adapters are built;
// code that runs from a builder or from createAdapters must not call them.
ProtocolEngine& TForm1::engine() const {
    return m_core->engine();
}

DeviceState& TForm1::state() const {
    return m_core->state();
}

EditingState& TForm1::editing() const {
    return m_core->editing();
}

// The graph comes first because the device state, panel and editors views take a reference to it;
// the bridge view must likewise precede the device state view.
void TForm1::createAdapters() {
    std::array<QCheckBox*, 6> bypass{};
    // In edition B the rows have no bypass box, so all six entries are null there, both for the
    // graph and for the editors view.
    for (int r = 0; r < 6; ++r) bypass[static_cast<std::size_t>(r)] = bandRows[r].bypass;
    m_graph = std::make_unique<EqGraph>(EqGraph::Controls{Image5, bandRows[0].freq, bypass});

    std::vector<QWidget*> outputTwoRow;
    // Rows count from 0, so index 1 is output 2, whose row line is Image7.
    const OutputRow& two = outputRows[1];
    for (QWidget* w : std::initializer_list<QWidget*>{two.mute, two.gain, two.eq, two.limiter,
                                                      two.delay, two.polarity, Image7})
        outputTwoRow.push_back(w);
    m_bridgeView = std::make_unique<WindowBridgeView>(WindowBridgeView::Controls{
        outputTwoRow, Image1, RzButton7, m_pictures.rowArrow, m_pictures.bridgeArrow});

    ProtocolControls pc;
    pc.volume = TrackBar1;
    pc.volumeCaption = Label1;
    for (int k = 0; k < 3; ++k) {
        pc.polarity[static_cast<std::size_t>(k)] = outputRows[k].polarity;
        pc.mute[static_cast<std::size_t>(k)] = outputRows[k].mute;
    }
    pc.bassCompensation = RzButton98;
    pc.masterPolarity = RzButton6;
    pc.temperature = temperatureValue;
    pc.attenuation = attenuationValue;
    pc.tempSetting = RzComboBox9;
    pc.lastGroup = RzLabel14;
    pc.deviceIds = RzComboBox6;
    pc.ports = RzComboBox1;
    pc.loadList = RzComboBox10;
    pc.saveList = RzComboBox11;
    pc.presetName = RzEdit1;
    m_deviceStateView = std::make_unique<WindowDeviceStateView>(pc, *m_graph, *m_bridgeView);

    // The values are matched to the members of Controls by position. Several neighbours are group
    // boxes, so swapping two of them would still compile and make the view act on the wrong box.
    m_transferView = std::make_unique<WindowTransferView>(
        WindowTransferView::Controls{RzGroupBox1,
                                     RzProgressBar1,
                                     RzGroupBox8,
                                     RzGroupBox12,
                                     GroupBox1,
                                     GroupBox2,
                                     GroupBox3,
                                     RzGroupBox4,
                                     {N1, N112, N6},
                                     m_edition == Edition::A,
                                     m_layout.transferProgressAt,
                                     m_layout.bandResetProgressAt});

    // Also matched by position: the two icons, and the two group boxes, can be swapped without a
    // compile error.
    m_connectionView = std::make_unique<WindowConnectionView>(WindowConnectionView::Controls{
        Button3, statusPanel0, RzComboBox1, RzComboBox6, Image15, m_pictures.iconConnected,
        m_pictures.iconDisconnected, RzEdit2, RzGroupBox16, RzGroupBox12, RzEdit3,
        m_layout.initialDataAt, Button8});

    WindowPanelView::Controls panels;
    panels.edition = m_edition;
    panels.eqFrame = RzGroupBox8;
    panels.crossoverBox = RzGroupBox35;
    panels.gainPanel = RzGroupBox5;
    panels.delayPanel = RzGroupBox6;
    panels.limiterPanel = RzGroupBox7;
    panels.searchResults = RzGroupBox2;
    panels.temperaturePanel = RzGroupBox13;
    // Taken from the layout and not from the panel, whose pointer is null in edition A.
    panels.temperaturePlace = m_layout.rzGroupBox13.topLeft();
    panels.strip = GroupBox1;
    for (int k = 0; k < 3; ++k) {
        const auto s = static_cast<std::size_t>(k);
        panels.eqButtons[s] = outputRows[k].eq;
        panels.gainButtons[s] = outputRows[k].gain;
        panels.delayButtons[s] = outputRows[k].delay;
        panels.limiterButtons[s] = outputRows[k].limiter;
    }
    // The master row has an EQ and a delay button but no gain or limiter button, so only these two
    // arrays get a kSectionMaster entry beside the three outputs.
    panels.eqButtons[kSectionMaster] = RzButton4;
    panels.delayButtons[kSectionMaster] = RzButton5;
    // RzButton11 closes the search results in edition A, so it must not be passed as the
    // temperature button there.
    panels.temperatureButton = m_edition == Edition::B ? RzButton11 : nullptr;
    panels.eqTitle = RzLabel19;
    panels.crossoverTitle = RzLabel18;
    panels.gainTitle = RzLabel2;
    panels.delayTitle = RzLabel4;
    panels.limiterTitle = RzLabel5;
    m_panelView = std::make_unique<WindowPanelView>(panels, *m_graph);

    WindowEditorsView::Controls ec;
    for (int r = 0; r < 6; ++r)
        ec.rows[static_cast<std::size_t>(r)] = {bandRows[r].freq, bandRows[r].q, bandRows[r].gain,
                                                bandRows[r].type};
    ec.highPassFreq = RzEdit205;
    ec.highPassAlignment = RzComboBox69;
    ec.lowPassFreq = RzEdit206;
    ec.lowPassAlignment = RzComboBox71;
    ec.fader = Image2;
    ec.faderBackground = m_pictures.faderBackground;
    ec.knob = m_pictures.knob;
    ec.knobPressed = m_pictures.knobPressed;
    ec.gain = RzEdit17;
    ec.delayBar = ScrollBar1;
    ec.delay = RzEdit18;
    ec.metres = RzLabel3;
    ec.feet = RzLabel20;
    ec.limiter = {RzComboBox2, RzComboBox3, RzComboBox5};
    ec.bypass = bypass;
    m_editorsView = std::make_unique<WindowEditorsView>(ec, *m_graph);

    m_fieldTexts = std::make_unique<WindowFieldTexts>(*this);
    m_deviceViews = createDeviceViews(*this);
    m_presetsView = std::make_unique<WindowPresetsView>(
        WindowPresetsView::Controls{RzComboBox10, RzComboBox11, RzEdit1});
}

void TForm1::hideEditingGroupsAtStart() {
    // The strip (never shown in edition A) and the EQ frame (in edition B
    // shown only while an EQ panel is open) come up later.
    GroupBox1->hide();
    RzGroupBox8->hide();
    if (m_edition == Edition::A) RzGroupBox12->hide();
    GroupBox2->hide();
    GroupBox3->hide();
    // A menu's entry in the menu bar is shown through its action; hiding the QMenu itself would
    // only close the popup and leave the title visible.
    N112->menuAction()->setVisible(false);
    N6->menuAction()->setVisible(false);
    RzProgressBar2->setValue(0);
    RzGroupBox3->show();
}

// findChildren searches all levels below the window but finds only what exists at the time of the
// call, so controls created later keep their own font.
void TForm1::applyEditionAFonts() {
    // Keeps the window's point size, set to 9 in the constructor; the combo boxes below get 8
    // instead.
    const QFont arial("Arial", font().pointSize());
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        e->setFont(arial);
        e->setAlignment(Qt::AlignCenter);
    }
    for (QAbstractButton* b : findChildren<QAbstractButton*>()) b->setFont(arial);
    for (QLabel* l : findChildren<QLabel*>()) l->setFont(arial);
    for (QComboBox* c : findChildren<QComboBox*>()) c->setFont(QFont("Arial", 8));
    for (SpinButtons* s : findChildren<SpinButtons*>()) s->setColor(kEditionASpinColor);
}

void TForm1::colourBandLabels() {
    for (int r = 0; r < 6; ++r) {
        QLabel* l = bandRows[r].label;
        controls::setLabelColor(l, QColor(EqGraph::kBandColors[r]));
        // Dark text on the light colours, light text on the dark blue.
        QPalette pal = l->palette();
        // The palette is read after setLabelColor, so writing it back keeps whatever that call
        // changed in it. Row 5, the last of the six, is the one with white text.
        pal.setColor(QPalette::WindowText, r == 5 ? QColor(255, 255, 255) : QColor(0, 0, 0));
        l->setPalette(pal);
    }
}

void TForm1::connectControls() {
    // The lambda reads m_form4 when the action is triggered; at connection time the pointer is
    // still null, as the form is created at the end of the constructor.
    connect(BTL1, &QAction::triggered, this, [this] { m_form4->exec(); });
    // Without a network port store the menu item stays disabled; the handler tests again because
    // it is public and can be called directly.
    networkPortsItem->setEnabled(m_services.networkPorts != nullptr);
    connect(networkPortsItem, &QAction::triggered, this, &TForm1::networkPortsItemClick);
    connect(exportGraphItem, &QAction::triggered, this, &TForm1::exportGraphItemClick);
    connect(exitItem, &QAction::triggered, this, &QWidget::close);
    connectEditorControls(*this, *m_core);
    connectDevicesControls(*this, *m_core);
    connectPresetControls(*this, *m_core);
}

void TForm1::networkPortsItemClick() {
    if (!m_services.networkPorts) return;
    NetworkPortsDialog dialog(m_edition, *m_services.networkPorts, m_services.link, this);
    dialog.exec();
    // Tested after the modal dialog has closed, so the link and search state are current. A
    // running device search holds back the refill as well as an open port does.
    if (dialog.changedPorts() && !m_services.link.PortOpen() && !engine().flags().searchRunning())
        m_core->connection().fillPortList();
}

void TForm1::exportGraphItemClick() {
    FileDialogOptions options;
    options.title = texts::kExportGraphTitle.in(m_edition).toStdString();
    options.filterLabel = texts::kExportGraphTypes.in(m_edition).toStdString();
    options.filterPattern = "*.png *.svg *.pdf";
    options.defaultName = "graph.png";
    const auto chosen = m_services.dialogs.getSaveFileName(options);
    // No name means the dialog was left without a choice, and nothing is drawn or written.
    if (!chosen) return;
    std::string path = *chosen;
    auto kind = responseFileKindOf(path);
    // The ending picks the format: "graph.svg" is kept as it is, while "graph" becomes
    // "graph.png".
    if (!kind) {
        path += ".png";
        kind = ResponseFileKind::Png;
    }
    const ResponsePicture picture{m_graph->curves(), m_graph->BandMarkers()};
    // The picture is drawn at the fixed plot size and held in memory as a complete file before
    // anything is written.
    const auto bytes = responseFileBytes(picture, m_graph->section(), PlotWidth, PlotHeight, *kind);
    // If drawing yields no bytes, writeText is not called and the target file is not touched. A
    // failed result is made up instead, so both kinds of failure end in the same message below.
    const FileWriteResult written =
        bytes ? m_services.files.writeText(path, *bytes) : FileWriteResult{false, "drawing failed"};
    if (!written.ok)
        m_services.dialogs.showMessage(texts::kExportGraphFailed.in(m_edition)
                                           .arg(QString::fromStdString(written.error))
                                           .toStdString());
}

void TForm1::setStatusText(const QString& text) {
    statusPanel0->setText(text);
}

// The label is the only store of the text. The connection view holds the same label, so this
// returns what it shows now, which need not be what setStatusText last set.
QString TForm1::statusText() const {
    return statusPanel0->text();
}

}  // namespace ampdesk

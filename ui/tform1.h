#pragma once

#include <QMainWindow>
#include <array>
#include <cstdint>
#include <memory>

#include "editing_state.h"
#include "edition.h"
#include "edition_layout.h"
#include "window_pictures.h"
#include "window_services.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QSlider;
class QStatusBar;
class QToolButton;

namespace ampdesk {

class ColorButton;
class DeskCore;
struct DeviceViews;
class EqGraph;
class PictureBox;
class ProtocolEngine;
class SpinButtons;
class TForm4;
class Timer;
class WindowBridgeView;
class WindowConnectionView;
class WindowEditorsView;
class WindowPanelView;
class WindowDeviceStateView;
class WindowFieldTexts;
class WindowPresetsView;
class WindowTransferView;
struct DeviceState;
struct EditingState;

// One row of the band table (band row + 1 of the open section).
struct BandRow {
    QLabel* label;
    QLineEdit* freq;
    SpinButtons* freqSpin;
    QLineEdit* q;
    SpinButtons* qSpin;
    QLineEdit* gain;
    SpinButtons* gainSpin;
    QComboBox* type;
    QCheckBox* bypass;  // edition A only; null in edition B
};

// One output row of the strip.
struct OutputRow {
    QLabel* name;
    PictureBox* arrow;
    ColorButton* mute;
    ColorButton* gain;
    ColorButton* eq;
    ColorButton* limiter;
    ColorButton* delay;
    ColorButton* polarity;
};

// The main window: every control of the program under the names the rest of
// the code knows them by, and the adapters through which the core shows its
// state and hears the controls.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    TForm1(Edition edition, WindowServices services, QWidget* parent = nullptr);
    ~TForm1() override;

    Edition edition() const { return m_edition; }
    const EditionLayout& layout() const { return m_layout; }
    const WindowServices& services() const { return m_services; }
    const WindowPictures& pictures() const { return m_pictures; }
    TForm4* form4() const { return m_form4; }
    // The behaviour behind the controls: the protocol and every controller.
    DeskCore& core() const { return *m_core; }
    ProtocolEngine& engine() const;
    DeviceState& state() const;
    EditingState& editing() const;
    EqGraph& graph() const { return *m_graph; }

    // The File menu's network ports dialog, modal; the port list follows
    // what changed unless a port is open (the port watch refills it after
    // the disconnect).
    void networkPortsItemClick();
    // The File menu's export: the graph as shown, to a PNG, SVG or PDF file
    // the user names (a name without one of those endings gets ".png").
    void exportGraphItemClick();

    // Status bar panel 0.
    void setStatusText(const QString& text);
    QString statusText() const;

    // ---- Controls ----------------------------------------------------------------
    // Main menu. Only "文件" and "帮助" are ever shown.
    QMenu* N112;  // "文件"
    QAction* networkPortsItem;
    QAction* exportGraphItem;
    QAction* exitItem;
    QMenu* N6;  // "帮助"
    QAction* BTL1;
    QAction* versionItem;
    QMenu* N1;  // "设备", never shown
    QMenu* deviceConnectMenu;
    QMenu* saveRecallMenu;
    QMenu* searchDevicesMenu;

    QStatusBar* StatusBar1;
    QLabel* statusPanel0;

    // Connection bar.
    QGroupBox* GroupBox2;
    QLabel* portLabel;
    QComboBox* RzComboBox1;  // ports
    QLabel* RzLabel10;       // "设备ID:"
    QComboBox* RzComboBox6;  // device IDs "1" .. "255"
    QPushButton* Button3;    // connect / disconnect
    PictureBox* Image15;     // connection icon
    QComboBox* RzComboBox7;  // scratch lists of the port watches, never shown
    QComboBox* RzComboBox8;
    QGroupBox* RzGroupBox10;  // broadcast
    ColorButton* RzButton8;
    QGroupBox* RzGroupBox15;  // ID assignment
    QLabel* idAssignLabel;
    QLineEdit* RzEdit2;
    QPushButton* Button1;
    QGroupBox* RzGroupBox4;  // presets
    QLabel* presetLoadLabel;
    QComboBox* RzComboBox10;
    ColorButton* RzButton9;
    QLabel* presetSaveLabel;
    QComboBox* RzComboBox11;
    QLineEdit* RzEdit1;
    ColorButton* RzButton10;
    QLabel* RzLabel14;  // last loaded group, never shown

    // File and search buttons.
    QGroupBox* GroupBox3;
    QPushButton* Button8;  // search
    QPushButton* Button9;  // search results
    QPushButton* Button6;  // save one group
    QPushButton* Button7;  // load one group
    QPushButton* Button4;  // save eight groups
    QPushButton* Button5;  // load eight groups

    // Temperature display: RzLabel29 / RzLabel32 in edition B's file box,
    // RzLabel35 / RzLabel37 in edition A's editors area.
    QGroupBox* temperatureBox;
    QLabel* temperatureValue;
    QLabel* attenuationValue;
    QLabel* RzLabel29 = nullptr;
    QLabel* RzLabel32 = nullptr;
    QLabel* RzLabel35 = nullptr;
    QLabel* RzLabel37 = nullptr;

    // The strip.
    QGroupBox* GroupBox1;
    QLabel* RzLabel13;       // master row name
    ColorButton* RzButton4;  // master EQ
    ColorButton* RzButton5;  // master delay
    ColorButton* RzButton6;  // master polarity (edition A: in the signal box)
    QLabel* volumeLabel;
    QSlider* TrackBar1;  // master volume (edition A: vertical, in the signal box)
    QLabel* Label1;
    QLabel* RzLabel1;
    QLabel* RzLabel24;
    QLabel* RzLabel25;
    PictureBox* Image38;
    PictureBox* Image1;
    PictureBox* Image4;
    PictureBox* Image7;  // output 2's row line
    PictureBox* rowLine1;
    PictureBox* rowLine3;
    ColorButton* RzButton46;
    ColorButton* RzButton45;
    ColorButton* RzButton41;
    ColorButton* RzButton43;
    ColorButton* RzButton44;
    ColorButton* RzButton1;
    ColorButton* RzButton52;
    ColorButton* RzButton51;
    ColorButton* RzButton47;
    ColorButton* RzButton49;
    ColorButton* RzButton50;
    ColorButton* RzButton2;
    ColorButton* RzButton58;
    ColorButton* RzButton57;
    ColorButton* RzButton53;
    ColorButton* RzButton55;
    ColorButton* RzButton56;
    ColorButton* RzButton3;
    // Edition B: temperature setting in the strip; edition A: the "关闭"
    // button of the search results.
    ColorButton* RzButton11;
    ColorButton* RzButton7;   // bridge mode
    ColorButton* RzButton98;  // bass compensation (edition A: in the band table)
    std::array<OutputRow, 3> outputRows;

    // EQ frame and editors area.
    QGroupBox* RzGroupBox8;
    PictureBox* Image5;  // the EQ graph, 720 x 249
    QToolButton* SpeedButton22;
    QLabel* RzLabel19;  // EQ title
    QLabel* RzLabel18;  // crossover title
    QGroupBox* RzGroupBox12;
    QGroupBox* bandTableBox;  // edition A's "参数均衡"; edition B: RzGroupBox12 itself
    std::array<QLabel*, 4> bandHeadings;
    QLabel* bypassHeading = nullptr;  // edition A: "滤波器"
    ColorButton* RzButton97;          // band reset
    std::array<BandRow, 6> bandRows;

    QGroupBox* RzGroupBox35;  // crossover box
    QLineEdit* RzEdit205;
    SpinButtons* RzSpinButtons181;
    QComboBox* RzComboBox69;
    QLineEdit* RzEdit206;
    SpinButtons* RzSpinButtons182;
    QComboBox* RzComboBox71;

    // Edition A's fixed boxes of the editors area (null in edition B).
    QGroupBox* delayBox = nullptr;
    QGroupBox* signalBox = nullptr;

    // Delay editor: edition A's delay box, edition B's floating delay panel.
    QLineEdit* RzEdit18;
    QScrollBar* ScrollBar1;
    QLabel* RzLabel3;   // metres
    QLabel* RzLabel20;  // feet

    // Floating panels.
    QGroupBox* RzGroupBox5;  // gain
    QLabel* RzLabel2;
    PictureBox* Image2;  // fader, 163 x 250
    SpinButtons* SpinButton1;
    QLineEdit* RzEdit17;
    QToolButton* SpeedButton17;
    QGroupBox* RzGroupBox6;  // delay
    PictureBox* delayBackground;
    QLabel* RzLabel4;
    QToolButton* SpeedButton18;
    QGroupBox* RzGroupBox7;  // limiter
    QLabel* RzLabel5;
    QComboBox* RzComboBox2;  // threshold
    QComboBox* RzComboBox3;  // attack
    QComboBox* RzComboBox5;  // release
    QComboBox* RzComboBox4;  // an unused release list, never shown
    QToolButton* SpeedButton21;
    QGroupBox* RzGroupBox13 = nullptr;  // temperature setting (edition B)
    QComboBox* RzComboBox9;             // edition A: hidden in the temperature box
    QToolButton* SpeedButton4 = nullptr;

    // Search.
    QGroupBox* RzGroupBox2;  // results
    QLabel* RzLabel6;
    QPlainTextEdit* Memo1;
    QToolButton* SpeedButton1;
    QGroupBox* RzGroupBox3;  // progress
    QLabel* RzLabel9;
    QProgressBar* RzProgressBar2;
    QPushButton* Button2;  // cancel

    // Data exchange progress.
    QGroupBox* RzGroupBox1;
    QLabel* exchangeLabel;
    QProgressBar* RzProgressBar1;

    // Initial-data box.
    QGroupBox* RzGroupBox16;
    QLabel* initialDataTitle;
    QLineEdit* RzEdit3;
    QPushButton* Button10;
    QPushButton* Button11;
    QToolButton* SpeedButton3;

    // The lines on their way to and from a file; never shown.
    QPlainTextEdit* RzMemo1;

private:
    void hideEditingGroupsAtStart();
    void applyEditionAFonts();
    void colourBandLabels();
    void createAdapters();
    void connectControls();

    Edition m_edition;
    const EditionLayout& m_layout;
    WindowServices m_services;
    WindowPictures m_pictures;
    // The adapters draw with the graph and the core calls the adapters: each
    // outlives what is declared after it.
    std::unique_ptr<EqGraph> m_graph;
    std::unique_ptr<WindowBridgeView> m_bridgeView;
    std::unique_ptr<WindowDeviceStateView> m_deviceStateView;
    std::unique_ptr<WindowTransferView> m_transferView;
    std::unique_ptr<WindowConnectionView> m_connectionView;
    std::unique_ptr<WindowPanelView> m_panelView;
    std::unique_ptr<WindowEditorsView> m_editorsView;
    std::unique_ptr<WindowFieldTexts> m_fieldTexts;
    std::unique_ptr<DeviceViews> m_deviceViews;
    std::unique_ptr<WindowPresetsView> m_presetsView;
    std::unique_ptr<DeskCore> m_core;
    TForm4* m_form4 = nullptr;  // a child of the window, which owns it
};

}  // namespace ampdesk

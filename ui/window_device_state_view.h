/*
 * Joins the protocol's view interface to the controls, the equaliser graph and the bridge view. A
 * plain struct of pointers is filled first and copied into the view, so pointers set in the
 * original later do not reach it. Curves and the bridge mode go to the two referenced objects, the
 * rest to the widgets.
 */
#pragma once

#include <array>

#include "device_state_view.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;

namespace ampdesk {

class ColorButton;
class EqGraph;
class WindowBridgeView;

// The controls that show what a block, a status or the preset names carry.
struct ProtocolControls {
    QSlider* volume = nullptr;
    QLabel* volumeCaption = nullptr;
    // Indexed by output from 0; the same order holds for mute.
    std::array<ColorButton*, 3> polarity{};
    std::array<ColorButton*, 3> mute{};
    ColorButton* bassCompensation = nullptr;
    ColorButton* masterPolarity = nullptr;
    QLabel* temperature = nullptr;
    QLabel* attenuation = nullptr;
    QComboBox* tempSetting = nullptr;
    QLabel* lastGroup = nullptr;
    QComboBox* deviceIds = nullptr;
    QComboBox* ports = nullptr;
    QComboBox* loadList = nullptr;
    // refillPresetLists resets its selection and leaves its items as they are.
    QComboBox* saveList = nullptr;
    QLineEdit* presetName = nullptr;
};

// What the protocol shows, carried out on the window's controls.
class WindowDeviceStateView : public DeviceStateView {
public:
    // The graph and the bridge view are kept by reference and must outlive this object. The
    // control pointers are dereferenced untested, so each one must be set before its method is
    // called.
    WindowDeviceStateView(const ProtocolControls& controls, EqGraph& graph,
                          WindowBridgeView& bridge)
        : m_c(controls), m_graph(graph), m_bridge(bridge) {}

    void setMasterVolume(int position, const std::string& caption) override;
    void setOutputInverted(int output, bool inverted) override;
    void setOutputMuted(int output, bool muted) override;
    void setBassCompensation(bool on) override;
    void showBridgeMode(bool bridged) override;
    void setMasterPolarityCaption(const std::string& caption) override;
    void recomputeCrossoverCurve(int channel, FilterSide side,
                                 const CrossoverFilter& filter) override;
    // flatBand goes to the graph unchecked; keeping it in range is the caller's part.
    void recomputeBandCurve(int flatBand, const EqBand& band) override;

    void setTemperatureText(const std::string& text) override;
    void setAttenuationText(const std::string& text) override;
    void selectTempSetting(int index) override;
    void setLastLoadedGroupText(const std::string& text) override;
    void selectDeviceIdEntry(int index) override;

    void disableConnectionLists() override;
    void refillPresetLists(const std::vector<std::string>& loadEntries,
                           const std::string& saveName) override;

private:
    ProtocolControls m_c;
    EqGraph& m_graph;
    WindowBridgeView& m_bridge;
};

}  // namespace ampdesk

#pragma once

#include <string>
#include <vector>

namespace ampdesk {

struct CrossoverFilter;
struct EqBand;

enum class FilterSide { HighPass, LowPass };

// What the protocol makes the window show, said by intent; how it looks is
// the window's business. Every call is made on the UI thread and must not
// pump events.
class DeviceStateView {
public:
    virtual ~DeviceStateView() = default;

    // --- Refresh after a parameter block, in this order ---------------------
    // The master volume slider at position with its caption; not an edit.
    virtual void setMasterVolume(int position, const std::string& caption) = 0;
    virtual void setOutputInverted(int output, bool inverted) = 0;
    virtual void setOutputMuted(int output, bool muted) = 0;
    virtual void setBassCompensation(bool on) = 0;
    // Output 2's row while the outputs are bridged, and the bridge button.
    virtual void showBridgeMode(bool bridged) = 0;
    virtual void setMasterPolarityCaption(const std::string& caption) = 0;
    // Recompute one crossover curve of channel 0..3 (3 = master) from filter.
    virtual void recomputeCrossoverCurve(int channel, FilterSide side,
                                         const CrossoverFilter& filter) = 0;
    // Recompute the curve of flat band 0..23 from band.
    virtual void recomputeBandCurve(int flatBand, const EqBand& band) = 0;

    // --- Status and device settings ----------------------------------------
    virtual void setTemperatureText(const std::string& text) = 0;
    virtual void setAttenuationText(const std::string& text) = 0;
    // The temperature-setting list shows index (as received) without
    // running its change handler.
    virtual void selectTempSetting(int index) = 0;
    virtual void setLastLoadedGroupText(const std::string& text) = 0;
    // The device-ID list shows entry index (the wire ID), not an edit.
    virtual void selectDeviceIdEntry(int index) = 0;

    // --- Connection ---------------------------------------------------------
    // Port and device ID cannot be changed while connected.
    virtual void disableConnectionLists() = 0;
    // The load list gets exactly these 8 entries; both preset lists select
    // entry 0 and the name field shows saveName, the name of the save
    // list's entry 0.
    virtual void refillPresetLists(const std::vector<std::string>& loadEntries,
                                   const std::string& saveName) = 0;
};

}  // namespace ampdesk

#pragma once

#include "device_state_view.h"
#include "dialogs.h"
#include "editing_state.h"
#include "edition.h"
#include "panel_controller.h"
#include "protocol_engine.h"

namespace ampdesk {

// The master section's own controls and the amplifier's modes: volume,
// polarity, bass compensation and bridge mode mark the master message (28);
// the temperature setting marks the device-settings write (29).
class MasterEditor {
public:
    MasterEditor(Edition edition, EditingState& editing, ProtocolEngine& engine, Dialogs& dialogs,
                 DeviceStateView& view, PanelController& panels)
        : m_edition(edition),
          m_editing(editing),
          m_engine(engine),
          m_dialogs(dialogs),
          m_view(view),
          m_panels(panels) {}

    // TrackBar1 moved to position; a move by program code (LoadingControls)
    // is no edit.
    void TrackBar1Change(int position);
    // RzButton6.
    void RzButton6Click();
    // RzButton98.
    void RzButton98Click();
    // RzButton7: asks first; No changes nothing.
    void RzButton7Click();
    // RzComboBox9: the temperature from which the amplifier attenuates.
    void RzComboBox9Change(int index);

private:
    void markMaster();

    Edition m_edition;
    EditingState& m_editing;
    ProtocolEngine& m_engine;
    Dialogs& m_dialogs;
    DeviceStateView& m_view;
    PanelController& m_panels;
};

}  // namespace ampdesk

/*
 * Applies the user's changes of the master controls to the device state, renews what the window
 * shows and marks the message to send. Volume, polarity, bass and bridge edit the Master block in
 * place and share markMaster. Bridge mode asks first and closes the open panel; the temperature
 * setting has its own path, which depends on the port and on whether a settings write is refused.
 */
#include "master_editor.h"

#include <string>

#include "editing_texts.h"
#include "level_scales.h"
#include "master_volume.h"
#include "protocol_texts.h"

namespace ampdesk {

void MasterEditor::markMaster() {
    m_engine.MarkSection(SendScheduler::kMasterMain);
}

void MasterEditor::TrackBar1Change(int position) {
    // Returning before the store keeps a slider load from overwriting Volume or marking a message.
    if (m_editing.LoadingControls == 1) return;
    const VolumeSliderMove move = volumeSliderMoved(m_edition, position);
    m_engine.state().Master.Volume = move.code;
    // The slider already stands there; this only renews its caption.
    m_view.setMasterVolume(position, move.caption);
    markMaster();
}

void MasterEditor::RzButton6Click() {
    int& polarity = m_engine.state().Master.Polarity;
    // A value other than 1 becomes 1, so the result is 0 or 1.
    polarity = polarity == 1 ? 0 : 1;
    m_view.setMasterPolarityCaption(std::string(masterPolarityCaption(m_edition, polarity)));
    markMaster();
}

void MasterEditor::RzButton98Click() {
    int& bass = m_engine.state().Master.BassCompensation;
    bass = bass != 1 ? 1 : 0;
    m_view.setBassCompensation(bass == 1);
    markMaster();
}

void MasterEditor::RzButton7Click() {
    int& bridge = m_engine.state().Master.Bridge;
    const bool yes =
        m_dialogs.askYesNo(std::string(bridgeQuestion(m_edition, bridge)),
                           std::string(editingText(EditingText::BridgeQuestionCaption, m_edition)),
                           MessageIcon::Question, DefaultButton::No);
    if (!yes) return;
    // Output 2's controls are about to go or come back: no panel of theirs
    // may stay open.
    m_editing.SwitchingEq = 0;
    // With SwitchingEq still 1, an open EQ frame would stay visible, hence the reset before this
    // call.
    m_panels.ClosePanel();
    bridge = bridge == 1 ? 0 : 1;
    m_view.showBridgeMode(bridge == 1);
    markMaster();
}

void MasterEditor::RzComboBox9Change(int index) {
    if (index < 0 || index > kTemperatureIndexMax) return;
    // With the port closed the choice is stored without marking a write.
    if (!m_engine.link().PortOpen()) {
        m_engine.state().TempSettingIndex = index;
        return;
    }
    // The new index is not stored yet, so selecting TempSettingIndex puts the list back to the old
    // choice.
    if (const auto refusal = m_engine.settingsWriteRefusal()) {
        // The list shows what the amplifier has.
        m_view.selectTempSetting(m_engine.state().TempSettingIndex);
        m_dialogs.showMessage(protocolText(*refusal, m_edition));
        return;
    }
    m_engine.state().TempSettingIndex = index;
    m_engine.MarkSection(SendScheduler::kSettingsWrite);
}

}  // namespace ampdesk

#include "preset_transfer.h"

#include "presets_texts.h"

namespace ampdesk {

PresetTransfer::PresetTransfer(ProtocolEngine& engine, Dialogs& dialogs, TransferView& transfer)
    : m_engine(engine), m_dialogs(dialogs), m_transfer(transfer) {
    const bool editionA = engine.edition() == Edition::A;
    auto& s = engine.scheduler();
    m_timer22 = s.createTimer("Timer22", editionA ? 12000 : 10000, [this] { loadTimedOut(); });
    m_timer3 = s.createTimer("Timer3", editionA ? 1000 : 800, [this] { progressTick(); });
}

void PresetTransfer::presetLoadAnswered() {
    m_engine.flags().setPresetLoadPending(false);
    m_timer22->stop();
    m_transfer.hideProgressBox();
    m_transfer.UnlockPanels();
}

void PresetTransfer::presetSaveAcknowledged() {
    m_engine.flags().setPresetSaveAckPending(false);
}

void PresetTransfer::loadTimedOut() {
    m_engine.flags().setPresetLoadPending(false);
    m_timer22->stop();
    m_transfer.hideProgressBox();
    m_transfer.UnlockPanels();
    m_engine.timers().startPollingAndScan();
    m_dialogs.showMessage(presetsText(PresetsText::Overtime, m_engine.edition()));
}

void PresetTransfer::progressTick() {
    ++m_progress;
    m_transfer.setProgressBar(10 * m_progress);
    if (m_progress >= 10) m_timer3->stop();
}

}  // namespace ampdesk

#include "preset_transfer.h"

#include "busy_scope.h"
#include "device_frame.h"
#include "preset_list.h"
#include "preset_names.h"
#include "presets_texts.h"
#include "protocol_texts.h"

namespace ampdesk {

namespace {
using EarlierEdits = SendScheduler::EarlierEdits;
constexpr int kLoadPauseMs = 50;
constexpr int kSavePauseMs = 100;
}  // namespace

PresetTransfer::PresetTransfer(ProtocolEngine& engine, Dialogs& dialogs, TransferView& transfer,
                               PresetsView& view, std::function<void()> closePanel)
    : m_engine(engine),
      m_dialogs(dialogs),
      m_transfer(transfer),
      m_view(view),
      m_closePanel(std::move(closePanel)) {
    const bool editionA = engine.edition() == Edition::A;
    auto& s = engine.scheduler();
    m_timer22 = s.createTimer("Timer22", editionA ? 12000 : 10000, [this] { loadTimedOut(); });
    m_timer3 = s.createTimer("Timer3", editionA ? 1000 : 800, [this] { progressTick(); });
    m_timer11 = s.createTimer("Timer11", 10, [this] { savedMessage(); });
}

void PresetTransfer::RzButton9Click() {
    auto& link = m_engine.link();
    if (!link.PortOpen() || m_loadRunning) return;
    const BusyScope busy(m_loadRunning);
    if (m_engine.edition() == Edition::B) m_closePanel();
    auto& flags = m_engine.flags();
    flags.setPresetLoadPending(true);
    // The loaded block supersedes the edits still queued; with no entry
    // chosen nothing is loaded and they go out first.
    const bool loads =
        PresetName::loadRequest(m_engine.ids().DeviceId, m_view.loadListIndex()).has_value();
    m_engine.beginTransfer(loads ? EarlierEdits::Drop : EarlierEdits::Send);
    if (!m_engine.pauseOnSameLink(kLoadPauseMs)) {
        flags.setPresetLoadPending(false);
        return;
    }
    m_engine.clearLineBuffers();
    const auto request = PresetName::loadRequest(m_engine.ids().DeviceId, m_view.loadListIndex());
    if (!request) {
        // No entry chosen: nothing to ask for.
        flags.setPresetLoadPending(false);
        m_engine.resumeOnSameLink(link.generation());
        return;
    }
    m_engine.sendFrame(*request);
    m_loadGeneration = link.generation();
    // Restarted, not just enabled: a load of an earlier connection may have
    // left them running, and this load gets its full time.
    m_timer22->stop();
    m_timer22->start();
    m_progress = 0;
    m_timer3->stop();
    m_timer3->start();
    m_transfer.showProgressBox(ProgressKind::Transfer);
    m_transfer.LockPanels();
}

void PresetTransfer::RzButton10Click() {
    auto& link = m_engine.link();
    if (!link.PortOpen() || m_saveRunning) return;
    const BusyScope busy(m_saveRunning);
    const std::string name = PresetName::trimmed(m_view.presetName());
    m_view.setPresetName(name);
    const int index = m_view.saveListIndex();
    const auto frame = PresetName::saveFrame(m_engine.ids().DeviceId, index, name);
    if (!frame) return;  // no entry chosen
    // The group stores the settings in use: the edits made so far first.
    m_engine.beginTransfer(EarlierEdits::Send);
    m_engine.flags().setPresetSaveAckPending(true);
    m_engine.sendFrame(*frame);

    // The name as the amplifier now holds it, padded like a name reply's.
    std::string stored = PresetName::onDevice(name);
    stored.resize(PresetName::Field().size(), '\0');
    m_engine.setPresetName(index, std::move(stored));
    if (index < PresetName::kListEntries)
        m_view.setLoadListEntry(index, PresetList::loadEntry(m_engine.presetNames(), index));

    const auto generation = link.generation();
    m_engine.scheduler().pumpWait(kSavePauseMs);
    m_engine.resumeOnSameLink(generation);
}

bool PresetTransfer::RzEdit1KeyPress(char32_t key) {
    switch (PresetName::filterKey(key)) {
        case PresetName::KeyAction::Pass:
            return true;
        case PresetName::KeyAction::Save:
            RzButton10Click();
            return false;
        case PresetName::KeyAction::Discard:
            break;
    }
    return false;
}

void PresetTransfer::RzEdit1Click() {
    if (!m_selectOnClick) return;
    m_view.selectWholePresetName();
    m_selectOnClick = false;
}

void PresetTransfer::RzEdit1Exit() {
    m_selectOnClick = true;
}

void PresetTransfer::RzComboBox11Change(int index) {
    const auto& names = m_engine.presetNames();
    if (index < 0 || index >= static_cast<int>(names.size())) return;
    m_view.setPresetName(PresetList::shownName(names[static_cast<std::size_t>(index)]));
}

void PresetTransfer::presetLoadAnswered() {
    m_engine.flags().setPresetLoadPending(false);
    m_timer22->stop();
    m_transfer.hideProgressBox();
    m_transfer.UnlockPanels();
}

void PresetTransfer::presetSaveAcknowledged() {
    m_engine.flags().setPresetSaveAckPending(false);
    m_timer11->start();
}

void PresetTransfer::savedMessage() {
    m_timer11->stop();
    // Read the settings again: they carry the new last loaded group.
    m_engine.MarkSettingsRequest();
    m_dialogs.showMessage(protocolText(ProtocolText::PresetSaved, m_engine.edition()));
}

void PresetTransfer::loadTimedOut() {
    m_timer22->stop();
    // Its connect cleared the flag and freed the window; it may be running a
    // transfer of its own now.
    if (m_engine.laterConnectionOwns(m_loadGeneration)) return;
    m_engine.flags().setPresetLoadPending(false);
    m_transfer.hideProgressBox();
    m_transfer.UnlockPanels();
    // Closed or replaced meanwhile: the connection has its own state now.
    if (!m_engine.resumeOnSameLink(m_loadGeneration)) return;
    m_dialogs.showMessage(presetsText(PresetsText::Overtime, m_engine.edition()));
}

void PresetTransfer::progressTick() {
    if (m_engine.laterConnectionOwns(m_loadGeneration)) {
        m_timer3->stop();  // the bar belongs to that connection now
        return;
    }
    ++m_progress;
    m_transfer.setProgressBar(10 * m_progress);
    if (m_progress >= 10) m_timer3->stop();
}

}  // namespace ampdesk

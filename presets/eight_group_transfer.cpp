#include "eight_group_transfer.h"

#include "eight_group_file.h"
#include "presets_texts.h"
#include "save_lines.h"

namespace ampdesk {

EightGroupTransfer::EightGroupTransfer(ProtocolEngine& engine, Dialogs& dialogs,
                                       TransferView& transfer, FileStore& files)
    : m_engine(engine), m_dialogs(dialogs), m_transfer(transfer), m_files(files) {
    auto& s = engine.scheduler();
    m_timer9 = s.createTimer("Timer9", 16000, [this] { saveTimedOut(); });
    m_fsaveDialog4 = s.createTimer("FSaveDialog4", 10, [this] {
        m_fsaveDialog4->stop();
        saveMemo();
    });
}

void EightGroupTransfer::storedGroupsCollected() {
    m_timer9->stop();
    m_transfer.hideProgressBox();
    m_transfer.UnlockPanels();
    m_engine.flags().stopCollecting();
    if (m_engine.edition() == Edition::A)
        m_fsaveDialog4->start();
    else
        saveMemo();
}

void EightGroupTransfer::saveTimedOut() {
    // Replies still coming in are collected; the 20th opens the dialog.
    m_timer9->stop();
    m_transfer.hideProgressBox();
    m_transfer.UnlockPanels();
    m_engine.timers().startPollingAndScan();
    m_dialogs.showMessage(presetsText(PresetsText::Overtime, m_engine.edition()));
}

void EightGroupTransfer::saveMemo() {
    saveLinesWithDialog(m_dialogs, m_files, EightGroupFile::dialogOptions(m_engine.edition()),
                        m_engine.data().RzMemo1);
}

}  // namespace ampdesk

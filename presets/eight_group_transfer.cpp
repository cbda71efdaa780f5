#include "eight_group_transfer.h"

#include "busy_scope.h"
#include "device_frame.h"
#include "eight_group_file.h"
#include "files_texts.h"
#include "preset_transfer.h"
#include "presets_texts.h"
#include "save_lines.h"

namespace ampdesk {

namespace {
constexpr int kStartPauseMs = 50;
constexpr int kEightGroupHeaderPauseMs = 50;
constexpr int kSettlePauseMs = 1000;
constexpr int kNamesPauseMs = 50;
}  // namespace

EightGroupTransfer::EightGroupTransfer(ProtocolEngine& engine, Dialogs& dialogs,
                                       TransferView& transfer, FileStore& files,
                                       std::function<void()> closePanel)
    : m_engine(engine),
      m_dialogs(dialogs),
      m_transfer(transfer),
      m_files(files),
      m_closePanel(std::move(closePanel)) {
    auto& s = engine.scheduler();
    m_timer8 = s.createTimer("Timer8", 700, [this] { requestTick(); });
    m_timer9 = s.createTimer("Timer9", 16000, [this] { saveTimedOut(); });
    m_fsaveDialog4 =
        createSaveDialogTimer(s, "FSaveDialog4", dialogs, files,
                              EightGroupFile::dialogOptions(engine.edition()), m_rzMemo1);
    m_timer10 = s.createTimer("Timer10", 1000, [this] { writeTick(); });
}

// ---- Save ----------------------------------------------------------------------

void EightGroupTransfer::Button4Click() {
    auto& link = m_engine.link();
    if (!link.PortOpen() || m_clickRunning) return;
    const BusyScope busy(m_clickRunning);
    if (m_engine.edition() == Edition::B) m_closePanel();
    // Edits go out first: nothing else may come between the requests.
    m_engine.beginTransfer(SendScheduler::EarlierEdits::Send);
    if (!m_engine.pauseOnSameLink(kStartPauseMs)) return;
    m_engine.clearLineBuffers();
    m_requests = 0;
    m_engine.flags().startCollecting();
    m_transfer.showProgressBox(ProgressKind::Transfer);
    m_transfer.LockPanels();
    m_rzMemo1.clear();
    m_saveGeneration = link.generation();
    // Restarted, not just enabled: the time-out of a save on an earlier
    // connection may still be running.
    m_timer9->stop();
    m_timer8->start();
    m_timer9->start();
}

void EightGroupTransfer::requestTick() {
    auto& link = m_engine.link();
    if (link.generation() != m_saveGeneration) {
        // The connection ended; Timer9 tidies up.
        m_timer8->stop();
        return;
    }
    const int n = ++m_requests;
    // Answers still coming in stay in the buffer.
    m_engine.sendFrame(
        DeviceFrame::storedGroupRequest(m_engine.ids().DeviceId, static_cast<std::uint8_t>(n)));
    m_transfer.setProgressBar(5 * n);
    if (n >= kGroups) m_timer8->stop();
}

void EightGroupTransfer::storedGroupsCollected() {
    m_timer9->stop();
    m_transfer.hideProgressBox();
    m_transfer.UnlockPanels();
    m_engine.flags().stopCollecting();
    if (m_engine.edition() == Edition::A)
        m_fsaveDialog4->start();
    else
        saveLinesWithDialog(m_dialogs, m_files, EightGroupFile::dialogOptions(Edition::B),
                            m_rzMemo1);
}

void EightGroupTransfer::saveTimedOut() {
    m_timer9->stop();
    if (m_engine.link().generation() != m_saveGeneration) {
        // Closed or replaced meanwhile: nothing more will come on this link.
        m_timer8->stop();
        m_engine.flags().stopCollecting();
        if (m_engine.laterConnectionOwns(m_saveGeneration)) return;
        m_transfer.hideProgressBox();
        m_transfer.UnlockPanels();
        return;
    }
    m_transfer.hideProgressBox();
    m_transfer.UnlockPanels();
    // Replies still coming in are collected; the 20th opens the dialog.
    m_engine.resumeOnSameLink(m_saveGeneration);
    m_dialogs.showMessage(presetsText(PresetsText::Overtime, m_engine.edition()));
}

// ---- Load ----------------------------------------------------------------------

void EightGroupTransfer::Button5Click() {
    auto& link = m_engine.link();
    // A load already writing keeps the panels locked; this guards the gap.
    if (!link.PortOpen() || m_clickRunning || m_timer10->enabled() || m_written != 0) return;
    const BusyScope busy(m_clickRunning);
    const bool editionA = m_engine.edition() == Edition::A;
    if (!editionA) m_closePanel();
    // Edition B polls no more while the dialog is open.
    auto dialogPause = m_engine.pausePolling(!editionA);
    m_rzMemo1.clear();
    const auto generation = link.generation();
    const auto path = m_dialogs.getOpenFileName(EightGroupFile::dialogOptions(m_engine.edition()));
    // The dialog is modal: the connection may have ended meanwhile.
    if (link.generation() != generation) return;
    if (path) {
        auto read = m_files.readLines(*path);
        if (!read.ok) {
            dialogPause.end();
            m_dialogs.showMessage(fileErrorMessage(*path, read.error), {}, MessageIcon::Error);
            return;
        }
        m_rzMemo1 = std::move(read.lines);
    }
    auto contents = EightGroupFile::read(m_rzMemo1);
    if (contents.verdict == FileVerdict::Empty) {
        dialogPause.end();
        return;
    }
    if (contents.verdict == FileVerdict::Damaged) {
        dialogPause.end();
        m_dialogs.showMessage(filesText(FilesText::FileDamaged, m_engine.edition()));
        return;
    }
    m_loadLines = std::move(contents.blockTexts);
    m_transfer.showProgressBox(ProgressKind::Transfer);
    m_transfer.LockPanels();
    // The stored groups leave the settings in use alone, so the edits made
    // so far still count: they go out now, and nothing else may come between
    // a group's header and its payload.
    m_engine.beginTransfer(SendScheduler::EarlierEdits::Send);
    dialogPause.handOver();
    m_written = 0;
    m_loadGeneration = generation;
    m_timer10->start();
}

void EightGroupTransfer::writeTick() {
    m_timer10->stop();
    // Between the writes nothing may poll, whatever restarted it meanwhile.
    m_engine.stopPolling();
    if (m_engine.link().generation() != m_loadGeneration) return endLoad(false);

    const std::string line = m_loadLines[static_cast<std::size_t>(m_written)];
    const int n = ++m_written;
    if (!m_engine.writeBlock(n, line, kEightGroupHeaderPauseMs)) return endLoad(false);
    if (n < kGroups) m_timer10->start();
    m_transfer.setProgressBar(5 * n);
    if (n < kGroups) return;

    if (!m_engine.pauseOnSameLink(kSettlePauseMs)) return endLoad(false);
    // The names answer refreshes the lists and restarts the send scheduler.
    m_engine.requestFrame(DeviceFrame::namesRequest(m_engine.ids().DeviceId));
    if (!m_engine.pauseOnSameLink(kNamesPauseMs)) return endLoad(false);
    endLoad(true);
}

void EightGroupTransfer::endLoad(bool restartPolling) {
    m_timer10->stop();
    m_written = 0;
    m_loadLines.clear();
    // The names answer restarts both too; without it edits would wait forever.
    if (restartPolling) m_engine.resumeOnSameLink(m_loadGeneration);
    if (m_engine.laterConnectionOwns(m_loadGeneration)) return;
    m_transfer.hideProgressBox();
    m_transfer.UnlockPanels();
}

}  // namespace ampdesk

#include "eight_group_transfer.h"

#include "busy_scope.h"
#include "device_frame.h"
#include "eight_group_file.h"
#include "files_texts.h"
#include "link_pause.h"
#include "preset_transfer.h"
#include "presets_texts.h"
#include "save_lines.h"

namespace ampdesk {

namespace {
constexpr int kStartPauseMs = 50;
constexpr int kHeaderPauseMs = 50;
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
    m_fsaveDialog4 = createSaveDialogTimer(s, "FSaveDialog4", dialogs, files,
                                           EightGroupFile::dialogOptions(engine.edition()),
                                           engine.data().RzMemo1);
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
    if (!pauseOnSameLink(m_engine, kStartPauseMs)) return;
    link.RxHexBuffer.clear();
    m_requests = 0;
    m_engine.flags().startCollecting();
    m_transfer.showProgressBox(ProgressKind::Transfer);
    m_transfer.LockPanels();
    m_engine.data().RzMemo1.clear();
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
    sendFrame(link, DeviceFrame::storedGroupRequest(m_engine.ids().DeviceId,
                                                    static_cast<std::uint8_t>(n)));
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
                            m_engine.data().RzMemo1);
}

void EightGroupTransfer::saveTimedOut() {
    m_timer9->stop();
    if (m_engine.link().generation() != m_saveGeneration) {
        // Closed or replaced meanwhile: nothing more will come on this link.
        m_timer8->stop();
        m_engine.flags().stopCollecting();
        if (laterConnectionOwns(m_engine, m_saveGeneration)) return;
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
    auto& timers = m_engine.timers();
    if (!editionA) {
        m_closePanel();
        timers.Timer1->stop();
        timers.intimer->stop();
    }
    auto& memo = m_engine.data().RzMemo1;
    memo.clear();
    const auto generation = link.generation();
    const auto path = m_dialogs.getOpenFileName(EightGroupFile::dialogOptions(m_engine.edition()));
    // The dialog is modal: the connection may have ended meanwhile.
    if (link.generation() != generation) return;
    if (path) {
        auto read = m_files.readLines(*path);
        if (!read.ok) {
            timers.Timer1->start();
            m_dialogs.showMessage(fileErrorMessage(*path, read.error), {}, MessageIcon::Error);
            return;
        }
        memo = std::move(read.lines);
    }
    auto contents = EightGroupFile::read(memo);
    if (contents.verdict == FileVerdict::Empty) {
        timers.Timer1->start();
        return;
    }
    if (contents.verdict == FileVerdict::Damaged) {
        timers.Timer1->start();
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
    m_written = 0;
    m_loadGeneration = generation;
    m_timer10->start();
}

void EightGroupTransfer::writeTick() {
    auto& timers = m_engine.timers();
    m_timer10->stop();
    timers.Timer1->stop();
    timers.intimer->stop();
    if (m_engine.link().generation() != m_loadGeneration) return endLoad(false);

    m_engine.data().HeldBlockText = m_loadLines[static_cast<std::size_t>(m_written)];
    const int n = ++m_written;
    auto& sender = m_engine.sender();
    sender.WriteBlockHeader(n);
    if (!pauseOnSameLink(m_engine, kHeaderPauseMs)) return endLoad(false);
    sender.WriteBlockPayload(n);
    if (n < kGroups) m_timer10->start();
    m_transfer.setProgressBar(5 * n);
    if (n < kGroups) return;

    if (!pauseOnSameLink(m_engine, kSettlePauseMs)) return endLoad(false);
    auto& link = m_engine.link();
    link.RxHexBuffer.clear();
    link.TxBytes.clear();
    // The names answer refreshes the lists and restarts the send scheduler.
    sendFrame(link, DeviceFrame::namesRequest(m_engine.ids().DeviceId));
    if (!pauseOnSameLink(m_engine, kNamesPauseMs)) return endLoad(false);
    endLoad(true);
}

void EightGroupTransfer::endLoad(bool restartPolling) {
    m_timer10->stop();
    m_written = 0;
    m_loadLines.clear();
    // The names answer restarts both too; without it edits would wait forever.
    if (restartPolling) m_engine.resumeOnSameLink(m_loadGeneration);
    if (laterConnectionOwns(m_engine, m_loadGeneration)) return;
    m_transfer.hideProgressBox();
    m_transfer.UnlockPanels();
}

}  // namespace ampdesk

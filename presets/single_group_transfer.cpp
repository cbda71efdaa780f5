#include "single_group_transfer.h"

#include "block_codec.h"
#include "busy_scope.h"
#include "device_frame.h"
#include "files_texts.h"
#include "group_file.h"
#include "preset_transfer.h"
#include "presets_texts.h"
#include "save_lines.h"
#include "send_scheduler.h"
#include "single_group_file.h"

namespace ampdesk {

// The files hold block texts as the amplifier sends them.
static_assert(kGroupFileLineLength == BlockCodec::kBlockTextLength);

namespace {
constexpr int kRequestPauseMs = 50;
constexpr int kSingleGroupHeaderPauseMs = 100;
// The amplifier stores the block meanwhile; it answers nothing we wait for.
constexpr int kStorePauseMs = 8000;
}  // namespace

SingleGroupTransfer::SingleGroupTransfer(ProtocolEngine& engine, Dialogs& dialogs,
                                         TransferView& transfer, FileStore& files,
                                         std::function<void()> closePanel)
    : m_engine(engine),
      m_dialogs(dialogs),
      m_transfer(transfer),
      m_files(files),
      m_closePanel(std::move(closePanel)) {
    auto& s = engine.scheduler();
    m_fsaveDialog3 =
        createSaveDialogTimer(s, "FSaveDialog3", dialogs, files,
                              SingleGroupFile::dialogOptions(engine.edition()), m_rzMemo1);
    m_timer12 = s.createTimer("Timer12", 800, [this] { progressTick(); });
    m_saveTimeout = s.createTimer("singleSaveTimeout", kSaveTimeoutMs, [this] { saveTimedOut(); });
}

void SingleGroupTransfer::Button6Click() {
    auto& link = m_engine.link();
    if (!link.PortOpen() || m_running) return;
    const BusyScope busy(m_running);
    m_transfer.LockPanels();
    // The file is to hold what the window shows: the edits made so far first.
    m_engine.beginTransfer(SendScheduler::EarlierEdits::Send);
    m_engine.flags().setSingleSavePending(true);
    if (!m_engine.pauseOnSameLink(kRequestPauseMs)) {
        m_engine.flags().setSingleSavePending(false);
        m_transfer.UnlockPanels();
        return;
    }
    m_rzMemo1.clear();
    m_engine.requestFrame(DeviceFrame::blockRequest(m_engine.ids().DeviceId));
    m_saveGeneration = link.generation();
    // Polling stays stopped until the answer comes (it would be saved, not
    // applied, whatever asked for it), or until the time-out gives up on it.
    m_saveTimeout->stop();
    m_saveTimeout->start();
    const bool sameLink = m_engine.pauseOnSameLink(kRequestPauseMs);
    m_transfer.hideProgressBox();
    m_transfer.UnlockPanels();
    if (!sameLink) m_engine.flags().setSingleSavePending(false);
}

void SingleGroupTransfer::Button7Click() {
    auto& link = m_engine.link();
    if (!link.PortOpen() || m_running) return;
    const BusyScope busy(m_running);
    const bool editionA = m_engine.edition() == Edition::A;
    if (!editionA) m_closePanel();
    // Edition B polls no more while the dialog is open.
    auto dialogPause = m_engine.pausePolling(!editionA);
    m_rzMemo1.clear();
    const auto generation = link.generation();
    const auto path = m_dialogs.getOpenFileName(SingleGroupFile::dialogOptions(m_engine.edition()));
    // The dialog is modal: the connection may have ended meanwhile.
    if (link.generation() != generation) return;
    if (!path) return;  // polling runs again as the pause ends
    auto read = m_files.readLines(*path);
    if (!read.ok) {
        dialogPause.end();
        m_dialogs.showMessage(fileErrorMessage(*path, read.error), {}, MessageIcon::Error);
        return;
    }
    m_rzMemo1 = std::move(read.lines);
    auto contents = SingleGroupFile::read(m_rzMemo1);
    if (contents.verdict != FileVerdict::Good) {
        dialogPause.end();
        m_dialogs.showMessage(filesText(FilesText::FileDamaged, m_engine.edition()));
        return;
    }
    const std::string block = std::move(contents.blockText);

    m_transfer.showProgressBox(ProgressKind::Transfer);
    m_transfer.LockPanels();
    m_progress = 0;
    m_loadGeneration = generation;
    m_timer12->start();
    // The file's block supersedes the edits still queued; nothing may come
    // between the header and its payload, nor after them.
    m_engine.beginTransfer(SendScheduler::EarlierEdits::Drop);
    dialogPause.handOver();
    if (!m_engine.writeBlock(SendScheduler::kSettingsInUse, block, kSingleGroupHeaderPauseMs))
        return abandonLoad();
    // The file's block becomes what the window shows.
    m_engine.applyBlockText(block);
    if (!m_engine.pauseOnSameLink(kStorePauseMs)) return abandonLoad();
    m_engine.resumeOnSameLink(generation);
    m_transfer.hideProgressBox();
    m_transfer.UnlockPanels();
}

void SingleGroupTransfer::abandonLoad() {
    m_timer12->stop();
    if (m_engine.laterConnectionOwns(m_loadGeneration)) return;
    m_transfer.hideProgressBox();
    m_transfer.UnlockPanels();
}

void SingleGroupTransfer::progressTick() {
    if (m_engine.laterConnectionOwns(m_loadGeneration)) {
        m_timer12->stop();  // the bar belongs to that connection now
        return;
    }
    ++m_progress;
    m_transfer.setProgressBar(10 * m_progress);
    if (m_progress >= 10) m_timer12->stop();
}

void SingleGroupTransfer::saveTimedOut() {
    m_saveTimeout->stop();
    auto& flags = m_engine.flags();
    if (!flags.singleSavePending()) return;
    // Without the flag cleared the next block of any kind would go to a
    // file, and with polling off edits would never be sent.
    flags.setSingleSavePending(false);
    if (!m_engine.resumeOnSameLink(m_saveGeneration)) return;
    m_dialogs.showMessage(presetsText(PresetsText::Overtime, m_engine.edition()));
}

void SingleGroupTransfer::parameterBlockArrived() {
    // A save whose answer never came must not take the block of a later
    // connection: that one is to be applied, or the connect never ends.
    auto& flags = m_engine.flags();
    if (flags.singleSavePending() && m_engine.link().generation() != m_saveGeneration)
        flags.setSingleSavePending(false);
}

void SingleGroupTransfer::blockForFile(const std::string& blockLine) {
    m_engine.flags().setSingleSavePending(false);
    m_saveTimeout->stop();
    auto& memo = m_rzMemo1;
    if (m_engine.edition() == Edition::A) {
        memo.assign(1, blockLine);
        m_fsaveDialog3->start();
        return;
    }
    // Edition B asks for the file first; the memo holds the line only once
    // a name was given.
    const auto options = SingleGroupFile::dialogOptions(m_engine.edition());
    const auto path = m_dialogs.getSaveFileName(options);
    if (!path) return;
    memo.assign(1, blockLine);
    const auto result = m_files.writeText(*path, SingleGroupFile::write(blockLine));
    if (!result.ok)
        m_dialogs.showMessage(fileErrorMessage(*path, result.error), {}, MessageIcon::Error);
}

}  // namespace ampdesk

#include "initial_data_controller.h"

#include "device_frame.h"
#include "devices_texts.h"
#include "file_store.h"
#include "files_texts.h"
#include "save_lines.h"
#include "single_group_file.h"

namespace ampdesk {

namespace {
constexpr int kProgressSteps = 20;
constexpr int kProgressPercentPerStep = 5;
constexpr int kStatusPauseMs = 500;
constexpr int kHeaderPauseMs = 100;
constexpr int kSecondWritePauseMs = 1000;
}  // namespace

InitialDataController::InitialDataController(ProtocolEngine& engine, Dialogs& dialogs,
                                             FileStore& files, ConnectionView& view,
                                             TransferView& transfer,
                                             ConnectionController& connection)
    : m_engine(engine),
      m_dialogs(dialogs),
      m_files(files),
      m_view(view),
      m_transfer(transfer),
      m_connection(connection),
      m_edition(engine.edition()) {
    auto& s = engine.scheduler();
    m_trunon1 = s.createTimer("trunon1", 10, [this] {
        m_trunon1->stop();
        m_timer332->stop();
        copyHeldBlock();
    });
    m_timer332 = s.createTimer("Timer332", 1500, [this] { noReply(); });
    m_timer333 = s.createTimer("Timer333", 300, [this] { progressTick(*m_timer333); });
    m_timer342 = s.createTimer("Timer342", 200, [this] { progressTick(*m_timer342); });
    // A copy ends with its connection: left running, the no-reply timer
    // would bring the box back while disconnected, and a progress timer
    // would unlock the next broadcast connect before any data was copied.
    connection.onDisconnect([this] { endCopying(); });
}

void InitialDataController::endCopying() {
    m_trunon1->stop();
    m_timer332->stop();
    m_timer333->stop();
    m_timer342->stop();
}

void InitialDataController::Button10Click(const std::string& text) {
    const auto shown = IdEntry::parseShownId(text);
    if (!shown) {
        m_view.setInitialDataSourceText(std::to_string(m_sourceId + 1));
        m_dialogs.showMessage(devicesText(DevicesText::IdOutOfRange, m_edition));
        return;
    }
    startCopying(*m_timer333);
    m_timer332->start();
    m_engine.flags().setInitialData(true);
    m_sourceId = *shown - 1;
    m_engine.requestFrame(DeviceFrame::blockRequest(static_cast<std::uint8_t>(m_sourceId)));
}

void InitialDataController::startCopying(Timer& progressTimer) {
    m_view.hideInitialDataBox();
    if (m_edition == Edition::A) m_view.showEditorsArea(true);
    m_transfer.showProgressBox(ProgressKind::Transfer);
    m_progress = 0;
    progressTimer.start();
}

void InitialDataController::progressTick(Timer& timer) {
    ++m_progress;
    m_transfer.setProgressBar(m_progress * kProgressPercentPerStep);
    if (m_progress < kProgressSteps) return;
    // The box goes whether or not the copy has finished by now.
    timer.stop();
    m_view.hideInitialDataBox();
    m_transfer.hideProgressBox();
    if (m_edition == Edition::A) m_view.showEditorsArea(true);
    m_transfer.UnlockPanels();
}

void InitialDataController::noReply() {
    m_transfer.hideProgressBox();
    m_view.showInitialDataBox();
    if (m_edition == Edition::A) m_view.showEditorsArea(false);
    m_timer332->stop();
    m_timer333->stop();
    // The flag stays set: a late reply still starts the copy.
    m_dialogs.showMessage(devicesText(DevicesText::InitialDataNoReply, m_edition));
}

void InitialDataController::heldBlockReady(const std::string& blockText) {
    m_engine.flags().setInitialData(false);
    m_heldBlock = blockText;
    // The block is taken: left in the buffer, the next batch would see it
    // again as an ordinary block answer.
    m_engine.clearLineBuffers();
    m_trunon1->start();
}

void InitialDataController::copyHeldBlock() {
    // The copied block supersedes anything still queued.
    m_engine.beginTransfer(SendScheduler::EarlierEdits::Drop);
    const auto generation = m_engine.link().generation();
    if (!writeHeldBlockTwice(kSecondWritePauseMs)) return;
    applyHeldBlock(generation);
}

void InitialDataController::Button11Click() {
    auto& link = m_engine.link();
    if (!link.PortOpen()) return;
    m_engine.stopPollingAndScan();
    m_heldBlock.clear();
    const auto generation = link.generation();
    const auto path = m_dialogs.getOpenFileName(SingleGroupFile::dialogOptions(m_edition));
    // The dialog is modal: a line that dropped meanwhile gets no copy, and
    // its progress timer would later unlock the next connection's panels.
    if (link.generation() != generation || !link.PortOpen()) return;
    if (!path) return;
    const auto lines = m_files.readLines(*path);
    if (!lines.ok) {
        m_dialogs.showMessage(fileErrorMessage(*path, lines.error), {}, MessageIcon::Error);
        return;
    }
    const auto contents = SingleGroupFile::read(lines.lines);
    if (contents.verdict == FileVerdict::Empty) return;
    if (contents.verdict == FileVerdict::Damaged) {
        m_dialogs.showMessage(filesText(FilesText::FileDamaged, m_edition));
        return;
    }
    m_heldBlock = contents.blockText;
    startCopying(*m_timer342);
    m_engine.beginTransfer(SendScheduler::EarlierEdits::Drop);
    if (!writeHeldBlockTwice(kHeaderPauseMs)) return;
    applyHeldBlock(generation);
}

void InitialDataController::SpeedButton3Click() {
    m_connection.setButtonCaption(devicesText(DevicesText::Button3InitialDataClose, m_edition));
    m_connection.Button3Click();
}

bool InitialDataController::writeHeldBlockTwice(int secondHeaderPauseMs) {
    // Every pause is measured against the link the copy began on.
    const auto generation = m_engine.link().generation();
    const auto status = DeviceFrame::statusRequest(ConnectionIds::kBroadcast);
    constexpr int inUse = SendScheduler::kSettingsInUse;
    if (!m_engine.pauseOnSameLink(kStatusPauseMs, generation)) return false;
    m_engine.sendFrame(status);
    if (!m_engine.pauseOnSameLink(kStatusPauseMs, generation)) return false;
    m_engine.sendFrame(status);
    if (!m_engine.pauseOnSameLink(kStatusPauseMs, generation)) return false;
    if (!m_engine.writeBlock(inUse, m_heldBlock, kHeaderPauseMs, generation)) return false;
    if (!m_engine.pauseOnSameLink(kSecondWritePauseMs, generation)) return false;
    return m_engine.writeBlock(inUse, m_heldBlock, secondHeaderPauseMs, generation);
}

void InitialDataController::applyHeldBlock(std::uint64_t generation) {
    m_engine.applyBlockText(m_heldBlock);
    m_engine.scheduler().pumpWait(kSecondWritePauseMs);
    // Broadcast: nobody answers polls, so only the send scheduler runs.
    m_engine.resumeScanOnSameLink(generation);
}

}  // namespace ampdesk

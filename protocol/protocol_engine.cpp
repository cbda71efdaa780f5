/*
 * Ties the protocol's parts to one shared context and offers the sequences that the rest of the
 * program may run on them. Received data enters through the link, which calls the dispatcher
 * installed here; outgoing frames leave through sendFrame or the send scheduler. Operations that
 * wait compare the link's generation before and after, because the connection may have changed
 * meanwhile.
 */
#include "protocol_engine.h"

namespace ampdesk {

// The parts are built from m_ctx and from each other, so the members' declaration order must keep
// m_ctx first and m_dispatcher last.
ProtocolEngine::ProtocolEngine(Scheduler& scheduler, SerialLink& link, Dialogs& dialogs,
                               Edition edition, ProtocolPorts ports)
    : m_ctx(scheduler, link, dialogs, edition, ports),
      m_sender(m_ctx),
      m_poller(m_ctx),
      m_blocks(m_ctx, m_sender),
      m_dispatcher(m_ctx, m_blocks, m_poller, m_sender) {
    m_ctx.link.setDispatcher([this] { m_dispatcher.Dispatch(); });
}

ProtocolEngine::~ProtocolEngine() {
    // The installed handler captures this, so it must be gone before the engine is.
    m_ctx.link.setDispatcher({});
}

void ProtocolEngine::setPresetName(int index, std::string stored) {
    if (index < 0 || index >= static_cast<int>(m_ctx.PresetNames.size())) return;
    m_ctx.PresetNames[static_cast<std::size_t>(index)] = std::move(stored);
}

void ProtocolEngine::sendFrame(const DeviceFrame& frame) {
    // The qualified name is needed: plain sendFrame would find this member, which takes no link.
    ampdesk::sendFrame(m_ctx.link, frame);
}

void ProtocolEngine::requestFrame(const DeviceFrame& frame) {
    clearLineBuffers();
    ampdesk::sendFrame(m_ctx.link, frame);
}

void ProtocolEngine::clearLineBuffers() {
    m_ctx.link.RxHexBuffer.clear();
    m_ctx.link.TxBytes.clear();
}

void ProtocolEngine::startHandshake() {
    auto& link = m_ctx.link;
    link.TxBytes.clear();
    ampdesk::sendFrame(link, DeviceFrame::blockRequest(m_ctx.ids.DeviceId));
    m_ctx.timers.chcon->start();
}

void ProtocolEngine::endConnection() {
    m_ctx.timers.stopPollingAndScan();
    m_ctx.timers.chcon->stop();
    m_ctx.link.TxBytes.clear();
}

void ProtocolEngine::stopPollingAndScan() {
    m_ctx.timers.stopPollingAndScan();
}

void ProtocolEngine::stopPolling() {
    m_ctx.timers.stopPolling();
}

bool ProtocolEngine::pollingRunning() const {
    return m_ctx.timers.Timer1->enabled();
}

// The generation is noted even when nothing is paused, since end() may still start polling and
// needs it.
ProtocolEngine::PollingPause::PollingPause(ProtocolEngine& engine, bool pause)
    : m_engine(engine), m_generation(engine.m_ctx.link.generation()), m_paused(pause) {
    if (m_paused) m_engine.stopPolling();
}

ProtocolEngine::PollingPause::~PollingPause() {
    if (m_paused && !m_done) end();
}

void ProtocolEngine::PollingPause::end() {
    m_done = true;
    auto& ctx = m_engine.m_ctx;
    // Only Timer1 is started, because stopPolling left the send scan alone.
    if (ctx.sameLinkOpen(m_generation)) ctx.timers.Timer1->start();
}

bool ProtocolEngine::resumeScanOnSameLink(std::uint64_t generation) {
    if (!m_ctx.sameLinkOpen(generation)) return false;
    m_ctx.timers.sendTimer->start();
    return true;
}

bool ProtocolEngine::pauseOnSameLink(int ms, std::uint64_t generation) {
    // pumpWait lets other events run, which may close or replace the link, so it is tested only
    // afterwards.
    m_ctx.scheduler.pumpWait(ms);
    return m_ctx.sameLinkOpen(generation);
}

bool ProtocolEngine::laterConnectionOwns(std::uint64_t generation) const {
    const auto& link = m_ctx.link;
    return link.generation() != generation && link.PortOpen();
}

// ApplyBlockText reads its text from the receive buffer, so the block replaces whatever was
// received there, and is cleared afterwards so that it is not taken for an answer.
void ProtocolEngine::applyBlockText(const std::string& blockText) {
    auto& buffer = m_ctx.link.RxHexBuffer;
    buffer = blockText;
    m_blocks.ApplyBlockText();
    buffer.clear();
}

bool ProtocolEngine::writeBlock(int target, const std::string& blockText, int headerPauseMs,
                                std::optional<std::uint64_t> generation) {
    m_sender.WriteBlockHeader(target);
    // The default generation is read before the wait starts; read afterwards, it would match a new
    // connection, and the payload would go there without its header.
    if (!pauseOnSameLink(headerPauseMs, generation.value_or(m_ctx.link.generation()))) return false;
    m_sender.WriteBlockPayload(target, blockText);
    return true;
}

bool ProtocolEngine::settingsReadOnThisLink() const {
    const auto& link = m_ctx.link;
    return link.PortOpen() && m_ctx.settingsLink == link.generation();
}

// Has a side effect: when the settings are merely unread, it also queues the request for them.
// Broadcast is tested first, so nothing is queued there.
std::optional<ProtocolText> ProtocolEngine::settingsWriteRefusal() {
    if (m_ctx.ids.broadcast()) return ProtocolText::SettingsWriteInBroadcast;
    if (settingsReadOnThisLink()) return std::nullopt;
    m_sender.MarkSettingsRequest();
    return ProtocolText::SettingsNotReadYet;
}

}  // namespace ampdesk

#include "protocol_engine.h"

namespace ampdesk {

ProtocolEngine::ProtocolEngine(Scheduler& scheduler, SerialLink& link, Dialogs& dialogs,
                               Edition edition, ProtocolPorts ports)
    : m_ctx(scheduler, link, dialogs, edition, ports),
      m_sender(m_ctx),
      m_poller(m_ctx, m_sender),
      m_blocks(m_ctx, m_sender),
      m_dispatcher(m_ctx, m_blocks, m_poller, m_sender) {
    m_ctx.link.setDispatcher([this] { m_dispatcher.Dispatch(); });
}

ProtocolEngine::~ProtocolEngine() {
    m_ctx.link.setDispatcher({});
}

bool ProtocolEngine::resumeOnSameLink(std::uint64_t generation) {
    const auto& link = m_ctx.link;
    if (link.generation() != generation || !link.PortOpen()) return false;
    m_ctx.timers.startPollingAndScan();
    return true;
}

bool ProtocolEngine::settingsReadOnThisLink() const {
    const auto& link = m_ctx.link;
    return link.PortOpen() && m_ctx.settingsLink == link.generation();
}

std::optional<ProtocolText> ProtocolEngine::settingsWriteRefusal() {
    if (m_ctx.ids.broadcast()) return ProtocolText::SettingsWriteInBroadcast;
    if (settingsReadOnThisLink()) return std::nullopt;
    m_sender.MarkSettingsRequest();
    return ProtocolText::SettingsNotReadYet;
}

}  // namespace ampdesk

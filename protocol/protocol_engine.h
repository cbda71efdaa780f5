#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "block_applier.h"
#include "dispatcher.h"
#include "protocol_context.h"
#include "protocol_texts.h"
#include "send_scheduler.h"
#include "status_poller.h"

namespace ampdesk {

// The device protocol as one object: device state, block codec, receive
// dispatcher, send scheduler, polling and watchdog, sharing one context.
// Construct it after the link; it installs itself as the link's dispatcher.
// The views and the event receiver must outlive it.
class ProtocolEngine {
public:
    ProtocolEngine(Scheduler& scheduler, SerialLink& link, Dialogs& dialogs, Edition edition,
                   ProtocolPorts ports);
    ~ProtocolEngine();
    ProtocolEngine(const ProtocolEngine&) = delete;
    ProtocolEngine& operator=(const ProtocolEngine&) = delete;

    Edition edition() const { return m_ctx.edition; }
    SerialLink& link() { return m_ctx.link; }
    Scheduler& scheduler() { return m_ctx.scheduler; }

    DeviceState& state() { return m_ctx.state; }
    ConnectionIds& ids() { return m_ctx.ids; }
    OperationFlags& flags() { return m_ctx.flags; }
    TransferData& data() { return m_ctx.data; }
    ProtocolTimers& timers() { return m_ctx.timers; }

    SendScheduler& sender() { return m_sender; }
    StatusPoller& poller() { return m_poller; }
    BlockApplier& blocks() { return m_blocks; }
    Dispatcher& dispatcher() { return m_dispatcher; }

    // Shorthands for the calls used most.
    void Dispatch() { m_dispatcher.Dispatch(); }
    void ApplyLiveBlock() { m_blocks.ApplyLiveBlock(); }
    void ApplyBlockText() { m_blocks.ApplyBlockText(); }
    void MarkSection(int messageType) { m_sender.MarkSection(messageType); }
    void MarkBand(int flatBand) { m_sender.MarkBand(flatBand); }
    void MarkSettingsRequest() { m_sender.MarkSettingsRequest(); }
    void ClearQueue() { m_sender.ClearQueue(); }

    // A transfer takes the line (see SendScheduler::beginTransfer).
    void beginTransfer(SendScheduler::EarlierEdits earlier) { m_sender.beginTransfer(earlier); }
    // The end of a transfer: polling and the send scan run again, but only on
    // the link the transfer began on and while it is still open; false when
    // it is gone (a later connect sets up its own).
    bool resumeOnSameLink(std::uint64_t generation);
    // The amplifier's settings were read on the link open now: a settings
    // write may echo them.
    bool settingsReadOnThisLink() const;
    // Why a settings write may not go out now, if it may not. It echoes the
    // last settings answer, which must come from this connection: bytes of
    // another amplifier, or zeros, would be written into this one. Broadcast
    // never gets an answer (and the write's ID would go to every amplifier
    // on the line); otherwise the settings are asked for, so that a retry
    // goes through.
    std::optional<ProtocolText> settingsWriteRefusal();

private:
    ProtocolContext m_ctx;
    SendScheduler m_sender;
    StatusPoller m_poller;
    BlockApplier m_blocks;
    Dispatcher m_dispatcher;
};

}  // namespace ampdesk

#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "block_applier.h"
#include "device_frame.h"
#include "dispatcher.h"
#include "preset_list.h"
#include "protocol_context.h"
#include "protocol_texts.h"
#include "send_scheduler.h"
#include "status_poller.h"

namespace ampdesk {

// The device protocol as one object: device state, block codec, receive
// dispatcher, send scheduler, polling and watchdog, sharing one context.
// Construct it after the link; it installs itself as the link's dispatcher.
// The views and the event receiver must outlive it.
//
// Its timers and its receive and send buffers are its own: the operations
// below are what the rest of the program does with them.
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
    // The send queue as it stands; messages are marked through the engine.
    const SendScheduler& sender() const { return m_sender; }
    // The group names as the last names answer brought them.
    const PresetList::Names& presetNames() const { return m_ctx.PresetNames; }
    // A save names group index (0..19) at once: stored is the name as the
    // amplifier now holds it, padded like a names answer's.
    void setPresetName(int index, std::string stored);

    // ---- The send queue -----------------------------------------------------
    void MarkSection(int messageType) { m_sender.MarkSection(messageType); }
    void MarkOutputSection(int output, SendScheduler::OutputSection section) {
        m_sender.MarkOutputSection(output, section);
    }
    void MarkBand(int flatBand) { m_sender.MarkBand(flatBand); }
    void MarkCrossover(int channel) { m_sender.MarkCrossover(channel); }
    void MarkSettingsRequest() { m_sender.MarkSettingsRequest(); }
    void ClearQueue() { m_sender.ClearQueue(); }
    // See SendScheduler::setBandBypass.
    void setBandBypass(std::function<bool(int row)> bypassed) {
        m_sender.setBandBypass(std::move(bypassed));
    }
    // See SendScheduler::writeSettingsNext.
    void writeSettingsNext() { m_sender.writeSettingsNext(); }

    // ---- Frames -------------------------------------------------------------
    // Writes a frame; what has been received so far stays (answers of earlier
    // requests may still be coming in).
    void sendFrame(const DeviceFrame& frame);
    // Asks for an answer: whatever was received before is dropped first, so
    // that the answer starts the receive buffer.
    void requestFrame(const DeviceFrame& frame);
    // Drops what was received and not yet handled, and the frame last written.
    void clearLineBuffers();

    // ---- The connection -----------------------------------------------------
    // The connect's first request, the block in use, under the connect
    // time-out chcon (any byte received stops it).
    void startHandshake();
    // A disconnect: polling, the whole send cycle and the connect time-out
    // stop, and the frame last written is dropped.
    void endConnection();

    // ---- Polling and the send scan ------------------------------------------
    // Polling and the whole send cycle stop, as connects and transfers stop
    // them: a send or restart left pending would write a section frame or
    // restart polling in the middle of whatever follows.
    void stopPollingAndScan();
    // Polling and its watchdog stop; the send scan goes on.
    void stopPolling();
    // True while status polling runs (from the end of a connect's handshake,
    // paused by sends and transfers).
    bool pollingRunning() const;

    // Polling paused for a scope, as around a file dialog: anything may
    // happen meanwhile. Its end restarts polling, but only on the link it
    // began on and while that is still open (a later connect sets up its
    // own). Made by pausePolling.
    class PollingPause {
    public:
        ~PollingPause();
        PollingPause(const PollingPause&) = delete;
        PollingPause& operator=(const PollingPause&) = delete;

        // Polling runs again now, also when this pause stopped nothing
        // (whatever else stopped it); the scope's end does nothing more.
        void end();
        // What follows takes the line and restarts polling itself: the
        // scope's end leaves polling alone.
        void handOver() { m_done = true; }

    private:
        friend class ProtocolEngine;
        PollingPause(ProtocolEngine& engine, bool pause);

        ProtocolEngine& m_engine;
        std::uint64_t m_generation;
        bool m_paused;
        bool m_done = false;
    };
    // Pauses polling when pause is true; otherwise the scope's end leaves it
    // as it is, and only end() starts it.
    PollingPause pausePolling(bool pause = true) { return PollingPause(*this, pause); }

    // A transfer takes the line (see SendScheduler::beginTransfer).
    void beginTransfer(SendScheduler::EarlierEdits earlier) { m_sender.beginTransfer(earlier); }
    // The end of a transfer: polling and the send scan run again, but only on
    // the link the transfer began on and while it is still open; false when
    // it is gone (a later connect sets up its own).
    bool resumeOnSameLink(std::uint64_t generation) { return m_ctx.resumeOnSameLink(generation); }
    // The same for the send scan alone, as after a broadcast copy: nobody
    // answers polls there.
    bool resumeScanOnSameLink(std::uint64_t generation);
    // The responsive pause of a sequence: anything may happen meanwhile. False
    // when the link of generation (by default the one in use as the pause
    // begins) was closed, replaced or failed, or is not open at its end: the
    // sequence then ends without restarting polling or the send scan.
    bool pauseOnSameLink(int ms) { return pauseOnSameLink(ms, m_ctx.link.generation()); }
    bool pauseOnSameLink(int ms, std::uint64_t generation);
    // True when the link of generation is gone and a later connection is
    // open: that connection has set up the window afresh, so a transfer's
    // late end must not hide the progress box or unlock the panels.
    bool laterConnectionOwns(std::uint64_t generation) const;

    // ---- Blocks -------------------------------------------------------------
    // One pass of the dispatcher over what has been received.
    void Dispatch() { m_dispatcher.Dispatch(); }
    // The block at the start of the receive buffer, as an answer of a read.
    void ApplyLiveBlock() { m_blocks.ApplyLiveBlock(); }
    // A BlockText from a PC file, or one just written to the amplifier,
    // becomes what the window shows (see BlockApplier::ApplyBlockText).
    void applyBlockText(const std::string& blockText);
    // Writes a BlockText whole to target 25 (the settings in use) or stored
    // group 1..20: its header, the pause, then its payload (see
    // SendScheduler::WriteBlockHeader). The caller takes the line first. False
    // when the link was lost in the pause, as pauseOnSameLink tells it (by
    // default against the link in use as the pause begins); the payload then
    // stays unwritten.
    bool writeBlock(int target, const std::string& blockText, int headerPauseMs,
                    std::optional<std::uint64_t> generation = std::nullopt);

    // ---- Settings -----------------------------------------------------------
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

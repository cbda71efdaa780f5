#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "device_frame.h"
#include "protocol_context.h"

namespace ampdesk {

// The SendQueue of parameter messages and the timers that send them: editors
// mark a MessageType, marking builds the frame from DeviceState right away,
// and one message at a time goes out with polling paused around it
// (sendTimer 10 ms scan, Timer7 200 ms send, Timer4 300 ms restart).
// Also the whole-block writes of commands 0x28 and 0x29.
class SendScheduler {
public:
    static constexpr int kQueueSize = 50;
    // MessageTypes 1..9 are the output sections (3 x output + section + 1),
    // 10..27 the output bands, 30..35 the master bands.
    static constexpr int kMasterMain = 28;
    static constexpr int kSettingsWrite = 29;
    static constexpr int kMasterCrossover = 36;
    static constexpr int kSettingsRequest = 37;
    // Target of a whole-block write meaning the settings in use.
    static constexpr int kSettingsInUse = 25;

    enum class OutputSection { Main = 0, Crossover = 1, Limiter = 2 };

    explicit SendScheduler(ProtocolContext& context);
    SendScheduler(const SendScheduler&) = delete;
    SendScheduler& operator=(const SendScheduler&) = delete;

    // Types 1..36: nothing while PortOpen is false; otherwise builds the slot
    // frame with the DeviceId of this moment and sets the flag. Type 29 (the
    // settings write) clears RxHexBuffer first and afterwards, outside
    // broadcast, moves DeviceId to ShownId - 1 and the device-ID list along.
    void MarkSection(int messageType);
    // Edition A's bypass boxes: while row 0..5 is ticked, the master band of
    // that row is sent flat. Unset: nothing is bypassed.
    void setBandBypass(std::function<bool(int row)> bypassed) { m_bypassed = std::move(bypassed); }
    void MarkOutputSection(int output, OutputSection section);
    // Flat band 0..23.
    void MarkBand(int flatBand);
    // Crossover of channel 0..3 (3 = master).
    void MarkCrossover(int channel);
    // Sets flag 37 (no frame is built, no PortOpen test).
    void MarkSettingsRequest();
    // All 50 flags cleared. A message already taken stays with Timer7.
    void ClearQueue();

    // What becomes of the messages marked before a transfer takes the line.
    enum class EarlierEdits {
        // Written now, before anything of the transfer: the amplifier must
        // hold what the window shows before it is asked for its settings or
        // stores them.
        Send,
        // Dropped: the transfer's data supersedes them.
        Drop,
    };
    // A transfer takes the line: nothing but its own frames may reach the
    // port until it ends. Polling, the watchdog and the whole send cycle
    // stop (a message taken by Timer7 is sent or dropped with the others);
    // the settings request stays pending, since its answer would land inside
    // the transfer.
    void beginTransfer(EarlierEdits earlier);
    // An ID change: everything marked before it (built for the present
    // address, which the amplifier still has) is written at once; the
    // settings write follows as the next message of the cycle, and what is
    // marked later waits until the cycle restarts after it, so that it
    // reaches the new address only once the amplifier has taken it. Moves
    // DeviceId as MarkSection does. While a transfer holds the line the
    // write is only marked, and goes out after it.
    void writeSettingsNext();

    static int messageTypeOfOutputSection(int output, OutputSection section);
    static int messageTypeOfBand(int flatBand);
    static int messageTypeOfCrossover(int channel);
    // The section write of a parameter MessageType (1..28, 30..36) as marking
    // builds it from this state for this address, before edition A's bypass
    // boxes have their say; nothing for another type.
    static std::optional<DeviceFrame> sectionFrame(const DeviceState& state, std::uint8_t deviceId,
                                                   int messageType);

    bool pending(int messageType) const;
    // True while some message waits for the scan.
    bool queued() const;
    // The MessageType waiting for Timer7; 0 when none.
    int CurrentType() const { return m_currentType; }
    // The frame built by the last mark of a type 1..36 (empty before).
    const std::vector<std::uint8_t>& slot(int messageType) const;

    // Whole-block write of a BlockText to target 25 (settings in use,
    // command 0x28) or stored group 1..20 (command 0x29), in two writes: the
    // 10 header bytes, then after a pause of the caller's choice the 320
    // payload bytes, the check byte over both parts and AA. The caller takes
    // the line first (beginTransfer).
    void WriteBlockHeader(int target);
    // Nothing while PortOpen is false, for another target, or when
    // blockText holds no payload.
    bool WriteBlockPayload(int target, const std::string& blockText);

private:
    void scanTick();
    void sendTick();
    void restartTick();
    void writeMessage(int messageType);
    std::vector<std::uint8_t> frameFor(int messageType) const;
    std::vector<std::uint8_t> buildSlot(int messageType) const;

    ProtocolContext& m_ctx;
    std::array<bool, kQueueSize + 1> m_flags{};  // index 0 unused
    std::array<std::vector<std::uint8_t>, kMasterCrossover + 1> m_slots;
    int m_currentType = 0;
    std::function<bool(int)> m_bypassed;
};

}  // namespace ampdesk

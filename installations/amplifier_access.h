#pragma once

#include <array>
#include <csignal>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "block_codec.h"
#include "device_frame.h"
#include "line_client.h"
#include "status_answer.h"

namespace ampdesk {

// Why an exchange with an amplifier did not give what was asked.
enum class AccessFailure {
    None,
    Silent,    // no answer (after the retries)
    Garbled,   // only noise or broken frames came back
    Doubled,   // two answers to one request: two amplifiers with one ID
    LinkLost,  // the port or the connection failed
    LineBusy,  // the line never went quiet: noise or frames without end
    Stopped,   // the user interrupted
};

// One amplifier on a line, by the ID the window shows (1..255): the reads
// and writes the command line is made of. Reads are retried on silence and
// noise; a write is never repeated by itself. Writes keep the amplifier's
// pauses: between a block's header and its payload, after a name.
class AmplifierAccess {
public:
    static constexpr int kGroups = static_cast<int>(NamesAnswer::kGroups);
    static constexpr int kNameSize = static_cast<int>(NamesAnswer::kNameSize);
    using Name = NamesAnswer::Name;
    using Settings = std::array<std::uint8_t, DeviceFrame::kShortPayload>;

    // Pauses the window gives the amplifier.
    static constexpr int kLiveHeaderPauseMs = 100;
    static constexpr int kGroupHeaderPauseMs = 50;
    static constexpr int kNamePauseMs = 100;
    // What the window gives the amplifier to store a block in use.
    static constexpr int kStoreWaitMs = 8000;
    static constexpr int kStoreRetryPauseMs = 250;
    // After an answer the line is listened to this long: a second answer
    // means a second amplifier with the ID, whose block would be mixed up
    // with this one's.
    static constexpr int kReadSettleMs = 15;

    // How often a read that met silence or noise is asked again.
    static constexpr int kReadRetries = 2;

    AmplifierAccess(LineClient& line, int shownId, int readRetries = kReadRetries);

    int shownId() const { return m_shownId; }
    std::uint8_t wireId() const { return static_cast<std::uint8_t>(m_shownId - 1); }

    // The frames as they came, for files in the window's formats (a line is
    // the hex text of the whole answer frame).
    std::optional<DeviceFrame> status();
    std::optional<DeviceFrame> settings();
    std::optional<DeviceFrame> names();
    std::optional<DeviceFrame> liveBlock();
    // The block in use, asked for again until it answers or ms have passed
    // (an amplifier storing a block just written answers nothing meanwhile).
    std::optional<DeviceFrame> liveBlockWithin(int ms);
    std::optional<DeviceFrame> storedGroup(int group);
    // Makes stored preset group (1..8, as the window's list offers them) the
    // block in use; its answer is the new live block.
    std::optional<DeviceFrame> recall(int group);

    bool writeLiveBlock(const ParameterBlock& block);
    bool writeStoredGroup(int group, const ParameterBlock& block);
    // Names stored group 1..20; the amplifier then stores the block in use
    // there too (that is how it saves a preset), so a group's own block is
    // written after its name.
    bool writeName(int group, const Name& name);
    // One section frame, as an edit sends it.
    bool writeFrame(const DeviceFrame& frame);

    AccessFailure failure() const { return m_failure; }
    // Stops before the next exchange once set (Ctrl+C).
    void setStopFlag(const volatile std::sig_atomic_t* stop) { m_stop = stop; }

    // The 20 names of a names answer, as they came.
    static std::vector<Name> namesOf(const DeviceFrame& namesAnswer) {
        return NamesAnswer::fromPayload(namesAnswer.Payload).names;
    }
    static SettingsAnswer settingsOf(const DeviceFrame& settingsAnswer) {
        return SettingsAnswer::fromPayload(settingsAnswer.Payload);
    }
    static StatusAnswer statusOf(const DeviceFrame& statusAnswer) {
        return StatusAnswer::fromPayload(statusAnswer.Payload);
    }

private:
    std::optional<DeviceFrame> read(const DeviceFrame& request, std::uint8_t command,
                                    std::size_t payloadSize);
    bool writeBlock(const DeviceFrame& whole, int headerPauseMs);
    // The pause that ends a write: a line lost in it fails the write.
    bool pauseOnLine(int ms);
    bool stopped();

    LineClient& m_line;
    int m_shownId;
    int m_readRetries;
    AccessFailure m_failure = AccessFailure::None;
    const volatile std::sig_atomic_t* m_stop = nullptr;
};

const char* accessFailureText(AccessFailure failure);

}  // namespace ampdesk

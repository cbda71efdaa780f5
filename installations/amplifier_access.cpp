/*
 * Runs the exchanges with one amplifier over a LineClient and turns their outcomes into an
 * AccessFailure. Reads go through read(), which asks again after silence or noise and accepts only
 * a payload of the expected size; block writes go through writeBlock(), which sends header and
 * payload apart. An operation first clears m_failure, then checks the stop flag, and leaves its
 * reason there, so failure() has to be read before the next call overwrites it.
 */
#include "amplifier_access.h"

namespace ampdesk {

namespace {

AccessFailure failureOf(LineClient::Outcome outcome) {
    switch (outcome) {
        case LineClient::Outcome::Answered:
            return AccessFailure::None;
        case LineClient::Outcome::Silent:
            return AccessFailure::Silent;
        case LineClient::Outcome::Garbled:
            return AccessFailure::Garbled;
        case LineClient::Outcome::Doubled:
            return AccessFailure::Doubled;
        case LineClient::Outcome::LinkLost:
            return AccessFailure::LinkLost;
        case LineClient::Outcome::LineBusy:
            return AccessFailure::LineBusy;
        case LineClient::Outcome::Stopped:
            return AccessFailure::Stopped;
    }
    // Reached only by a value outside the enumeration; counting it as garbled lets read() try
    // again.
    return AccessFailure::Garbled;
}

}  // namespace

// The line is kept by reference and must outlive this object. The shown ID must lie in 1..255, as
// wireId() subtracts one: 1 goes out as 0 and 255 as 254.
AmplifierAccess::AmplifierAccess(LineClient& line, int shownId, int readRetries)
    : m_line(line), m_shownId(shownId), m_readRetries(readRetries) {}

// Also true when m_failure already says Stopped, so callers set it to None first; otherwise one
// interruption would end the later exchanges too, even with the flag cleared.
bool AmplifierAccess::stopped() {
    if (m_stop && *m_stop) m_failure = AccessFailure::Stopped;
    return m_failure == AccessFailure::Stopped;
}

std::optional<DeviceFrame> AmplifierAccess::read(const DeviceFrame& request, std::uint8_t command,
                                                 std::size_t payloadSize) {
    m_failure = AccessFailure::None;
    // A slow line's answers to the tries before may come with this one's.
    int unanswered = 0;
    // The first try is not a retry: with m_readRetries at 2 the request goes out up to three
    // times.
    for (int attempt = 0; attempt <= m_readRetries; ++attempt) {
        if (stopped()) return std::nullopt;
        auto reply = m_line.ask(request, {DeviceFrame::kData, command, unanswered, request.Group},
                                kReadSettleMs);
        // An answer of another length counts as noise, so it is asked for again, and callers may
        // rely on payloadSize bytes being there.
        if (reply.outcome == LineClient::Outcome::Answered &&
            reply.frame.Payload.size() != payloadSize)
            reply.outcome = LineClient::Outcome::Garbled;
        m_failure = failureOf(reply.outcome);
        if (m_failure == AccessFailure::None) return std::move(reply.frame);
        // Counts the silent tries in a row for the next ask(): after two of them the third try
        // passes 2. A garbled try sets it back to 0.
        unanswered = m_failure == AccessFailure::Silent ? unanswered + 1 : 0;
        // Only silence and noise are worth asking again.
        if (m_failure != AccessFailure::Silent && m_failure != AccessFailure::Garbled)
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<DeviceFrame> AmplifierAccess::status() {
    return read(DeviceFrame::statusRequest(wireId()), DeviceFrame::kCmdStatus,
                DeviceFrame::kShortPayload);
}

std::optional<DeviceFrame> AmplifierAccess::settings() {
    return read(DeviceFrame::settingsRequest(wireId()), DeviceFrame::kCmdSettings,
                SettingsAnswer::kPayloadSize);
}

std::optional<DeviceFrame> AmplifierAccess::names() {
    return read(DeviceFrame::namesRequest(wireId()), DeviceFrame::kCmdNames,
                NamesAnswer::kPayloadSize);
}

std::optional<DeviceFrame> AmplifierAccess::liveBlock() {
    return read(DeviceFrame::blockRequest(wireId()), DeviceFrame::kCmdBlock,
                DeviceFrame::kBlockPayload);
}

// The time is checked only after a liveBlock() with its own retries has ended, so there is at
// least one read, even for 0 ms, and the last one may run past the limit. Only silence and noise
// lead to another round; the other failures return at once.
std::optional<DeviceFrame> AmplifierAccess::liveBlockWithin(int ms) {
    const auto from = m_line.now();
    for (;;) {
        auto frame = liveBlock();
        if (frame || m_failure == AccessFailure::LinkLost || m_failure == AccessFailure::Stopped ||
            m_failure == AccessFailure::Doubled || m_failure == AccessFailure::LineBusy ||
            m_line.now() - from >= static_cast<std::uint32_t>(ms))
            return frame;
        m_line.pause(kStoreRetryPauseMs);
    }
}

std::optional<DeviceFrame> AmplifierAccess::storedGroup(int group) {
    return read(DeviceFrame::storedGroupRequest(wireId(), static_cast<std::uint8_t>(group)),
                DeviceFrame::kCmdStoredGroup, DeviceFrame::kBlockPayload);
}

std::optional<DeviceFrame> AmplifierAccess::recall(int group) {
    // The answer is the recalled block, the one in use from now on: the
    // amplifier answers as for the block in use (group 0).
    m_failure = AccessFailure::None;
    if (stopped()) return std::nullopt;
    // Asked once and not through read(), because this request changes the block in use. After a
    // failure the amplifier may have switched all the same, with only its answer lost or damaged.
    auto reply = m_line.ask(DeviceFrame::blockRequest(wireId(), static_cast<std::uint8_t>(group)),
                            {DeviceFrame::kData, DeviceFrame::kCmdBlock});
    if (reply.outcome == LineClient::Outcome::Answered &&
        reply.frame.Payload.size() != DeviceFrame::kBlockPayload)
        reply.outcome = LineClient::Outcome::Garbled;
    m_failure = failureOf(reply.outcome);
    if (m_failure == AccessFailure::None) return std::move(reply.frame);
    return std::nullopt;
}

// Leaves m_failure alone while the line holds, so the None set by the caller stands.
bool AmplifierAccess::pauseOnLine(int ms) {
    m_line.pause(ms);
    if (m_line.lost()) m_failure = AccessFailure::LinkLost;
    return !m_line.lost();
}

// The stop flag is looked at only before the header: stopping after it would leave the amplifier
// waiting for a payload. Success means that the bytes were sent, not that they were stored, as no
// answer is awaited; a caller who needs to know reads the block back.
bool AmplifierAccess::writeBlock(const DeviceFrame& whole, int headerPauseMs) {
    m_failure = AccessFailure::None;
    if (stopped()) return false;
    // Nothing may come between a block's header and its payload.
    if (!m_line.writeBytes(whole.headerBytes())) {
        m_failure = AccessFailure::LinkLost;
        return false;
    }
    // The amplifier's pause has to count from the header's last byte, so the time the header takes
    // on the line is added to it.
    m_line.pause(LineClient::lineMs(DeviceFrame::kHeaderSize) + headerPauseMs);
    if (!m_line.writeBytes(whole.bodyBytes())) {
        m_failure = AccessFailure::LinkLost;
        return false;
    }
    // The payload is on the line before anything else is asked.
    return pauseOnLine(LineClient::lineMs(whole.bodyBytes().size()));
}

bool AmplifierAccess::writeLiveBlock(const ParameterBlock& block) {
    return writeBlock(DeviceFrame::blockWrite(wireId(), block), kLiveHeaderPauseMs);
}

bool AmplifierAccess::writeStoredGroup(int group, const ParameterBlock& block) {
    return writeBlock(
        DeviceFrame::storedGroupWrite(wireId(), static_cast<std::uint8_t>(group), block),
        kGroupHeaderPauseMs);
}

// Succeeds only on the save acknowledgement. The name is sent once, so after silence it may have
// been stored without our knowing.
bool AmplifierAccess::writeName(int group, const Name& name) {
    m_failure = AccessFailure::None;
    if (stopped()) return false;
    const auto reply =
        m_line.ask(DeviceFrame::presetNameWrite(wireId(), static_cast<std::uint8_t>(group), name),
                   {DeviceFrame::kAck, DeviceFrame::kCmdSaveAck});
    m_failure = failureOf(reply.outcome);
    if (m_failure != AccessFailure::None) return false;
    return pauseOnLine(kNamePauseMs);
}

bool AmplifierAccess::writeFrame(const DeviceFrame& frame) {
    m_failure = AccessFailure::None;
    if (stopped()) return false;
    if (!m_line.write(frame)) {
        m_failure = AccessFailure::LinkLost;
        return false;
    }
    // Waits as long as the frame takes on the line, so that the next exchange begins after it.
    m_line.pause(LineClient::lineMs(frame.bytes().size()));
    return true;
}

const char* accessFailureText(AccessFailure failure) {
    switch (failure) {
        case AccessFailure::None:
            return "done";
        case AccessFailure::Silent:
            return "no answer";
        case AccessFailure::Garbled:
            return "garbled answer";
        case AccessFailure::Doubled:
            return "two answers to one request (a duplicate ID?)";
        case AccessFailure::LinkLost:
            return "the line was lost";
        case AccessFailure::LineBusy:
            return "the line stays busy (bytes keep coming: noise, or something else talking)";
        case AccessFailure::Stopped:
            return "interrupted";
    }
    return "?";
}

}  // namespace ampdesk

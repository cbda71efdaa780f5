/*
 * Collects received bytes in one buffer and cuts frames from its front. feed appends, then loops:
 * headerVerdict judges the front, and feed drops a byte, waits for more, or takes a frame out and
 * checks it. An incomplete frame stays in the buffer between calls, so a frame may arrive in
 * pieces of any size.
 */
#include "frame_scanner.h"

namespace ampdesk {

namespace {

bool sentBy(FrameScanner::Sender sender, std::uint8_t kind) {
    if (sender == FrameScanner::Sender::Host)
        return kind == DeviceFrame::kWrite || kind == DeviceFrame::kRequest;
    return kind == DeviceFrame::kData || kind == DeviceFrame::kAck;
}

}  // namespace

// Judges as early as the bytes allow: a wrong sync or kind byte is rejected before the header is
// complete, so noise does not hold up the scan.
int FrameScanner::headerVerdict() const {
    const std::size_t have = m_buffer.size();
    for (std::size_t i = 0; i < DeviceFrame::kDeviceIdAt && i < have; ++i)
        if (m_buffer[i] != DeviceFrame::kSync) return 0;
    if (have > DeviceFrame::kKindAt && !sentBy(m_sender, m_buffer[DeviceFrame::kKindAt])) return 0;
    // The length is read only from a complete header.
    if (have < DeviceFrame::kHeaderSize) return -1;
    const std::size_t n = DeviceFrame::payloadLength(m_buffer);
    // Without this limit a noise length would keep the scanner waiting for bytes that never come.
    if (n > DeviceFrame::kMaxPayload) return 0;
    return static_cast<int>(DeviceFrame::frameSize(n));
}

std::vector<FrameScanner::Scanned> FrameScanner::feed(std::span<const std::uint8_t> bytes) {
    m_buffer.insert(m_buffer.end(), bytes.begin(), bytes.end());
    std::vector<Scanned> out;
    auto skipOne = [&] {
        m_buffer.erase(m_buffer.begin());
        ++m_skipped;
    };
    // Each pass either leaves the loop or removes at least one byte, so the loop ends.
    while (!m_buffer.empty()) {
        const int verdict = headerVerdict();
        if (verdict < 0) break;
        if (verdict == 0) {
            skipOne();
            continue;
        }
        const auto total = static_cast<std::size_t>(verdict);
        if (m_buffer.size() < total) break;

        Scanned s;
        s.raw.assign(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(total));
        // The 2 stands for the check byte and the end byte: a frame without payload has total
        // equal to kHeaderSize + 2 and gives n = 0.
        const std::size_t n = total - DeviceFrame::kHeaderSize - 2;
        s.frame.DeviceId = s.raw[DeviceFrame::kDeviceIdAt];
        s.frame.Kind = s.raw[DeviceFrame::kKindAt];
        s.frame.Group = s.raw[DeviceFrame::kGroupAt];
        s.frame.Command = s.raw[DeviceFrame::kCommandAt];
        s.frame.Section = s.raw[DeviceFrame::kSectionAt];
        s.frame.Payload.assign(
            s.raw.begin() + DeviceFrame::kHeaderSize,
            s.raw.begin() + static_cast<std::ptrdiff_t>(DeviceFrame::kHeaderSize + n));
        s.receivedCheck = s.raw[DeviceFrame::kHeaderSize + n];
        if (s.raw[total - 1] != DeviceFrame::kEnd) {
            // Probably a frame cut short with another one behind it: look
            // for the next start inside these bytes.
            s.status = Status::BadEnd;
            out.push_back(std::move(s));
            // Only one byte goes, so the remaining bytes of this reported frame are scanned again
            // and may turn up in a later frame's raw.
            skipOne();
            continue;
        }
        // The check covers header and payload, not the check byte itself or the end byte.
        const auto check =
            DeviceFrame::checkByte(std::span(s.raw.data(), DeviceFrame::kHeaderSize + n));
        s.status = check == s.receivedCheck ? Status::Ok : Status::BadCheck;
        // With the end byte in place the frame's bounds are believed, so a bad check still
        // consumes it whole, and its bytes do not count as skipped.
        m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(total));
        out.push_back(std::move(s));
    }
    return out;
}

// Unlike reset, this keeps the running skip count and adds to it.
void FrameScanner::dropPartial() {
    m_skipped += m_buffer.size();
    m_buffer.clear();
}

void FrameScanner::reset() {
    m_buffer.clear();
    m_skipped = 0;
}

}  // namespace ampdesk

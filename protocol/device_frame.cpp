/*
 * Turns typed frame fields into wire bytes, and header fields into the hex text by which answers
 * are recognised. The named factories only fill in a DeviceFrame; bytes() lays it out and works
 * out length and check byte at that moment, so fields may still change before it is called.
 * sendBytes() then passes the result to the link.
 */
#include "device_frame.h"

#include <algorithm>
#include <iterator>

#include "hex_text.h"
#include "serial_link.h"

namespace ampdesk {

std::vector<std::uint8_t> DeviceFrame::bytes() const {
    const auto n = Payload.size();
    std::vector<std::uint8_t> out(frameSize(n));
    // The order must match the k...At offsets, which checkByte() and payloadLength() rely on. A
    // 320-byte payload (0x0140) gives the length bytes 01 40.
    const std::uint8_t header[kHeaderSize] = {kSync,
                                              kSync,
                                              kSync,
                                              DeviceId,
                                              Kind,
                                              Group,
                                              Command,
                                              Section,
                                              static_cast<std::uint8_t>(n >> 8),
                                              static_cast<std::uint8_t>(n & 0xFF)};
    std::copy(std::begin(header), std::end(header), out.begin());
    std::copy(Payload.begin(), Payload.end(), out.begin() + kHeaderSize);
    // Header and payload must already be in place, since both are covered by the XOR.
    out[kHeaderSize + n] = checkByte(std::span(out.data(), kHeaderSize + n));
    out.back() = kEnd;
    return out;
}

// This and bodyBytes() each build the whole frame anew, so the fields must stay unchanged between
// the two calls; otherwise the check byte sent with the body would not match the header.
std::vector<std::uint8_t> DeviceFrame::headerBytes() const {
    auto all = bytes();
    all.resize(kHeaderSize);
    return all;
}

std::vector<std::uint8_t> DeviceFrame::bodyBytes() const {
    const auto all = bytes();
    return {all.begin() + kHeaderSize, all.end()};
}

std::uint8_t DeviceFrame::checkByte(std::span<const std::uint8_t> frame) {
    std::uint8_t x = 0;
    // The sync bytes are skipped. A status request to ID 0 gives A2 ^ 2B = 89, its other bytes
    // being zero; three bytes or fewer give 0.
    for (std::size_t i = kDeviceIdAt; i < frame.size(); ++i) x ^= frame[i];
    return x;
}

std::size_t DeviceFrame::payloadLength(std::span<const std::uint8_t> header) {
    return (std::size_t{header[kLengthAt]} << 8) | header[kLengthAt + 1];
}

std::string DeviceFrame::syncText() {
    return toHex({kSync, kSync, kSync});
}

std::string DeviceFrame::headerText(std::uint8_t kind, std::uint8_t group, std::uint8_t command) {
    return toHex({kind, group, command});
}

std::string DeviceFrame::headerText(std::uint8_t kind, std::uint8_t group, std::uint8_t command,
                                    std::uint16_t length) {
    // The fixed 0 is Section, which lies between Command and Length and so must be present for the
    // text to line up.
    return toHex({kind, group, command, 0, static_cast<std::uint8_t>(length >> 8),
                  static_cast<std::uint8_t>(length & 0xFF)});
}

DeviceFrame DeviceFrame::statusRequest(std::uint8_t id) {
    return {id, kRequest, 0, kCmdStatus, 0, {}};
}

DeviceFrame DeviceFrame::settingsRequest(std::uint8_t id) {
    // Unlike the other requests here, this one carries a payload: eight zero bytes.
    return {id, kRequest, 0, kCmdSettings, 0, std::vector<std::uint8_t>(kShortPayload, 0)};
}

DeviceFrame DeviceFrame::settingsWrite(std::uint8_t id, const std::array<std::uint8_t, 8>& s) {
    return {id, kWrite, 0, kCmdSettings, 0, {s.begin(), s.end()}};
}

DeviceFrame DeviceFrame::namesRequest(std::uint8_t id) {
    return {id, kRequest, 0, kCmdNames, 0, {}};
}

DeviceFrame DeviceFrame::presetNameWrite(std::uint8_t id, std::uint8_t slot,
                                         const std::array<std::uint8_t, 20>& name) {
    // The slot travels in the Group field, as it does in blockRequest().
    return {id, kWrite, slot, kCmdPresetName, 0, {name.begin(), name.end()}};
}

DeviceFrame DeviceFrame::blockRequest(std::uint8_t id, std::uint8_t slot) {
    return {id, kRequest, slot, kCmdBlock, 0, {}};
}

DeviceFrame DeviceFrame::blockWrite(std::uint8_t id, std::span<const std::uint8_t> block) {
    return {id, kWrite, 0, kCmdBlock, 0, {block.begin(), block.end()}};
}

DeviceFrame DeviceFrame::storedGroupRequest(std::uint8_t id, std::uint8_t group) {
    return {id, kRequest, group, kCmdStoredGroup, 0, {}};
}

DeviceFrame DeviceFrame::storedGroupWrite(std::uint8_t id, std::uint8_t group,
                                          std::span<const std::uint8_t> block) {
    return {id, kWrite, group, kCmdStoredGroup, 0, {block.begin(), block.end()}};
}

DeviceFrame DeviceFrame::sectionWrite(std::uint8_t id, std::uint8_t block, std::uint8_t section,
                                      const std::array<std::uint8_t, 8>& payload) {
    // The block number takes the place of the command byte, and Section selects the part within
    // it.
    return {id, kWrite, 0, block, section, {payload.begin(), payload.end()}};
}

void sendBytes(SerialLink& link, std::span<const std::uint8_t> bytes) {
    // Replaces whatever TxBytes held, so no earlier bytes go out with this frame.
    link.TxBytes.assign(bytes.begin(), bytes.end());
    link.Write();
}

}  // namespace ampdesk

#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "block_codec.h"
#include "block_diff.h"
#include "device_frame.h"
#include "hex_text.h"

namespace ampdesk::test {

// A block whose bytes all differ from their neighbours: seed, seed + step,
// seed + 2 step, ... (mod 256).
inline ParameterBlock patternedBlock(std::uint8_t seed, int step) {
    ParameterBlock b{};
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<std::uint8_t>(seed + i * static_cast<std::size_t>(step));
    return b;
}

// The 320 payload bytes a state encodes to, section by section; sections
// 35..39 zero.
inline std::vector<std::uint8_t> payloadOf(const DeviceState& state) {
    std::vector<std::uint8_t> payload;
    for (int s = 0; s < BlockCodec::kSectionCount; ++s)
        for (std::uint8_t byte : BlockCodec::EncodeBlockSection(state, s)) payload.push_back(byte);
    return payload;
}

// The BlockText of an answer carrying payload, as a group file holds it.
inline std::string blockTextOf(const std::vector<std::uint8_t>& payload,
                               std::uint8_t command = DeviceFrame::kCmdBlock,
                               std::uint8_t group = 0) {
    return toHex(DeviceFrame{0, DeviceFrame::kData, group, command, 0, payload}.bytes());
}

inline std::string blockTextOf(const DeviceState& state) {
    return blockTextOf(payloadOf(state));
}

}  // namespace ampdesk::test

namespace ampdesk {

// Readable failures: a difference as "name: left -> right".
inline void PrintTo(const ParameterDifference& d, std::ostream* os) {
    *os << d.name << ": \"" << d.left << "\" -> \"" << d.right << "\" " << d.unit;
}
inline void PrintTo(const SectionDifferences& s, std::ostream* os) {
    *os << s.section << " {";
    for (const ParameterDifference& d : s.parameters) {
        *os << " ";
        PrintTo(d, os);
        *os << ";";
    }
    *os << " }";
}

}  // namespace ampdesk

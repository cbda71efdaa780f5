#pragma once

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "device_frame.h"
#include "hex_text.h"

namespace ampdesk::test {

// The hex text of a whole block answer whose payload differs by seed, so that
// lines of a file can be told apart and every hex letter occurs.
inline std::string blockText(std::uint8_t seed, std::uint8_t command = DeviceFrame::kCmdBlock,
                             std::uint8_t group = 0) {
    DeviceFrame frame{3, DeviceFrame::kData, group, command, 0, {}};
    for (int k = 0; k < 320; ++k) frame.Payload.push_back(static_cast<std::uint8_t>(seed + 7 * k));
    return toHex(frame.bytes());
}

inline std::string lower(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The 20 lines of an eight-group file, one per stored group.
inline std::vector<std::string> storedGroupLines() {
    std::vector<std::string> lines;
    for (std::uint8_t g = 1; g <= 20; ++g)
        lines.push_back(blockText(g, DeviceFrame::kCmdStoredGroup, g));
    return lines;
}

}  // namespace ampdesk::test

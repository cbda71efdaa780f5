#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "status_answer.h"

namespace ampdesk {

// What a backup holds of one amplifier, as it was read from it.
struct AmplifierRecord {
    static constexpr int kGroups = 20;
    static constexpr int kNameSize = 20;
    static constexpr int kSettingsSize = 8;

    std::string port;  // as the user named it: "COM4", "tcp://rack2:4001"
    int shownId = 1;   // 1..255
    // The BlockTexts (hex of the whole answer frame) of the block in use and
    // of stored groups 1..20, upper-case as the group files hold them.
    std::string liveBlockText;
    std::vector<std::string> groupBlockTexts;
    // The 20 group names as the amplifier sent them.
    std::vector<std::array<std::uint8_t, kNameSize>> names;
    std::array<std::uint8_t, kSettingsSize> settings{};
    StatusAnswer status;

    bool operator==(const AmplifierRecord&) const = default;
};

struct BackupContents {
    std::vector<AmplifierRecord> amplifiers;

    bool operator==(const BackupContents&) const = default;
};

}  // namespace ampdesk

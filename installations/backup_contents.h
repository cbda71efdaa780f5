#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "status_answer.h"

namespace ampdesk {

// Everything a backup keeps of one amplifier.
struct AmplifierRecord {
    std::string port;  // as given ("COM4", "tcp://rack2:4001")
    int shownId = 0;
    std::string liveBlockText;                        // BlockText of the block answer
    std::vector<std::string> groupBlockTexts;         // 20 BlockTexts, stored groups 1..20
    std::vector<std::array<std::uint8_t, 20>> names;  // 20 raw names
    std::array<std::uint8_t, 8> settings{};           // settings answer payload
    StatusAnswer status;
};

struct BackupContents {
    std::vector<AmplifierRecord> amplifiers;
};

}  // namespace ampdesk

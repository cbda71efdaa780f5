#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "connection_ids.h"
#include "device_frame.h"
#include "device_state.h"
#include "devices_texts.h"

namespace ampdesk {

// The ID list RzComboBox6 ("1" to "255") and the assignment of a new ID to
// the connected amplifier (Button1, or Enter in RzEdit2).
class IdAssignment {
public:
    static constexpr int kListSize = 255;

    // "1" .. "255": entry i selects wire address i.
    static std::vector<std::string> listEntries();
    // Choosing entry index: DeviceId := index, ShownId := index + 1. nullopt
    // for an index outside the list (nothing chosen).
    static std::optional<ConnectionIds> chooseListEntry(int index);
    // The text that choosing an entry writes into RzEdit2.
    static std::string fieldText(const ConnectionIds& ids) { return std::to_string(ids.ShownId); }

    enum class Outcome { NotConnected, Refused, Accepted };
    struct Plan {
        Outcome outcome = Outcome::Refused;
        // Shown for NotConnected and Refused.
        std::optional<DevicesText> message;
        // Refused: RzEdit2 shows the present ShownId again.
        std::optional<std::string> fieldText;
        // Accepted: the settings write goes to this address (the present one)
        // and carries newShownId; afterwards the ids are idsAfter and the ID
        // list selects listIndex (none in broadcast, which keeps address 255).
        std::uint8_t frameAddress = 0;
        int newShownId = 0;
        ConnectionIds idsAfter;
        std::optional<int> listIndex;
    };
    static Plan plan(bool portOpen, std::string_view text, const ConnectionIds& ids);
};

}  // namespace ampdesk

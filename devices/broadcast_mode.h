#pragma once

#include <optional>

#include "connection_ids.h"
#include "devices_texts.h"

namespace ampdesk {

// RzButton8: switches every frame to the broadcast address 255 and back.
// The mode changes only while no port is open.
class BroadcastMode {
public:
    enum class Outcome { Refused, SwitchedOn, SwitchedOff };
    struct Toggle {
        Outcome outcome = Outcome::Refused;
        DevicesText message = DevicesText::BroadcastNeedsDisconnect;
        bool on = false;  // the broadcast flag afterwards
        ConnectionIds idsAfter;
        // Switching off: the ID-list entry that matches the address again
        // (ShownId may have changed by an assignment made in broadcast).
        std::optional<int> listIndex;
    };
    static Toggle toggle(bool portOpen, bool on, const ConnectionIds& ids);
};

}  // namespace ampdesk

/*
 * Works out the result of a broadcast toggle from its arguments alone, leaving the caller to apply
 * it; with a port open the defaults stand as a refusal.
 */
#include "broadcast_mode.h"

#include <cstdint>

namespace ampdesk {

BroadcastMode::Toggle BroadcastMode::toggle(bool portOpen, bool on, const ConnectionIds& ids) {
    Toggle t;
    t.on = on;
    t.idsAfter = ids;
    if (portOpen) return t;
    if (!on) {
        t.outcome = Outcome::SwitchedOn;
        t.message = DevicesText::BroadcastOn;
        t.on = true;
        t.idsAfter.DeviceId = ConnectionIds::kBroadcast;
        return t;
    }
    t.outcome = Outcome::SwitchedOff;
    t.message = DevicesText::BroadcastOff;
    t.on = false;
    // Shown IDs count from 1, addresses from 0: ShownId 5 gives address and list entry 4.
    t.idsAfter.DeviceId = static_cast<std::uint8_t>(ids.ShownId - 1);
    t.listIndex = ids.ShownId - 1;
    return t;
}

}  // namespace ampdesk

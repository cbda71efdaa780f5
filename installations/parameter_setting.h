#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "device_frame.h"
#include "device_state.h"

// set by name: one parameter of the catalogue given a value as text, stored
// as the window's editor stores it, and the frames the window would then
// send for the change.
namespace ampdesk {

struct SetResult {
    bool ok = false;
    // Why nothing changed: the name unknown or the value unreadable.
    std::string error;
    // The value outside the parameter's range: its nearest bound was taken.
    bool clamped = false;
    // The stored value as the window shows it (the catalogue's reader).
    std::string shown;
    // The section write the window's send queue builds for the change, to
    // deviceId; twice for the broadcast address, as the window writes it.
    std::vector<DeviceFrame> frames;
};

// On error the state is left as it was and no frame is given.
SetResult applySetting(DeviceState& state, std::uint8_t deviceId, std::string_view name,
                       std::string_view value);

}  // namespace ampdesk

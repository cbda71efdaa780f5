/*
 * Applies one named setting to a parameter state, reports the value as stored, and builds the
 * frames that carry the changed section to the amplifier.
 */
#include "parameter_setting.h"

#include "parameter_catalogue.h"
#include "send_scheduler.h"

namespace ampdesk {

namespace {

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

}  // namespace

SetResult applySetting(DeviceState& state, std::uint8_t deviceId, std::string_view name,
                       std::string_view value) {
    SetResult result;
    const Parameter* p = findParameter(name);
    if (!p) {
        result.error = "no parameter is named " + quoted(name);
        return result;
    }
    // The value is tried on a copy, and the caller's state is replaced only once the value has
    // proved readable.
    DeviceState changed = state;
    const ValueFit fit = p->write(changed, value);
    if (fit == ValueFit::Unreadable) {
        result.error = p->name + ": " + quoted(value) + " is not a value of it; it takes " +
                       p->range + (p->unit.empty() ? "" : " (" + std::string(p->unit) + ")");
        return result;
    }
    state = changed;
    result.ok = true;
    result.clamped = fit == ValueFit::Clamped;
    // Read back after storing, so a clamped value is reported as it was held, not as it was typed.
    result.shown = p->read(state);
    // When no frame comes back, the setting still counts as ok and no frame is added.
    const auto frame = SendScheduler::sectionFrame(state, deviceId, p->messageType);
    if (frame) {
        result.frames.push_back(*frame);
        // Every amplifier on the line gets a broadcast message twice.
        if (deviceId == DeviceFrame::kBroadcastId) result.frames.push_back(*frame);
    }
    return result;
}

}  // namespace ampdesk

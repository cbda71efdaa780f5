/*
 * Turns a frame and the result of its check into one line of log text. describe handles the whole
 * frame: it formats the device ID, takes the words beside the raw hex codes from kindName and
 * commandName, and joins them with the direction. timeStamp stands apart, so a caller puts it in
 * front itself.
 */
#include "frame_log.h"

#include <cstdio>

namespace ampdesk {

std::string FrameLog::commandName(std::uint8_t command) {
    // Codes 00 to 0A share one word; the hex code that describe prints beside it tells them apart.
    if (command <= 0x0A) return "section";
    switch (command) {
        case DeviceFrame::kCmdSettings:
            return "settings";
        case DeviceFrame::kCmdNames:
            return "names";
        case DeviceFrame::kCmdPresetName:
            return "preset-name";
        case DeviceFrame::kCmdBlock:
            return "block";
        case DeviceFrame::kCmdStoredGroup:
            return "stored-group";
        case DeviceFrame::kCmdStatus:
            return "status";
        default:
            return "?";
    }
}

std::string FrameLog::kindName(std::uint8_t kind) {
    switch (kind) {
        case DeviceFrame::kWrite:
            return "write";
        case DeviceFrame::kRequest:
            return "request";
        case DeviceFrame::kData:
            return "data";
        case DeviceFrame::kAck:
            return "ack";
        default:
            return "?";
    }
}

// The remainder is padded to three digits: 7045 splits into 7 and 45 and reads "7.045", not
// "7.45".
std::string FrameLog::timeStamp(std::int64_t ms) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld.%03lld", static_cast<long long>(ms / 1000),
                  static_cast<long long>(ms % 1000));
    return buf;
}

std::string FrameLog::describe(Direction direction, const DeviceFrame& f, bool checkOk) {
    char id[24];
    // Shown IDs count from 1 and wire IDs from 0, so wire 04 reads "5 (wire 04)"; broadcast is no
    // single device and gets a word instead.
    if (f.DeviceId == DeviceFrame::kBroadcastId)
        std::snprintf(id, sizeof id, "all (wire FF)");
    else
        std::snprintf(id, sizeof id, "%d (wire %02X)", f.DeviceId + 1, f.DeviceId);
    char buf[192];
    // The widths 7 and 12 fit the longest names, "request" and "stored-group", which keeps the
    // columns aligned.
    std::snprintf(buf, sizeof buf,
                  "%s id %s %02X %-7s cmd %02X %-12s group %d section %d len %zu check %s",
                  direction == Direction::Received ? "RX" : "TX", id, f.Kind,
                  kindName(f.Kind).c_str(), f.Command, commandName(f.Command).c_str(), f.Group,
                  f.Section, f.Payload.size(), checkOk ? "ok" : "bad");
    return buf;
}

}  // namespace ampdesk

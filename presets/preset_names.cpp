/*
 * Applies the rules for preset names and list positions without keeping state. A typed name is
 * trimmed, encoded into the fixed field and put into a save frame; onDevice runs the same encoding
 * so the shown name agrees with the one sent. Both frame builders check the index through groupOf
 * first.
 */
#include "preset_names.h"

#include "key_codes.h"

namespace ampdesk {

namespace {
bool printable(unsigned c) {
    return c >= 32 && c <= 126;
}
}  // namespace

PresetName::KeyAction PresetName::filterKey(char32_t key) {
    if (key == kKeyEnter) return KeyAction::Save;
    if (key == kKeyBackspace || printable(key)) return KeyAction::Pass;
    return KeyAction::Discard;
}

std::string PresetName::trimmed(std::string_view text) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative and be stripped
    // as blanks.
    auto blankOrControl = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && blankOrControl(text.front())) text.remove_prefix(1);
    while (!text.empty() && blankOrControl(text.back())) text.remove_suffix(1);
    return std::string(text);
}

PresetName::Field PresetName::field(std::string_view name) {
    Field bytes{};
    std::size_t n = 0;
    for (char ch : name) {
        // A name that fills all 20 bytes has no terminating zero.
        if (n == bytes.size()) break;
        const auto c = static_cast<unsigned char>(ch);
        // Skipping continuation bytes gives one '?' per character: for C3 A9, C3 becomes '?' and
        // A9 is dropped.
        if (c >= 0x80 && c < 0xC0) continue;  // the rest of a UTF-8 character
        bytes[n++] = printable(c) ? c : '?';
    }
    return bytes;
}

std::string PresetName::onDevice(std::string_view name) {
    const Field bytes = field(name);
    return PresetList::shownName(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::optional<std::uint8_t> PresetName::groupOf(int listIndex) {
    if (listIndex < 0 || listIndex >= kStoredGroups) return std::nullopt;
    // List positions count from 0 and groups from 1, so index 19 gives group 20.
    return static_cast<std::uint8_t>(listIndex + 1);
}

std::optional<DeviceFrame> PresetName::loadRequest(std::uint8_t deviceId, int loadListIndex) {
    auto group = groupOf(loadListIndex);
    if (!group) return std::nullopt;
    return DeviceFrame::blockRequest(deviceId, *group);
}

std::optional<DeviceFrame> PresetName::saveFrame(std::uint8_t deviceId, int saveListIndex,
                                                 std::string_view name) {
    auto group = groupOf(saveListIndex);
    if (!group) return std::nullopt;
    return DeviceFrame::presetNameWrite(deviceId, *group, field(name));
}

}  // namespace ampdesk

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "device_frame.h"
#include "preset_list.h"

namespace ampdesk {

// The rules of group names and of the load and save lists: which keys the
// name field takes, how a name travels in the save frame, which group a list
// entry stands for.
class PresetName {
public:
    using Field = std::array<std::uint8_t, 20>;

    static constexpr int kMaxTypedLength = 19;  // the name field's limit
    static constexpr int kListEntries = PresetList::kLoadEntries;
    static constexpr int kStoredGroups = PresetList::kStoredGroups;

    enum class KeyAction { Discard, Pass, Save };
    // Backspace and the printable ASCII characters pass; Enter is not
    // inserted but starts a save; every other key is discarded.
    static KeyAction filterKey(char32_t key);

    // Without leading and trailing blanks and control characters.
    static std::string trimmed(std::string_view text);

    // The 20-byte name field of the save frame: one byte per character,
    // zero-filled after the name, cut at 20 bytes. A character the amplifier
    // cannot hold (outside 32..126, for example a pasted Chinese one) is sent
    // as '?', so a name never spills over into the next character's bytes.
    static Field field(std::string_view name);
    // The name as the amplifier holds it after a save: the field up to its
    // first zero byte. The same text as name for anything typed in the field.
    static std::string onDevice(std::string_view name);

    // Load- or save-list index 0..19 → wire group 1..20; nullopt otherwise.
    static std::optional<std::uint8_t> groupOf(int listIndex);

    // The frames of a load and a save; nullopt for an index without a group.
    static std::optional<DeviceFrame> loadRequest(std::uint8_t deviceId, int loadListIndex);
    static std::optional<DeviceFrame> saveFrame(std::uint8_t deviceId, int saveListIndex,
                                                std::string_view name);
};

}  // namespace ampdesk

#pragma once

#include <optional>
#include <string_view>

namespace ampdesk {

// The ID fields RzEdit2 (ID assignment) and RzEdit3 (initial-data source):
// which keys they take and what they accept as an ID.
class IdEntry {
public:
    static constexpr int kMinShownId = 1;
    static constexpr int kMaxShownId = 255;

    enum class KeyAction {
        Pass,     // a digit or backspace: the field handles it
        Confirm,  // Enter: not inserted; runs the field's button
        Discard,  // anything else
    };
    static KeyAction filterKey(char32_t key);

    // The shown ID 1..255 written in the field; nullopt for text that is not
    // a decimal number (an optional sign, then digits) or is out of range.
    static std::optional<int> parseShownId(std::string_view text);
};

}  // namespace ampdesk

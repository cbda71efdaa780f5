/*
 * Filters keys and parses text for ID fields; the parser checks every character itself and does
 * not rely on the key filter.
 */
#include "id_entry.h"

#include "key_codes.h"

namespace ampdesk {

IdEntry::KeyAction IdEntry::filterKey(char32_t key) {
    if (key == kKeyBackspace || (key >= U'0' && key <= U'9')) return KeyAction::Pass;
    if (key == kKeyEnter) return KeyAction::Confirm;
    return KeyAction::Discard;
}

std::optional<int> IdEntry::parseShownId(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Also catches a lone sign, which has no digits left.
    if (text.empty()) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        // Past the range already: keep reading to tell junk from a big number,
        // without overflowing.
        if (value <= kMaxShownId) value = value * 10 + (c - '0');
    }
    // Leading zeros are accepted, so 005 gives 5, while -5 and -0 both fail. For 99999 the value
    // stops growing at 999 and is refused here.
    if (negative || value < kMinShownId || value > kMaxShownId) return std::nullopt;
    return value;
}

}  // namespace ampdesk

/*
 * Checks lines read from a group file and brings lines to be written into the same form.
 */
#include "group_file.h"

#include "hex_text.h"

namespace ampdesk {

std::optional<std::string> groupFileLine(std::string_view line) {
    if (line.size() != kGroupFileLineLength) return std::nullopt;
    auto bytes = fromHex(line);
    if (!bytes) return std::nullopt;
    // Decoding and encoding again is what makes the digits upper-case.
    return toHex(*bytes);
}

std::string groupFileText(std::span<const std::string> lines) {
    std::string text;
    for (const auto& line : lines) {
        // For example 'c' gives 99 - 97 + 65 = 67, which is 'C'; digits pass unchanged.
        for (char c : line) text.push_back(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        text += "\r\n";
    }
    return text;
}

}  // namespace ampdesk

/*
 * Converts bytes to hex text and back, reporting malformed text as nullopt.
 */
#include "hex_text.h"

namespace ampdesk {

namespace {
// Returns -1 for a character that is no hex digit, which hexByte tests for.
int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
}  // namespace

std::string toHex(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (auto b : bytes) {
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 0x0F]);
    }
    return text;
}

std::optional<std::uint8_t> hexByte(std::string_view twoDigits) {
    if (twoDigits.size() != 2) return std::nullopt;
    int hi = digitValue(twoDigits[0]);
    int lo = digitValue(twoDigits[1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // "3F" gives 3 * 16 + 15 = 63.
    return static_cast<std::uint8_t>(hi * 16 + lo);
}

// Empty text is valid and gives an empty vector, so callers must tell that apart from nullopt.
std::optional<std::vector<std::uint8_t>> fromHex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        auto b = hexByte(text.substr(i, 2));
        // One bad pair discards the bytes already read; no partial result is returned.
        if (!b) return std::nullopt;
        bytes.push_back(*b);
    }
    return bytes;
}

}  // namespace ampdesk

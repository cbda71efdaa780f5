#include "terminal_text.h"

#include <cstdint>

namespace ampdesk {

namespace {

// The lead bytes of the UTF-8 sequences longer than one byte: mask and
// value that tell them, the sequence's length, its least code point (below
// it the form is overlong).
struct LeadByte {
    std::uint8_t mask;
    std::uint8_t value;
    std::size_t length;
    char32_t least;
};
constexpr LeadByte kLeadBytes[] = {
    {0xE0, 0xC0, 2, 0x80},
    {0xF0, 0xE0, 3, 0x800},
    {0xF8, 0xF0, 4, 0x10000},
};

// The length of the well-formed UTF-8 sequence at the start of text (1 to 4)
// and its code point; 0 when the first byte does not begin one.
std::size_t utf8Sequence(std::string_view text, char32_t& codePoint) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    if (byte(0) < 0x80) {
        codePoint = byte(0);
        return 1;
    }
    for (const auto& lead : kLeadBytes) {
        if ((byte(0) & lead.mask) != lead.value) continue;
        if (text.size() < lead.length) return 0;
        codePoint = byte(0) & static_cast<std::uint8_t>(~lead.mask);
        for (std::size_t i = 1; i < lead.length; ++i) {
            if ((byte(i) & 0xC0) != 0x80) return 0;
            codePoint = (codePoint << 6) | (byte(i) & 0x3F);
        }
        // Overlong forms, surrogates and what lies beyond Unicode are not UTF-8.
        if (codePoint < lead.least || (codePoint >= 0xD800 && codePoint <= 0xDFFF) ||
            codePoint > 0x10FFFF)
            return 0;
        return lead.length;
    }
    return 0;
}

bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

void appendEscaped(std::string& out, std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (char ch : bytes) {
        const auto b = static_cast<std::uint8_t>(ch);
        out += "\\x";
        out += kDigits[b >> 4];
        out += kDigits[b & 0x0F];
    }
}

}  // namespace

std::string terminalText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        char32_t codePoint = 0;
        const std::size_t length = utf8Sequence(text, codePoint);
        if (length == 0) {
            appendEscaped(out, text.substr(0, 1));
            text.remove_prefix(1);
            continue;
        }
        const auto sequence = text.substr(0, length);
        if (codePoint == U'\\')
            out += "\\\\";
        else if (isControl(codePoint))
            appendEscaped(out, sequence);
        else
            out += sequence;
        text.remove_prefix(length);
    }
    return out;
}

}  // namespace ampdesk

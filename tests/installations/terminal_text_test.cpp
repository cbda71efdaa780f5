/*
 * Feeds stored byte strings to terminalText and compares the result exactly. Well-formed UTF-8
 * comes back unchanged, while control characters and malformed sequences become one \xNN per byte.
 * A backslash is doubled, so text that merely looks like an escape stays distinguishable from an
 * escaped byte.
 */
#include "terminal_text.h"

#include <gtest/gtest.h>

namespace ampdesk {
namespace {

// Preset names as an amplifier may hold them (20 bytes of anything), and
// what a terminal is given of them.
TEST(TerminalText, ControlCharactersAndStrayBytesAreShownEscaped) {
    struct Case {
        const char* name;
        std::string stored;
        std::string shown;
    };
    // A literal ends before "2J" because a hex escape swallows following hex digits: \x9B2 would
    // be one number.
    const Case cases[] = {
        {"plain", "Hall 7", "Hall 7"},
        {"UTF-8", "Saal \xC3\xA4 \xE4\xB8\xAD", "Saal \xC3\xA4 \xE4\xB8\xAD"},
        {"a colour change", "A\x1B[31mB", "A\\x1B[31mB"},
        {"breaks, tab and bell", "a\r\n\t\a", "a\\x0D\\x0A\\x09\\x07"},
        {"DEL", "x\x7F", "x\\x7F"},
        {"a C1 control written in UTF-8",
         "x\xC2\x9B"
         "2J",
         "x\\xC2\\x9B2J"},
        {"a C1 control as a bare byte",
         "x\x9B"
         "2J",
         "x\\x9B2J"},
        {"a cut-off character", "x\xE4\xB8", "x\\xE4\\xB8"},
        {"an overlong slash", "\xC0\xAF", "\\xC0\\xAF"},
        {"a surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
        {"a backslash", "a\\x1B", "a\\\\x1B"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(terminalText(c.stored), c.shown);
    }
}

}  // namespace
}  // namespace ampdesk

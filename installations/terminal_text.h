#pragma once

#include <string>
#include <string_view>

namespace ampdesk {

// A text an amplifier sent (a preset name), fit to be printed on a terminal:
// UTF-8 passes unchanged, but control characters (C0, DEL, C1), bytes that
// are not UTF-8 and the backslash are written as escapes ("\x1B", "\\"), so
// that a name can neither move the cursor nor change colours, and the escape
// of a byte cannot be mistaken for the byte's own text.
std::string terminalText(std::string_view text);

}  // namespace ampdesk

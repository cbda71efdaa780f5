#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ampdesk {

// The lines of a text file as a text editor shows them: a line ends at CR LF,
// LF or a lone CR, the break itself not included. A break at the very end
// does not start another line, so "A\r\n" is one line and "A\r\n\r\n" two
// (the second blank). An empty text has no lines.
std::vector<std::string> splitLines(std::string_view text);

}  // namespace ampdesk

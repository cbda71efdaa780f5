#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ampdesk::fuzz {

// The properties every group-file read keeps, whatever the text.

// splitLines: no line holds a break, and the lines with their breaks are the
// text again.
void checkSplit(std::string_view text, const std::vector<std::string>& lines);
// A line read as Good: a BlockText, upper-case hex.
void checkBlockText(const std::string& blockText);
// The bytes a block write for blockText sent after its header: the 320
// parameter bytes of the text, a check byte and the end byte.
bool isPayloadWriteOf(const std::vector<std::uint8_t>& write, const std::string& blockText);

}  // namespace ampdesk::fuzz

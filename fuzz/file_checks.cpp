/*
 * Tests file reads and port writes for the fuzz targets: the check functions abort through require
 * on a broken property, while isPayloadWriteOf only answers, so a caller can search many writes
 * for a match.
 */
#include "file_checks.h"

#include <algorithm>

#include "block_codec.h"
#include "device_frame.h"
#include "fuzz_check.h"
#include "hex_text.h"

namespace ampdesk::fuzz {

void checkSplit(std::string_view text, const std::vector<std::string>& lines) {
    std::size_t at = 0;
    for (const auto& line : lines) {
        require(line.find('\r') == std::string::npos && line.find('\n') == std::string::npos,
                "a line holds a line break");
        // A match proves the line lies wholly inside the text, so at stays within text.size() for
        // the next compare. For "A\r\nB" it goes 1, 3, 4.
        require(text.compare(at, line.size(), line) == 0, "a line is not the file's text");
        at += line.size();
        if (at == text.size()) continue;
        // The break after the line: CR LF, LF or a lone CR.
        require(text[at] == '\r' || text[at] == '\n', "a line ends without a break");
        at += text.compare(at, 2, "\r\n") == 0 ? 2 : 1;
    }
    require(at == text.size(), "the lines and their breaks are not the whole text");
}

void checkBlockText(const std::string& blockText) {
    require(blockText.size() == BlockCodec::kBlockTextLength, "a good line is not 664 characters");
    for (char c : blockText)
        require((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'),
                "a good line is not upper-case hex");
}

bool isPayloadWriteOf(const std::vector<std::uint8_t>& write, const std::string& blockText) {
    constexpr std::size_t kPayload = 320;
    if (write.size() != kPayload + 2 || write.back() != DeviceFrame::kEnd) return false;
    const auto bytes = fromHex(blockText);
    if (!bytes) return false;
    // Skips the text's header and leaves the check byte uncompared. The text's bytes get no end
    // here, so blockText must have its full 664 digits, which make 332 bytes.
    return std::equal(write.begin(), write.begin() + kPayload,
                      bytes->begin() + DeviceFrame::kHeaderSize);
}

}  // namespace ampdesk::fuzz

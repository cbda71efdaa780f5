/*
 * Pins how splitLines cuts a text: CR LF, LF and a lone CR each end a line, and a break at the
 * very end opens no further one. The file readers' line counts rest on this, so a change here can
 * turn good files into damaged ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text_lines.h"

namespace ampdesk {
namespace {

struct SplitCase {
    const char* what;
    std::string text;
    std::vector<std::string> lines;
};

TEST(SplitLines, BreaksOfEveryKindAndNoLineAfterTheLastBreak) {
    const SplitCase cases[] = {
        {"empty text", "", {}},
        {"one line without a break", "AB", {"AB"}},
        {"CR LF at the end makes no second line", "AB\r\n", {"AB"}},
        {"LF only", "AB\nCD\n", {"AB", "CD"}},
        {"a lone CR is a break", "AB\rCD", {"AB", "CD"}},
        {"CR LF is one break, not two", "AB\r\nCD", {"AB", "CD"}},
        {"LF CR is two breaks", "AB\n\rCD", {"AB", "", "CD"}},
        {"a blank line after the last break counts", "AB\r\n\r\n", {"AB", ""}},
        {"a lone break is one blank line", "\r\n", {""}},
        {"blanks stay in the line", " AB \r\n", {" AB "}},
    };
    for (const auto& c : cases) EXPECT_EQ(splitLines(c.text), c.lines) << c.what;
}

}  // namespace
}  // namespace ampdesk

/*
 * Checks that an eight-group file is accepted only as twenty lines that are each a whole block,
 * and that writing and reading agree. Twenty generated block texts are joined with line breaks,
 * cut again by splitLines and handed to EightGroupFile::read, which answers with a verdict and the
 * texts. Most cases are that one good text with a single thing changed, so a wrong verdict points
 * at the rule that broke. The write test runs the same path backwards, and the last test pins what
 * the save and open dialogs are given.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "block_texts.h"
#include "eight_group_file.h"
#include "text_lines.h"

namespace ampdesk {
namespace {

using test::lower;
using test::storedGroupLines;
using Lines = std::vector<std::string>;

// Ends the last line with CR LF as well, so the result is also the exact text that write is
// expected to produce.
std::string crLfText(const Lines& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

Lines lowerAll(Lines lines) {
    for (auto& line : lines) line = lower(line);
    return lines;
}

struct TextCase {
    const char* what;
    std::string text;
    FileVerdict verdict;
};

// As the file comes from the disk: whether a break makes another line matters here.
TEST(EightGroupFileRead, ExactlyTwentyGoodLinesFromTheFileText) {
    const Lines good = storedGroupLines();
    const std::string text = crLfText(good);
    // Both wrong counts are made of good blocks, so only the number of lines can make read refuse
    // them.
    Lines nineteen(good.begin(), good.end() - 1);
    Lines twentyOne = good;
    twentyOne.push_back(good.front());
    Lines badLast = good;
    // The length stays at 664 characters and only the last digit is no hex digit, so read has to
    // check the twentieth line too.
    badLast.back().back() = 'x';
    Lines shortFirst = good;
    // Leaves 663 characters, an odd number, so the last byte has only half its pair.
    shortFirst.front().pop_back();

    const TextCase cases[] = {
        {"20 lines, each with CR LF", text, FileVerdict::Good},
        {"no break after the last line", text.substr(0, text.size() - 2), FileVerdict::Good},
        {"LF breaks",
         [&] {
             std::string t;
             for (const auto& l : good) t += l + "\n";
             return t;
         }(),
         FileVerdict::Good},
        {"lower-case digits", crLfText(lowerAll(good)), FileVerdict::Good},
        {"a blank 21st line", text + "\r\n", FileVerdict::Damaged},
        {"a 21st line of blanks", text + "   ", FileVerdict::Damaged},
        {"19 lines", crLfText(nineteen), FileVerdict::Damaged},
        {"21 good lines", crLfText(twentyOne), FileVerdict::Damaged},
        {"a bad pair in the last line", crLfText(badLast), FileVerdict::Damaged},
        {"a short first line", crLfText(shortFirst), FileVerdict::Damaged},
        {"a single-group file", good.front() + "\r\n", FileVerdict::Damaged},
        {"a lone break", "\r\n", FileVerdict::Damaged},
        {"an empty file", "", FileVerdict::Empty},
    };
    // The text goes through splitLines first, because that decides the line count: one more CR LF
    // after the last break yields an empty 21st line, while leaving out the final break still
    // yields 20.
    for (const auto& c : cases) {
        const auto contents = EightGroupFile::read(splitLines(c.text));
        EXPECT_EQ(contents.verdict, c.verdict) << c.what;
        if (c.verdict == FileVerdict::Good)
            EXPECT_EQ(contents.blockTexts, good) << c.what << ": in line order, upper-case";
        else
            EXPECT_TRUE(contents.blockTexts.empty()) << c.what << ": nothing of it is used";
    }
}

TEST(EightGroupFileRead, ASingleGroupFileSplitOverTwentyLinesIsNotOne) {
    // Twenty lines, but they join to one block: each line must be a block.
    const std::string block = storedGroupLines().front();
    Lines split;
    // The first 19 pieces take 33 characters each, 627 in all, and the last takes the remaining
    // 37, which makes 664. A reader that only counted lines, or only checked the joined digits,
    // would miss this.
    for (std::size_t i = 0; i < 20; ++i) split.push_back(block.substr(i * 33, i < 19 ? 33 : 37));
    ASSERT_EQ(split.size(), 20u);
    EXPECT_EQ(EightGroupFile::read(split).verdict, FileVerdict::Damaged);
}

TEST(EightGroupFileWrite, TwentyUpperCaseLinesWithCrLfThatReadBack) {
    const Lines good = storedGroupLines();
    // The lines go in as lower case, so equality with the upper-case text proves that write
    // changes the case itself.
    const std::string text = EightGroupFile::write(lowerAll(good));
    EXPECT_EQ(text, crLfText(good));

    const auto back = EightGroupFile::read(splitLines(text));
    EXPECT_EQ(back.verdict, FileVerdict::Good);
    EXPECT_EQ(back.blockTexts, good);
}

TEST(EightGroupFileDialogs, BothEditionsOfferTheSameNameAndLabel) {
    for (Edition edition : {Edition::A, Edition::B}) {
        const auto options = EightGroupFile::dialogOptions(edition);
        EXPECT_EQ(options.defaultName, "8MZ_710");
        EXPECT_EQ(options.filterLabel, "8MZ_710文档");
        EXPECT_TRUE(options.overwritePrompt);
    }
}

}  // namespace
}  // namespace ampdesk

/*
 * Checks that a single-group file is good exactly when its lines, joined without their breaks,
 * form one block of 664 hex digits. Case and line layout do not matter, but blanks, wrong lengths
 * and bad digits do. The cases hand lines straight to SingleGroupFile::read, while the write test
 * goes through splitLines as a file from the disk would. The dialog test pins the names that
 * differ between the editions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "block_texts.h"
#include "single_group_file.h"
#include "text_lines.h"

namespace ampdesk {
namespace {

using test::blockText;
using test::lower;
using Lines = std::vector<std::string>;

// Overwrites two characters and keeps the length, so only the content can cause the verdict. The
// position counts characters: an even one is the start of a byte, so 300 is byte 150 and 662 is
// the last of 332.
std::string withPair(std::string text, std::size_t pos, const char* pair) {
    text.replace(pos, 2, pair);
    return text;
}

struct ReadCase {
    const char* what;
    Lines lines;
    FileVerdict verdict;
};

TEST(SingleGroupFileRead, AcceptsExactlyOneBlockTextAcrossAnyLines) {
    const std::string good = blockText(0xA0);
    const ReadCase cases[] = {
        {"one line", {good}, FileVerdict::Good},
        {"lower-case digits", {lower(good)}, FileVerdict::Good},
        {"mixed case", {lower(good.substr(0, 300)) + good.substr(300)}, FileVerdict::Good},
        {"split over several lines",
         {good.substr(0, 1), good.substr(1, 400), good.substr(401)},
         FileVerdict::Good},
        {"blank lines join to nothing",
         {"", good.substr(0, 20), "", good.substr(20), ""},
         FileVerdict::Good},
        {"no line", {}, FileVerdict::Empty},
        {"blank lines only", {"", ""}, FileVerdict::Empty},
        {"a trailing blank", {good + " "}, FileVerdict::Damaged},
        {"a leading blank", {" " + good}, FileVerdict::Damaged},
        {"a blank inside a split",
         {good.substr(0, 100) + " ", good.substr(100)},
         FileVerdict::Damaged},
        {"one character short", {good.substr(1)}, FileVerdict::Damaged},
        {"one byte short", {good.substr(2)}, FileVerdict::Damaged},
        {"one byte too many", {good + "00"}, FileVerdict::Damaged},
        {"a non-hex letter", {withPair(good, 300, "G0")}, FileVerdict::Damaged},
        {"a signed pair", {withPair(good, 300, "+F")}, FileVerdict::Damaged},
        {"a blank-led pair", {withPair(good, 300, " F")}, FileVerdict::Damaged},
        {"a bad pair in the header", {withPair(good, 0, "ZZ")}, FileVerdict::Damaged},
        {"a bad pair in the trailer", {withPair(good, 662, "A?")}, FileVerdict::Damaged},
        {"an eight-group file", test::storedGroupLines(), FileVerdict::Damaged},
    };
    // The first cut of the split case falls inside a byte, after one digit, with pieces of 1, 400
    // and 263 characters, so the lines must be joined before pairs are formed. The signed and
    // blank-led pairs matter because strtol and its relatives would accept both.
    for (const auto& c : cases) {
        const auto contents = SingleGroupFile::read(c.lines);
        EXPECT_EQ(contents.verdict, c.verdict) << c.what;
        if (c.verdict == FileVerdict::Good)
            EXPECT_EQ(contents.blockText, good) << c.what << ": given back upper-case";
        else
            EXPECT_TRUE(contents.blockText.empty()) << c.what;
    }
}

TEST(SingleGroupFileRead, HeaderIdAndCheckByteAreNotExamined) {
    // Saved from another amplifier, with a check byte that no longer fits.
    std::string text = withPair(withPair(blockText(1), 6, "07"), 660, "00");
    // Character 6 starts byte 3 and character 660 starts byte 330, the last but one. Both stay
    // valid hex, so the text keeps its form and the verdict must be good.
    EXPECT_EQ(SingleGroupFile::read({text}).verdict, FileVerdict::Good);
}

TEST(SingleGroupFileWrite, OneUpperCaseLineWithCrLfThatReadsBack) {
    const std::string good = blockText(0x5C);
    // Given in lower case, so the upper-case result must come from write.
    const std::string text = SingleGroupFile::write(lower(good));
    EXPECT_EQ(text, good + "\r\n");

    const auto back = SingleGroupFile::read(splitLines(text));
    EXPECT_EQ(back.verdict, FileVerdict::Good);
    EXPECT_EQ(back.blockText, good);
}

TEST(SingleGroupFileDialogs, EachEditionOffersItsOwnNameAndLabel) {
    const auto a = SingleGroupFile::dialogOptions(Edition::A);
    EXPECT_EQ(a.defaultName, "MZ_710");
    EXPECT_EQ(a.filterLabel, "MZ_710文档");
    EXPECT_TRUE(a.overwritePrompt);
    const auto b = SingleGroupFile::dialogOptions(Edition::B);
    EXPECT_EQ(b.defaultName, "Kelvora");
    EXPECT_EQ(b.filterLabel, "Kelvora文档");
    EXPECT_TRUE(b.overwritePrompt);
}

}  // namespace
}  // namespace ampdesk

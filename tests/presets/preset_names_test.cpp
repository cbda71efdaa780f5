/*
 * Checks the path of a preset name from keystroke to amplifier: which keys the entry field
 * accepts, how the ends are trimmed, and which bytes are sent to save or load. List entries count
 * from 0 and groups from 1, and an entry without a group yields no frame. The frame tests compare
 * hex text, so a mismatch prints readable bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "hex_text.h"
#include "preset_names.h"

namespace ampdesk {
namespace {

using Key = PresetName::KeyAction;

// The word "none" cannot equal a frame's hex text, so a refused frame can be compared like any
// other result.
std::string frameHex(const std::optional<DeviceFrame>& frame) {
    return frame ? toHex(frame->bytes()) : "none";
}

// Lets the tables keep blanks between bytes although toHex writes none.
std::string spaced(const char* text) {
    std::string compact;
    for (const char* p = text; *p; ++p)
        if (*p != ' ') compact.push_back(*p);
    return compact;
}

// Codes 32 to 126 pass, with both ends and their neighbours 31 and 127 tried. Of the control codes
// tried, only 8 passes and 13 saves; characters beyond ASCII are discarded.
TEST(PresetNameKeys, PrintableAsciiAndBackspacePassEnterSaves) {
    const struct {
        char32_t key;
        Key action;
    } cases[] = {
        {8, Key::Pass},        {13, Key::Save},         {32, Key::Pass},    {'a', Key::Pass},
        {126, Key::Pass},      {127, Key::Discard},     {31, Key::Discard}, {0, Key::Discard},
        {9, Key::Discard},     {10, Key::Discard},      {22, Key::Discard}, {0xE9, Key::Discard},
        {U'中', Key::Discard}, {0x1F600, Key::Discard},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PresetName::filterKey(c.key), c.action) << static_cast<unsigned>(c.key);
}

// Codes below 32 are stripped like blanks, but only at the ends: inner blanks stay, and so does
// 0x7F.
TEST(PresetNameTrim, BlanksAndControlCharactersAtBothEnds) {
    const struct {
        std::string text;
        std::string trimmed;
    } cases[] = {
        {"  abc  ", "abc"}, {"\tab c\r\n", "ab c"}, {"", ""},           {" \x01 \x1f", ""},
        {"a  b", "a  b"},   {"x\x7f", "x\x7f"},     {" 中文 ", "中文"},
    };
    for (const auto& c : cases) EXPECT_EQ(PresetName::trimmed(c.text), c.trimmed) << c.text;
}

// Entry 1 is sent as 02, its group number, and 14 hex is the 20 bytes of name that follow. The
// byte before AA is the exclusive or of those from the ID on: for the empty name, A1 ^ 08 ^ 27 ^
// 14 = 9A.
TEST(PresetNameSave, FramesByteForByte) {
    const struct {
        const char* what;
        std::uint8_t id;
        int saveIndex;
        std::string name;
        const char* bytes;
    } cases[] = {
        {"abc into entry 1", 5, 1, "abc",
         "A5 A5 A5 05 A1 02 27 00 00 14 61 62 63 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
         "00 "
         "F5 AA"},
        {"19 characters fill bytes 10 to 28", 0, 0, "ABCDEFGHIJKLMNOPQRS",
         "A5 A5 A5 00 A1 01 27 00 00 14 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 51 52 53 "
         "00 "
         "D3 AA"},
        {"an empty name is 20 zero bytes", 0, 7, "",
         "A5 A5 A5 00 A1 08 27 00 00 14 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
         "00 "
         "9A AA"},
        {"a pasted name is cut at 20 bytes", 0, 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
         "A5 A5 A5 00 A1 01 27 00 00 14 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 51 52 53 "
         "54 "
         "87 AA"},
        {"a character outside ASCII is one '?'", 0, 0, "中a",
         "A5 A5 A5 00 A1 01 27 00 00 14 3F 61 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
         "00 "
         "CD AA"},
    };
    for (const auto& c : cases) {
        auto frame = PresetName::saveFrame(c.id, c.saveIndex, c.name);
        EXPECT_EQ(frameHex(frame), spaced(c.bytes)) << c.what;
        // A refused frame has already failed the comparison above; the check keeps it from being
        // dereferenced.
        if (frame) {
            EXPECT_EQ(frame->bytes().size(), 32u) << c.what;
        }
    }
}

// onDevice has to apply the same cut and the same '?' as saveFrame, or a saved name would not
// match the one read back.
TEST(PresetNameSave, TheNameAsTheAmplifierWillReportIt) {
    EXPECT_EQ(PresetName::onDevice("abc"), "abc");
    EXPECT_EQ(PresetName::onDevice(""), "");
    EXPECT_EQ(PresetName::onDevice("中a"), "?a");
    EXPECT_EQ(PresetName::onDevice("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), "ABCDEFGHIJKLMNOPQRST");
}

// Entry 7 asks for group 8, the 08 after A2.
TEST(PresetNameLoad, ListEntryIsGroupMinusOne) {
    EXPECT_EQ(frameHex(PresetName::loadRequest(0, 7)),
              spaced("A5 A5 A5 00 A2 08 28 00 00 00 82 AA"));
    EXPECT_EQ(frameHex(PresetName::loadRequest(3, 0)),
              spaced("A5 A5 A5 03 A2 01 28 00 00 00 88 AA"));
    // Group 0 would be the settings in use: no list entry may reach it.
    EXPECT_EQ(frameHex(PresetName::loadRequest(0, -1)), "none");
    // Saving refuses entry -1 just as loading does.
    EXPECT_EQ(frameHex(PresetName::saveFrame(0, -1, "x")), "none");
    // Entry 19 is the last one with a group; 20 gives no value.
    EXPECT_EQ(PresetName::groupOf(19), 20);
    EXPECT_EQ(PresetName::groupOf(20), std::nullopt);
}

}  // namespace
}  // namespace ampdesk

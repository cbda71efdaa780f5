/*
 * Checks how fixed 20-byte preset names become display text and list entries, where the index
 * picks the prefix and an index of 8 gives an empty entry.
 */
#include "preset_list.h"

#include <gtest/gtest.h>

namespace ampdesk {
namespace {

TEST(PresetListShown, UpToTheFirstZeroByte) {
    using namespace std::string_literals;
    PresetList::Names names;
    for (auto& n : names) n.assign(20, '\0');
    names[1] = "abc"s + std::string(17, '\0');
    // The s suffix keeps the zero inside the literal; a plain C string would end at "ab" and hide
    // the case.
    names[4] = "ab\0cd"s + std::string(15, '\0');
    // Fills all 20 bytes, so no zero ends it.
    names[7] = "ABCDEFGHIJKLMNOPQRST";

    EXPECT_EQ(PresetList::shownName(names[1]), "abc");
    EXPECT_EQ(PresetList::shownName(names[4]), "ab");
    EXPECT_EQ(PresetList::shownName(names[7]), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(PresetList::shownName(names[0]), "");

    EXPECT_EQ(PresetList::loadEntry(names, 0), "Usr0:");
    EXPECT_EQ(PresetList::loadEntry(names, 1), "Usr1:abc");
    EXPECT_EQ(PresetList::loadEntry(names, 4), "Pre4:ab");
    EXPECT_EQ(PresetList::loadEntry(names, 7), "Pre7:ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(PresetList::loadEntry(names, 8), "");
}

}  // namespace
}  // namespace ampdesk

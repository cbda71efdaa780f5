/*
 * Pins the texts that filesText returns for both editions, so that a change to a file name, label
 * or message shows up here. The eight-group texts are the same in both editions; the single-group
 * ones and the damage message differ.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files_texts.h"

namespace ampdesk {
namespace {

TEST(FilesTexts, BothEditionsAsShown) {
    struct Case {
        FilesText id;
        std::string a;
        std::string b;
    };
    const std::vector<Case> cases = {
        {FilesText::SingleFileName, "MZ_710", "Kelvora"},
        {FilesText::SingleFileLabel, "MZ_710文档", "Kelvora文档"},
        {FilesText::EightFileName, "8MZ_710", "8MZ_710"},
        {FilesText::EightFileLabel, "8MZ_710文档", "8MZ_710文档"},
        {FilesText::FileDamaged, "文件损坏。", "File damaged."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(filesText(c.id, Edition::A), c.a) << static_cast<int>(c.id);
        EXPECT_EQ(filesText(c.id, Edition::B), c.b) << static_cast<int>(c.id);
    }
}

}  // namespace
}  // namespace ampdesk

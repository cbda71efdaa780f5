/*
 * Checks that presetsText gives both editions the same Overtime message, character for character.
 */
#include <gtest/gtest.h>

#include "presets_texts.h"

namespace ampdesk {
namespace {

TEST(PresetsTexts, MessagesOfBothEditions) {
    EXPECT_EQ(presetsText(PresetsText::Overtime, Edition::A), "overtime，再试一次。");
    EXPECT_EQ(presetsText(PresetsText::Overtime, Edition::B), "overtime，再试一次。");
}

}  // namespace
}  // namespace ampdesk

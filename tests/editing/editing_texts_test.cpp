/*
 * Pins the captions and questions chosen by edition and by a 0 or 1 state, compared character for
 * character, so that trailing blanks count.
 */
#include "editing_texts.h"

#include <gtest/gtest.h>

namespace ampdesk {
namespace {

TEST(EditingTexts, BridgeQuestionByEditionAndState) {
    // The state passed is the present one: 0 asks about switching bridge mode on, 1 about
    // cancelling it.
    EXPECT_EQ(bridgeQuestion(Edition::B, 0), "切换到桥接模式???？");
    EXPECT_EQ(bridgeQuestion(Edition::B, 1), "取消桥接模式??????   ");
    EXPECT_EQ(bridgeQuestion(Edition::A, 0), "切换到桥接模式？");
    EXPECT_EQ(bridgeQuestion(Edition::A, 1), "取消桥接模式？");
    EXPECT_EQ(editingText(EditingText::BridgeQuestionCaption, Edition::B), "注意  ");
    EXPECT_EQ(editingText(EditingText::BridgeQuestionCaption, Edition::A), "通知");
}

TEST(EditingTexts, PolarityCaptions) {
    EXPECT_EQ(outputPolarityCaption(0), "+");
    EXPECT_EQ(outputPolarityCaption(1), "-");
    EXPECT_EQ(masterPolarityCaption(Edition::A, 0), "Pol(+)");
    EXPECT_EQ(masterPolarityCaption(Edition::A, 1), "Pol(-)");
    EXPECT_EQ(masterPolarityCaption(Edition::B, 0), "+");
    EXPECT_EQ(masterPolarityCaption(Edition::B, 1), "-");
}

}  // namespace
}  // namespace ampdesk

#include "master_volume.h"

#include <gtest/gtest.h>

#include "level_scales.h"
#include "number_text.h"

namespace ampdesk {
namespace {

TEST(MasterVolumeSlider, PositionsGiveCodeAndCaption) {
    const struct {
        Edition edition;
        int position;
        VolumeSliderMove expected;
    } cases[] = {
        // Edition A: vertical, mute at the bottom.
        {Edition::A, 301, {0, "静音"}},
        {Edition::A, 300, {1, "-60.0 dB"}},
        {Edition::A, 0, {301, "0.0 dB"}},
        {Edition::A, 62, {239, "-12.4 dB"}},
        // Edition B: horizontal, mute at the left.
        {Edition::B, 0, {0, "静音"}},
        {Edition::B, 1, {1, "-60.0 dB"}},
        {Edition::B, 239, {239, "-12.4 dB"}},
        {Edition::B, 300, {300, "-0.2 dB"}},
        {Edition::B, 301, {301, "0.0 dB"}},
        // Beyond the slider's ends.
        {Edition::A, 400, {0, "静音"}},
        {Edition::B, -1, {0, "静音"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(volumeSliderMoved(c.edition, c.position), c.expected)
            << (c.edition == Edition::A ? "A " : "B ") << c.position;
}

TEST(MasterVolumeSlider, CaptionFollowsEachEditionsOwnFormula) {
    // Edition A labels a position with -0.2 x position, edition B with
    // position x 0.2 - 60.2; both must agree with the code they send.
    for (int p = 0; p <= kVolumeCodeMax; ++p) {
        if (p != kVolumeCodeMax) {
            EXPECT_EQ(volumeSliderMoved(Edition::A, p).caption, FormatFixed(-0.2 * p, 1) + " dB")
                << p;
        }
        if (p != 0) {
            EXPECT_EQ(volumeSliderMoved(Edition::B, p).caption,
                      FormatFixed(p * 0.2 - 60.2, 1) + " dB")
                << p;
        }
    }
}

TEST(MasterVolumeSlider, StoredCodesPlaceTheSliderWhereItWasMoved) {
    for (const Edition edition : {Edition::A, Edition::B})
        for (int code = 0; code <= kVolumeCodeMax; ++code)
            EXPECT_EQ(volumeSliderMoved(edition, volumePositionOfCode(edition, code)).code, code);
    EXPECT_EQ(volumePositionOfCode(Edition::A, 0), 301);
    EXPECT_EQ(volumePositionOfCode(Edition::B, 0), 0);
}

}  // namespace
}  // namespace ampdesk

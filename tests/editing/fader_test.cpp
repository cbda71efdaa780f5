/*
 * Follows an output fader from the mouse to the gain: whether a click grabs the knob, whether a
 * height lies on the travel, and what a drag there yields. faderDragTo takes the output, the mouse
 * y and the present knob top and gain code, and returns new values with their text, or the present
 * ones with moved false. Gain codes count 0.1 dB steps up from -20.0 dB, so 200 is 0.0 dB.
 */
#include "fader.h"

#include <gtest/gtest.h>

#include "level_scales.h"

namespace ampdesk {
namespace {

TEST(Fader, KnobIsGrabbedStrictlyInsideItsPicture) {
    // With the corner at 73,56 the outermost hits are 74,57 and 84,68; points on the edges
    // themselves miss.
    const int left = 73, top = 56;
    const struct {
        int x, y;
        bool hit;
    } cases[] = {{74, 57, true},  {84, 68, true},  {79, 62, true},  {73, 62, false},
                 {85, 62, false}, {79, 56, false}, {79, 69, false}, {72, 55, false}};
    for (const auto& c : cases)
        EXPECT_EQ(faderKnobHit(left, top, c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST(Fader, TravelPerOutput) {
    const struct {
        int output, y;
        bool on;
    } cases[] = {{0, 25, false}, {0, 26, true},  {0, 205, true}, {0, 206, false}, {1, 26, true},
                 {2, 26, false}, {2, 61, false}, {2, 62, true},  {2, 205, true},  {2, 206, false}};
    for (const auto& c : cases)
        EXPECT_EQ(onFaderTravel(c.output, c.y), c.on) << c.output << " " << c.y;
}

TEST(Fader, DragOnTheTravelMovesKnobTextAndGain) {
    const struct {
        int output, y;
        FaderDrag expected;
    } cases[] = {
        {0, 26, {true, 21, 250, "5.0 dB"}},   {0, 27, {true, 22, 248, "4.8 dB"}},
        {0, 100, {true, 95, 147, "-5.3 dB"}}, {0, 205, {true, 200, 0, "-20.0 dB"}},
        {1, 61, {true, 56, 201, "0.1 dB"}},   {2, 62, {true, 57, 200, "0.0 dB"}},
        {2, 204, {true, 199, 2, "-19.8 dB"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(faderDragTo(c.output, c.y, 114, 120), c.expected) << c.output << " " << c.y;
}

TEST(Fader, DragOffTheTravelKeepsEverything) {
    // Output 3 dragged above 0 dB: the knob stays where it was (the caller
    // still marks the message).
    EXPECT_EQ(faderDragTo(2, 61, 57, 200), (FaderDrag{false, 57, 200, ""}));
    EXPECT_EQ(faderDragTo(2, 30, 57, 200), (FaderDrag{false, 57, 200, ""}));
    EXPECT_EQ(faderDragTo(0, 25, 21, 250), (FaderDrag{false, 21, 250, ""}));
    EXPECT_EQ(faderDragTo(1, 300, 200, 0), (FaderDrag{false, 200, 0, ""}));
}

TEST(Fader, EveryPositionShowsTheGainItSets) {
    for (int output = 0; output < 3; ++output) {
        for (int y = faderTravelTop(output); y <= kFaderBottom; ++y) {
            // The -1 passed as the present gain is below the lowest code, so a drag that merely
            // kept it could not pass for a move.
            const FaderDrag drag = faderDragTo(output, y, 0, -1);
            ASSERT_TRUE(drag.moved);
            EXPECT_EQ(GainText(drag.gainCode), drag.text) << y;
            EXPECT_LE(drag.gainCode, outputGainCodeMax(output)) << y;
        }
    }
}

// Not an exact inverse of dragging: output 3 dragged to y 62 gets knob top 57 and code 200, while
// code 200 alone places the knob at 56.
TEST(Fader, KnobTopOfAGain) {
    const struct {
        int code, top;
    } cases[] = {{250, 21}, {200, 56}, {120, 114}, {80, 142}, {0, 200}};
    for (const auto& c : cases) EXPECT_EQ(faderKnobTop(c.code), c.top) << c.code;
}

}  // namespace
}  // namespace ampdesk

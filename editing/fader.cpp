/*
 * Converts gain codes to knob positions and mouse heights back to gain codes, with a lower ceiling
 * for output 3. Nothing is stored here: a drag takes the current knob top and code and returns the
 * values for the caller to keep.
 */
#include "fader.h"

#include "level_scales.h"
#include "number_text.h"

namespace ampdesk {

namespace {
constexpr int kOutput3 = 2;
}

int outputGainCodeMax(int output) {
    return output == kOutput3 ? kGainCodeOutput3Max : kGainCodeMax;
}

double outputGainDbMax(int output) {
    return GainCodeToDb(outputGainCodeMax(output));
}

int faderTravelTop(int output) {
    return output == kOutput3 ? kFaderOutput3Top : kFaderTop;
}

bool onFaderTravel(int output, int y) {
    return y >= faderTravelTop(output) && y <= kFaderBottom;
}

int faderKnobTop(int gainCode) {
    return DbToFaderPosition(GainCodeToDb(gainCode)) - kFaderKnobTopOffset;
}

// With the knob at 73, 62 a hit needs x in 74..84 and y in 63..74.
bool faderKnobHit(int knobLeft, int knobTop, int x, int y) {
    return knobLeft < x && x < knobLeft + kFaderKnobWidth && knobTop < y &&
           y < knobTop + kFaderKnobHeight;
}

FaderDrag faderDragTo(int output, int y, int knobTop, int gainCode) {
    if (!onFaderTravel(output, y)) return {false, knobTop, gainCode, {}};
    const double level = FaderPositionToDb(y);
    return {true, y - kFaderKnobTopOffset, FaderLevelToGainCode(level).value_or(gainCode),
            FormatFixed(level, 1) + " dB"};
}

}  // namespace ampdesk

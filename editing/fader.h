#pragma once

#include <string>

// The gain panel of an output: its bounds, the picture fader's knob and travel
// and the spin button SpinButton1. Outputs are numbered 0..2; output 3 (2)
// never goes above 0.0 dB.
namespace ampdesk {

// Top code of an output's gain: 250, output 3 200.
int outputGainCodeMax(int output);
// Top level a typed gain is limited to: +5 dB, output 3 0 dB.
double outputGainDbMax(int output);

// KnobTop of every output when the window is created, before any gain panel
// has been opened.
inline constexpr int kKnobTopStart = 62;

// Top of an output's travel: y = 26, output 3 62 (0.0 dB). The bottom is 205
// for all.
int faderTravelTop(int output);
bool onFaderTravel(int output, int y);

// KnobTop showing a gain code: its fader position less 5.
int faderKnobTop(int gainCode);

// A mouse press at (x, y) grabs the knob only strictly inside its 12 x 13
// picture; the edge pixels miss.
bool faderKnobHit(int knobLeft, int knobTop, int x, int y);

// One mouse move of a held knob to y. Off the travel the knob, the text and
// the gain stay as they were. The output's main message is marked either way.
struct FaderDrag {
    bool moved = false;
    int knobTop = 0;   // KnobTop afterwards
    int gainCode = 0;  // Gain afterwards
    std::string text;  // RzEdit17 afterwards; empty when the knob did not move
    bool operator==(const FaderDrag&) const = default;
};
// The gain is the first code whose GainTable entry equals the shown level read
// back; a level matching no entry keeps the current code.
FaderDrag faderDragTo(int output, int y, int knobTop, int gainCode);

}  // namespace ampdesk

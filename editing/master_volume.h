#pragma once

#include <string>

#include "edition.h"

// The master volume slider TrackBar1, 0..301 in both editions. Edition A's is
// vertical with 0 dB at the top, so its position counts down from the volume
// code; edition B's is horizontal and its position is the code. The caption
// Label1 is VolumeText of the code ("静音" for code 0).
namespace ampdesk {

// Positions and codes outside 0..301 are held to the slider's range.
int volumeCodeOfPosition(Edition edition, int position);
int volumePositionOfCode(Edition edition, int code);

// A move of the slider by the user: the code to store and mark, and Label1.
struct VolumeSliderMove {
    int code = 0;
    std::string caption;
    bool operator==(const VolumeSliderMove&) const = default;
};
VolumeSliderMove volumeSliderMoved(Edition edition, int position);

}  // namespace ampdesk

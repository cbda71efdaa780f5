/*
 * Converts between slider position and volume code, reversed in edition A and equal in edition B.
 */
#include "master_volume.h"

#include <algorithm>

#include "level_scales.h"

namespace ampdesk {

int volumeCodeOfPosition(Edition edition, int position) {
    // Clamping before the subtraction keeps the result in 0..301: in edition A, -5 becomes 0 and
    // gives 301.
    position = std::clamp(position, 0, kVolumeCodeMax);
    return edition == Edition::A ? kVolumeCodeMax - position : position;
}

int volumePositionOfCode(Edition edition, int code) {
    // The mapping is its own inverse.
    return volumeCodeOfPosition(edition, code);
}

VolumeSliderMove volumeSliderMoved(Edition edition, int position) {
    const int code = volumeCodeOfPosition(edition, position);
    return {code, VolumeText(code)};
}

}  // namespace ampdesk

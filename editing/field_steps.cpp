/*
 * Moves an index or gain code by one for a spin click and pairs it with the text of the new value.
 * The public functions supply the upper bound and the text function; the stepping rule is shared.
 */
#include "field_steps.h"

#include <algorithm>

#include "eq_scales.h"
#include "fader.h"
#include "field_values.h"
#include "level_scales.h"

namespace ampdesk {

namespace {

// Clamping comes before the bound test: with max 243, a value of 300 steps Down to 242, but Up
// gives no result because the held value already stands at the top.
std::optional<int> step(int value, int max, SpinDirection direction) {
    value = std::clamp(value, 0, max);
    if (direction == SpinDirection::Down) {
        if (value > 0) return value - 1;
    } else if (value < max) {
        return value + 1;
    }
    return std::nullopt;
}

template <typename TextOf>
std::optional<FieldStep> stepWithText(int value, int max, SpinDirection direction, TextOf textOf) {
    const std::optional<int> next = step(value, max, direction);
    if (!next) return std::nullopt;
    return FieldStep{*next, textOf(*next)};
}

}  // namespace

std::optional<FieldStep> stepBandFrequency(int freqIndex, SpinDirection direction) {
    return stepWithText(freqIndex, kFreqIndexMax, direction, frequencyText);
}

std::optional<FieldStep> stepBandQ(int qIndex, SpinDirection direction) {
    return stepWithText(qIndex, kQIndexMax, direction, qText);
}

std::optional<FieldStep> stepBandGain(int gainIndex, SpinDirection direction) {
    return stepWithText(gainIndex, kEqGainIndexMax, direction, eqGainText);
}

std::optional<FieldStep> stepCrossoverFrequency(int freqIndex, SpinDirection direction) {
    return stepWithText(freqIndex, kFreqIndexMax, direction, frequencyText);
}

// The bound depends on the output: from code 200, Up gives 201 on output 0 and nothing on output
// 2.
std::optional<FieldStep> stepOutputGain(int output, int gainCode, SpinDirection direction) {
    return stepWithText(gainCode, outputGainCodeMax(output), direction, GainText);
}

}  // namespace ampdesk

#pragma once

#include <optional>
#include <string>

// The spin buttons beside the number fields: one table step or one code down
// or up. At a bound the click does nothing (no result). A value found outside
// its range is first held to it, so a step always lands inside the table.
namespace ampdesk {

enum class SpinDirection { Down, Up };

struct FieldStep {
    int value = 0;     // the new index or code
    std::string text;  // what the field then shows
    bool operator==(const FieldStep&) const = default;
};

// Band fields: FreqIndex 0..243, QIndex 0..179, the active gain 0..180.
std::optional<FieldStep> stepBandFrequency(int freqIndex, SpinDirection direction);
std::optional<FieldStep> stepBandQ(int qIndex, SpinDirection direction);
std::optional<FieldStep> stepBandGain(int gainIndex, SpinDirection direction);

// High-pass and low-pass frequency: FreqIndex 0..243.
std::optional<FieldStep> stepCrossoverFrequency(int freqIndex, SpinDirection direction);

// SpinButton1 of the gain panel of output 0..2: code 0..250 (output 3 0..200);
// the text is GainText. The knob follows with faderKnobTop (fader.h).
std::optional<FieldStep> stepOutputGain(int output, int gainCode, SpinDirection direction);

}  // namespace ampdesk

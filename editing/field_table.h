#pragma once

#include <span>
#include <string>
#include <string_view>

namespace ampdesk {

// What a number field edits.
enum class FieldColumn {
    BandFrequency,  // row 0..5 of the band table
    BandQ,
    BandGain,           // the band's active gain
    HighPassFrequency,  // RzEdit205
    LowPassFrequency,   // RzEdit206
    OutputGain,         // RzEdit17, the gain panel's field
    Delay,              // RzEdit18, shows the delay only
};

// Keys a field takes besides backspace and Enter: the digits and "."; a
// signed field also "-".
enum class FieldKeys { Unsigned, Signed };

// What Enter does: commit and then save the new text, or (for a field that
// only shows a value) put the saved text back. Leaving a field commits, or
// puts the saved text back when Enter does.
enum class FieldRule { Commit, Restore };

// The order of the two visible effects of a commit: the field's new text and
// the redraw of the graph.
enum class FieldOrder { TextFirst, RedrawFirst };

// One number field of the window. Its handlers are named after the control:
// RzEdit94Enter, RzEdit94Exit and RzEdit94KeyPress.
struct NumberFieldSpec {
    std::string_view name;
    FieldColumn column;
    int row;  // band row 0..5; -1 for the other fields
    FieldKeys keys;
    FieldRule rule;
    FieldOrder order;
    bool stripsDbSuffix;  // " dB" or "dB" at the end is not part of the number
};

enum class FieldEvent { Enter, Exit, KeyPress };
// The handler's name of a field's event: "RzEdit94Enter", "RzEdit94KeyPress".
std::string handlerName(const NumberFieldSpec& field, FieldEvent event);

// Every number field; they share one EditGuard and SavedEditText.
std::span<const NumberFieldSpec> numberFields();
// The field of a control name; null when the name is not a number field.
const NumberFieldSpec* findNumberField(std::string_view name);
// The field of a column (and band row 0..5 for the band columns; -1 for the
// others); null when there is none.
const NumberFieldSpec* findNumberField(FieldColumn column, int row = -1);

}  // namespace ampdesk

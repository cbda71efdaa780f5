/*
 * Turns typed text into a number, and a number into a table index or gain code with the text to
 * show. readTypedText decides first whether there is anything to commit; the accept functions then
 * limit, snap and format, and so report Accepted each time. No state is kept here.
 */
#include "field_values.h"

#include <algorithm>
#include <optional>
#include <span>

#include "eq_scales.h"
#include "fader.h"
#include "level_scales.h"
#include "nearest_index.h"
#include "number_text.h"

namespace ampdesk {

namespace {

std::string tableText(std::span<const double> table, int index) {
    const int last = static_cast<int>(table.size()) - 1;
    return FormatTableValue(table[static_cast<std::size_t>(std::clamp(index, 0, last))]);
}

// Clamp, snap to the table, show the table entry.
FieldCommit acceptTableValue(double value, std::span<const double> table, double min, double max) {
    // Limiting comes before the search, so 50000 Hz is looked up as 21900. The text is the snapped
    // entry and may differ from what was typed.
    const int index = NearestIndex(table, std::clamp(value, min, max));
    return {CommitOutcome::Accepted, index, tableText(table, index)};
}

}  // namespace

TypedText readTypedText(std::string_view text, std::string_view savedText, bool withDbUnit) {
    // Compared before the unit is dropped: with "-12.0 dB" saved, typing "-12.0" counts as a new
    // number and is committed.
    if (text == savedText) return {};
    if (withDbUnit) {
        // The longer suffix is tested first, since text ending in " dB" also ends in "dB" and
        // would keep its blank.
        if (text.ends_with(" dB"))
            text.remove_suffix(3);
        else if (text.ends_with("dB"))
            text.remove_suffix(2);
    }
    const std::optional<double> number = ParseUserValue(text);
    if (!number) return {TypedText::NotANumber};
    return {TypedText::Number, *number};
}

std::string frequencyText(int freqIndex) {
    return tableText(FrequencyTable, freqIndex);
}

std::string qText(int qIndex) {
    return tableText(QTable, qIndex);
}

std::string eqGainText(int gainIndex) {
    return tableText(EqGainTable, gainIndex);
}

FieldCommit acceptBandFrequency(double value) {
    return acceptTableValue(value, FrequencyTable, kBandFreqMin, kBandFreqMax);
}

FieldCommit acceptBandQ(double value) {
    return acceptTableValue(value, QTable, kBandQMin, kBandQMax);
}

FieldCommit acceptBandGain(double value) {
    return acceptTableValue(value, EqGainTable, kBandGainMin, kBandGainMax);
}

FieldCommit acceptCrossoverFrequency(double value) {
    return acceptTableValue(value, FrequencyTable, kBandFreqMin, kBandFreqMax);
}

FieldCommit acceptOutputGain(double level, int output, int gainCode) {
    // A typed 8 becomes 0 dB on output 2 (code 200) and +5 dB on output 0 (code 250).
    level = std::max(std::min(level, outputGainDbMax(output)), GainTable.front());
    // Never empty once limited; should it be, the code stays as it was.
    const int code = GainDbToCode(level).value_or(gainCode);
    return {CommitOutcome::Accepted, code, GainText(code)};
}

}  // namespace ampdesk

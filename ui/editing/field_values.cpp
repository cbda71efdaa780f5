/*
 * Turns what a number field holds into a table index or gain code, together with the text the
 * field shows next. The commit functions first sort the typed text: text equal to the saved one
 * changes nothing, text that is no number brings the saved one back, and a number goes on to the
 * accept step. The accept functions start from a number, limit it and snap it, so both ways end at
 * the same value. Results are only returned; storing them is left to the caller.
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

// An index outside the table gives the nearest end entry, so -1 shows the first one. The table
// must not be empty, or the clamp would get an upper bound of -1.
std::string tableText(std::span<const double> table, int index) {
    const int last = static_cast<int>(table.size()) - 1;
    return FormatTableValue(table[static_cast<std::size_t>(std::clamp(index, 0, last))]);
}

FieldCommit unchanged(std::string_view text, int current) {
    return {CommitOutcome::Unchanged, current, std::string(text)};
}

FieldCommit restored(std::string_view savedText, int current) {
    return {CommitOutcome::Restored, current, std::string(savedText)};
}

// Clamp, snap to the table, show the table entry.
FieldCommit acceptTableValue(double value, std::span<const double> table, double min, double max) {
    // The clamp comes before the search, so a number far outside the limits ends at an entry near
    // the limit instead of being refused. The text shown is the table's and can differ from what
    // was typed.
    const int index = NearestIndex(table, std::clamp(value, min, max));
    return {CommitOutcome::Accepted, index, tableText(table, index)};
}

FieldCommit commitTableField(std::string_view text, std::string_view savedText, int current,
                             std::span<const double> table, double min, double max) {
    const TypedText typed = readTypedText(text, savedText, false);
    if (typed.kind == TypedText::Unchanged) return unchanged(text, current);
    if (typed.kind == TypedText::NotANumber) return restored(savedText, current);
    return acceptTableValue(typed.value, table, min, max);
}

}  // namespace

TypedText readTypedText(std::string_view text, std::string_view savedText, bool withDbUnit) {
    // Compared before the unit is removed and before parsing, so leaving a field untouched can't
    // move the stored value through its rounded text.
    if (text == savedText) return {};
    if (withDbUnit) {
        // The longer ending is tested first: "-3 dB" leaves "-3", where testing "dB" first would
        // leave a blank at the end.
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

FieldCommit commitBandFrequency(std::string_view text, std::string_view savedText, int freqIndex) {
    return commitTableField(text, savedText, freqIndex, FrequencyTable, kBandFreqMin, kBandFreqMax);
}

FieldCommit commitBandQ(std::string_view text, std::string_view savedText, int qIndex) {
    return commitTableField(text, savedText, qIndex, QTable, kBandQMin, kBandQMax);
}

FieldCommit commitBandGain(std::string_view text, std::string_view savedText, int gainIndex) {
    return commitTableField(text, savedText, gainIndex, EqGainTable, kBandGainMin, kBandGainMax);
}

FieldCommit commitCrossoverFrequency(std::string_view text, std::string_view savedText,
                                     int freqIndex) {
    // Crossover frequencies share the table and the limits of the band frequencies.
    return commitTableField(text, savedText, freqIndex, FrequencyTable, kBandFreqMin, kBandFreqMax);
}

FieldCommit commitOutputGain(std::string_view text, std::string_view savedText, int output,
                             int gainCode) {
    const TypedText typed = readTypedText(text, savedText, true);
    if (typed.kind == TypedText::Unchanged) return unchanged(text, gainCode);
    if (typed.kind == TypedText::NotANumber) return restored(savedText, gainCode);
    return acceptOutputGain(typed.value, output, gainCode);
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
    // The upper limit depends on the output, the lower one is the table's first level. The lower
    // limit is applied last, so it wins if the two should cross.
    level = std::max(std::min(level, outputGainDbMax(output)), GainTable.front());
    // Never empty once limited; should it be, the code stays as it was.
    const int code = GainDbToCode(level).value_or(gainCode);
    // The text is made from the code, so the field shows the level that is kept, not the one
    // typed.
    return {CommitOutcome::Accepted, code, GainText(code)};
}

// Typed delays are not taken over: whatever was typed, an edited text goes back to the saved one
// and the code stays.
FieldCommit commitDelayText(std::string_view text, std::string_view savedText, int delayCode) {
    if (text == savedText) return unchanged(text, delayCode);
    return restored(savedText, delayCode);
}

}  // namespace ampdesk

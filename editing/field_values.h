#pragma once

#include <string>
#include <string_view>

// What committing a number field comes to. A field commits on Enter and when
// it loses the focus: its text is read against the saved text (readTypedText)
// and a number goes to the committer of the field's kind (accept...); the
// caller keeps the shared saved text and the edit guard, stores `value`,
// redraws and marks the message.
namespace ampdesk {

enum class CommitOutcome {
    Unchanged,  // the text is the saved text: nothing happens
    Restored,   // not a number: the field shows the saved text again, nothing else
    Accepted,   // clamped and snapped: store `value`, show `text`, recompute, mark
};

struct FieldCommit {
    CommitOutcome outcome = CommitOutcome::Unchanged;
    // The device value afterwards (a table index or a code); the current one
    // unless Accepted. Accepted may give the current value again, and is still
    // marked: the message then goes out once more.
    int value = 0;
    // What the field shows afterwards.
    std::string text;

    bool operator==(const FieldCommit&) const = default;
};

// What a number field's text says against the text saved on entry: nothing
// new, not a number (the saved text comes back), or a number. A field that
// shows a unit reads its number without a trailing " dB" (or "dB").
struct TypedText {
    enum Kind { Unchanged, NotANumber, Number };
    Kind kind = Unchanged;
    double value = 0;
};
TypedText readTypedText(std::string_view text, std::string_view savedText, bool withDbUnit);

// The texts of the band and crossover fields: FormatTableValue of the table
// entry ("49.6", "1000", "1.2", "-5"). Indices outside a table are held to it.
std::string frequencyText(int freqIndex);
std::string qText(int qIndex);
std::string eqGainText(int gainIndex);

// A typed number as the fields' committers get it: clamped, snapped, always
// Accepted. Band fields: 19.7..21900 Hz, 0.2..36 and -24..12 dB, then the
// nearest FrequencyTable, QTable or EqGainTable index (ties to the lower); the
// gain field edits the band's active gain (activeGainIndex, band_gain.h). The
// high-pass and low-pass fields: the same limits and table as a band
// frequency. The gain field RzEdit17 of output 0..2: -20..+5 dB (output 3:
// -20..0 dB), snapped to the gain code; the field then shows GainText of the
// code ("-12.0 dB").
FieldCommit acceptBandFrequency(double value);
FieldCommit acceptBandQ(double value);
FieldCommit acceptBandGain(double value);
FieldCommit acceptCrossoverFrequency(double value);
FieldCommit acceptOutputGain(double level, int output, int gainCode);

}  // namespace ampdesk

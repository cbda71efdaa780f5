/*
 * Runs typed text through the number field handling and the committers, and checks the index and
 * text that come out. viaField builds a Commit for a field: it sets up a field holding the text,
 * sends it Enter and reports the committer's result, or whether the field kept or regained its
 * text. The case tables share one shape, with the text, the saved text and the present value as
 * input and a FieldCommit as output. typeInto starts one step earlier and builds the text key by
 * key through the field's filter.
 */
#include "field_values.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "key_codes.h"
#include "number_fields.h"

namespace ampdesk {
namespace {

using Commit = std::function<FieldCommit(std::string_view, std::string_view, int)>;
// What a field's committer makes of a typed number, given the value shown now.
using Accept = std::function<FieldCommit(double, int)>;

// current is the value before Enter, which comes back when nothing is committed; value and shown
// are what the commit must return.
struct CommitCase {
    const char* field;
    Commit commit;
    const char* text;
    const char* saved;
    int current;
    CommitOutcome outcome;
    int value;
    const char* shown;
};

// Enter in the field `name` holding text, with saved as the text saved on
// entry, through the number fields and accept as the field's committer:
// Accepted by the committer, Restored when the field shows the saved text
// again, Unchanged otherwise.
Commit viaField(const char* name, Accept accept) {
    // The field is looked up when the commit runs, not when viaField is called, so the constants
    // below need no field table while they are being initialised. Each call gets its own state,
    // and nothing carries over from one case to the next.
    return [name, accept](std::string_view text, std::string_view saved, int current) {
        struct Field : FieldTextView {
            std::string text;
            std::string fieldText(const NumberFieldSpec&) const override { return text; }
            void setFieldText(const NumberFieldSpec&, const std::string& t) override { text = t; }
        } view;
        view.text = std::string(text);
        EditingState editing;
        // The saved text is set directly instead of by entering the field, so a case can choose it
        // apart from the typed text.
        editing.SavedEditText = std::string(saved);
        NumberFields fields(editing, view);
        const NumberFieldSpec& spec = *findNumberField(name);
        std::optional<FieldCommit> accepted;
        // Committers are registered by column, and accept sees only the parsed number, so a text
        // that fails to parse leaves accepted empty.
        fields.setCommitter(spec.column, [&](const NumberFieldSpec&, double value) {
            accepted = accept(value, current);
        });
        fields.keyPress(spec, kKeyEnter);
        if (accepted) return *accepted;
        // Without a commit the text alone tells the outcome: "1.2.3" with saved "49.6" ends as
        // "49.6" and is Restored. When typed and saved text are equal this yields Unchanged,
        // because putting the saved text back would look the same.
        const auto outcome = view.text == text ? CommitOutcome::Unchanged : CommitOutcome::Restored;
        return FieldCommit{outcome, current, view.text};
    };
}

const Commit kFrequency =
    viaField("RzEdit94", [](double v, int) { return acceptBandFrequency(v); });
const Commit kQ = viaField("RzEdit99", [](double v, int) { return acceptBandQ(v); });
const Commit kGain = viaField("RzEdit106", [](double v, int) { return acceptBandGain(v); });
const Commit kCrossover =
    viaField("RzEdit205", [](double v, int) { return acceptCrossoverFrequency(v); });
// RzEdit17 is used whatever the output; the output number reaches only the committer, which takes
// its upper limit from it.
Commit outputGain(int output) {
    return viaField("RzEdit17",
                    [output](double v, int code) { return acceptOutputGain(v, output, code); });
}
// A committer is registered here only to fail the test if the field ever calls it; the results
// expected for the delay come from viaField.
const Commit kDelay = viaField("RzEdit18", [](double, int) -> FieldCommit {
    ADD_FAILURE() << "the delay field commits nothing";
    return {};
});

constexpr auto Accepted = CommitOutcome::Accepted;
constexpr auto Restored = CommitOutcome::Restored;
constexpr auto Unchanged = CommitOutcome::Unchanged;

TEST(FieldCommit, ClampsSnapsAndShowsTheTableValue) {
    const CommitCase cases[] = {
        // Band frequency: nearest entry, ties to the lower index.
        {"freq", kFrequency, "50", "100", 56, Accepted, 32, "49.6"},
        {"freq", kFrequency, "100", "50", 32, Accepted, 56, "99.2"},
        {"freq", kFrequency, "1015", "1000", 136, Accepted, 136, "1000"},
        {"freq", kFrequency, "1016", "1000", 136, Accepted, 137, "1030"},
        {"freq", kFrequency, "20000", "1000", 136, Accepted, 240, "20100"},
        {"freq", kFrequency, "10", "1000", 136, Accepted, 0, "19.7"},
        {"freq", kFrequency, "0.", "1000", 136, Accepted, 0, "19.7"},
        {"freq", kFrequency, "99999", "1000", 136, Accepted, 243, "21900"},
        // A text differing from the saved one only in form still commits.
        {"freq", kFrequency, "49.60", "49.6", 32, Accepted, 32, "49.6"},
        // Q.
        {"q", kQ, "1.1", "1", 4, Accepted, 5, "1.2"},
        {"q", kQ, "0", "1", 4, Accepted, 0, "0.2"},
        {"q", kQ, "1", "1.2", 5, Accepted, 4, "1"},
        {"q", kQ, "40", "1", 4, Accepted, 179, "36"},
        // Gain.
        {"gain", kGain, "-5", "0", 120, Accepted, 95, "-5"},
        {"gain", kGain, "0.1", "-5", 95, Accepted, 120, "0"},
        {"gain", kGain, "-0.1", "0", 120, Accepted, 119, "-0.2"},
        {"gain", kGain, "-3.1", "0", 120, Accepted, 104, "-3.2"},
        {"gain", kGain, "40", "0", 120, Accepted, 180, "12"},
        {"gain", kGain, "-30", "0", 120, Accepted, 0, "-24"},
        // Crossover frequency.
        {"hpf", kCrossover, "10", "19.7", 0, Accepted, 0, "19.7"},
        {"lpf", kCrossover, "30000", "21900", 243, Accepted, 243, "21900"},
        {"lpf", kCrossover, "1234", "21900", 243, Accepted, 143, "1224"},
        {"hpf", kCrossover, "50", "19.7", 0, Accepted, 32, "49.6"},
        // A minus pasted past the key filter is clamped like any low number.
        {"hpf", kCrossover, "-5", "1000", 136, Accepted, 0, "19.7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " '" + c.text + "'");
        EXPECT_EQ(c.commit(c.text, c.saved, c.current), (FieldCommit{c.outcome, c.value, c.shown}));
    }
}

TEST(FieldCommit, UnchangedTextDoesNothingAndNonNumbersBringTheSavedTextBack) {
    // The delay field can be in this list because these outcomes are settled before a committer is
    // called.
    const Commit all[] = {kFrequency, kQ, kGain, kCrossover, outputGain(0), outputGain(2), kDelay};
    for (const auto& commit : all) {
        // Only an exact match counts as unchanged; whatever the current value.
        EXPECT_EQ(commit("49.6", "49.6", 7), (FieldCommit{Unchanged, 7, "49.6"}));
        EXPECT_EQ(commit("", "", 7), (FieldCommit{Unchanged, 7, ""}));
        for (const char* text : {".", "", "-", "-.", "1.2.3", "12a", " 5", "+5", "1e3", "1,5"}) {
            SCOPED_TRACE(text);
            EXPECT_EQ(commit(text, "49.6", 7), (FieldCommit{Restored, 7, "49.6"}));
        }
    }
}

// Four hundred nines exceed the largest double, about 1.8e308, yet must count as a number beyond
// the range and end at its limit instead of bringing the saved text back.
TEST(FieldCommit, HugeNumbersAreClampedNotRefused) {
    const std::string huge = std::string(400, '9');
    EXPECT_EQ(kFrequency(huge, "1000", 136), (FieldCommit{Accepted, 243, "21900"}));
    EXPECT_EQ(kGain("-" + huge, "0", 120), (FieldCommit{Accepted, 0, "-24"}));
    EXPECT_EQ(outputGain(0)(huge, "0.0 dB", 200), (FieldCommit{Accepted, 250, "5.0 dB"}));
}

// Codes are tenths of a dB above -20.0: -12.04 gives 79.6 and rounds to 80, -12.06 gives 79.4 and
// rounds to 79. The third output ends at code 200, so 0.1 typed there is cut to 0.0 dB.
TEST(OutputGainCommit, LimitsPerOutputAndSnapsToTheCode) {
    const CommitCase cases[] = {
        {"out1", outputGain(0), "-30", "-8.0 dB", 120, Accepted, 0, "-20.0 dB"},
        {"out3", outputGain(2), "3", "-8.0 dB", 120, Accepted, 200, "0.0 dB"},
        {"out3", outputGain(2), "0.1", "-8.0 dB", 120, Accepted, 200, "0.0 dB"},
        {"out2", outputGain(1), "3", "-8.0 dB", 120, Accepted, 230, "3.0 dB"},
        {"out2", outputGain(1), "7", "-8.0 dB", 120, Accepted, 250, "5.0 dB"},
        {"out1", outputGain(0), "-12.04", "-8.0 dB", 120, Accepted, 80, "-12.0 dB"},
        {"out1", outputGain(0), "-12.06", "-8.0 dB", 120, Accepted, 79, "-12.1 dB"},
        // The shown suffix may stay in the text, with or without its blank.
        {"out1", outputGain(0), "-6.5 dB", "-8.0 dB", 120, Accepted, 135, "-6.5 dB"},
        {"out1", outputGain(0), "-6.5dB", "-8.0 dB", 120, Accepted, 135, "-6.5 dB"},
        {"out1", outputGain(0), "-8 dB", "-8.0 dB", 120, Accepted, 120, "-8.0 dB"},
        // Only one suffix goes; what is left must be a number.
        {"out1", outputGain(0), "-6.5 dB dB", "-8.0 dB", 120, Restored, 120, "-8.0 dB"},
        {"out1", outputGain(0), " dB", "-8.0 dB", 120, Restored, 120, "-8.0 dB"},
        {"out1", outputGain(0), "-6.5 d", "-8.0 dB", 120, Restored, 120, "-8.0 dB"},
        {"out1", outputGain(0), "-6.5  dB", "-8.0 dB", 120, Restored, 120, "-8.0 dB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " '" + c.text + "'");
        EXPECT_EQ(c.commit(c.text, c.saved, c.current), (FieldCommit{c.outcome, c.value, c.shown}));
    }
}

// 5 is a valid number, so the saved text comes back because of the field and not because the text
// failed to parse.
TEST(DelayField, TypedTextNeverChangesTheDelay) {
    EXPECT_EQ(kDelay("5", "8.652 Ms", 412), (FieldCommit{Restored, 412, "8.652 Ms"}));
    EXPECT_EQ(kDelay("8.652 Ms", "8.652 Ms", 412), (FieldCommit{Unchanged, 412, "8.652 Ms"}));
}

TEST(FieldTexts, TableEntriesAsTheFieldsShowThem) {
    EXPECT_EQ(frequencyText(0), "19.7");
    EXPECT_EQ(frequencyText(136), "1000");
    EXPECT_EQ(frequencyText(243), "21900");
    EXPECT_EQ(qText(4), "1");
    EXPECT_EQ(qText(2), "0.6");
    EXPECT_EQ(eqGainText(120), "0");
    EXPECT_EQ(eqGainText(104), "-3.2");
    // A stray index never reads outside the table.
    EXPECT_EQ(frequencyText(-1), "19.7");
    EXPECT_EQ(frequencyText(500), "21900");
    EXPECT_EQ(eqGainText(181), "12");
}

// Keys go through the field's filter the way the event filter feeds them; Enter
// commits what got into the field.
struct Typed {
    std::string text;
    bool entered = false;
};

Typed typeInto(const char* field, std::u32string_view keys) {
    const NumberFieldSpec& spec = *findNumberField(field);
    Typed typed;
    for (const char32_t key : keys) {
        // Enter is taken before the filter and ends the typing, so later keys are ignored.
        if (key == kKeyEnter) {
            typed.entered = true;
            return typed;
        }
        if (!NumberFields::accepts(spec, key)) continue;
        if (key == kKeyBackspace) {
            // pop_back on an empty string is undefined, so Backspace with nothing typed does
            // nothing.
            if (!typed.text.empty()) typed.text.pop_back();
        } else {
            typed.text.push_back(static_cast<char>(key));
        }
    }
    return typed;
}

TEST(FieldCommit, TypingThroughTheKeyFilter) {
    const struct {
        const char* field;
        std::u32string_view keys;
        Commit commit;
        const char* saved;
        int current;
        FieldCommit expected;
    } cases[] = {
        {"RzEdit94", U"50\r", kFrequency, "100", 56, {Accepted, 32, "49.6"}},
        {"RzEdit94", U".\r", kFrequency, "100", 56, {Restored, 56, "100"}},
        // Letters and the minus never reach a frequency field.
        {"RzEdit205", U"12a34\r", kCrossover, "19.7", 0, {Accepted, 143, "1224"}},
        {"RzEdit205", U"-50\r", kCrossover, "19.7", 0, {Accepted, 32, "49.6"}},
        {"RzEdit106", U"-5\r", kGain, "0", 120, {Accepted, 95, "-5"}},
        {"RzEdit99", U"-2x\b1.1\r", kQ, "1", 4, {Accepted, 5, "1.2"}},
        {"RzEdit17", U"-30\r", outputGain(0), "-8.0 dB", 120, {Accepted, 0, "-20.0 dB"}},
    };
    for (const auto& c : cases) {
        // For Q, the minus and the x are dropped, Backspace removes the 2, and the remaining 1.1
        // is committed as index 5.
        const Typed typed = typeInto(c.field, c.keys);
        SCOPED_TRACE(typed.text);
        ASSERT_TRUE(typed.entered);
        EXPECT_EQ(c.commit(typed.text, c.saved, c.current), c.expected);
    }
}

}  // namespace
}  // namespace ampdesk

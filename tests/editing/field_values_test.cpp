#include "field_values.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "field_keys.h"

namespace ampdesk {
namespace {

using Commit = std::function<FieldCommit(std::string_view, std::string_view, int)>;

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

const Commit kFrequency = commitBandFrequency;
const Commit kQ = commitBandQ;
const Commit kGain = commitBandGain;
const Commit kCrossover = commitCrossoverFrequency;
Commit outputGain(int output) {
    return [output](std::string_view text, std::string_view saved, int code) {
        return commitOutputGain(text, saved, output, code);
    };
}
const Commit kDelay = commitDelayText;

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

TEST(FieldCommit, HugeNumbersAreClampedNotRefused) {
    const std::string huge = std::string(400, '9');
    EXPECT_EQ(commitBandFrequency(huge, "1000", 136), (FieldCommit{Accepted, 243, "21900"}));
    EXPECT_EQ(commitBandGain("-" + huge, "0", 120), (FieldCommit{Accepted, 0, "-24"}));
    EXPECT_EQ(commitOutputGain(huge, "0.0 dB", 0, 200), (FieldCommit{Accepted, 250, "5.0 dB"}));
}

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

TEST(DelayField, TypedTextNeverChangesTheDelay) {
    EXPECT_EQ(commitDelayText("5", "8.652 Ms", 412), (FieldCommit{Restored, 412, "8.652 Ms"}));
    EXPECT_EQ(commitDelayText("8.652 Ms", "8.652 Ms", 412),
              (FieldCommit{Unchanged, 412, "8.652 Ms"}));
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

Typed typeInto(FieldKind kind, std::u32string_view keys) {
    Typed typed;
    for (const char32_t key : keys) {
        switch (fieldKeyAction(kind, key)) {
            case KeyAction::Pass:
                if (key == kKeyBackspace) {
                    if (!typed.text.empty()) typed.text.pop_back();
                } else {
                    typed.text.push_back(static_cast<char>(key));
                }
                break;
            case KeyAction::Enter:
                typed.entered = true;
                return typed;
            case KeyAction::Discard:
                break;
        }
    }
    return typed;
}

TEST(FieldCommit, TypingThroughTheKeyFilter) {
    const struct {
        FieldKind kind;
        std::u32string_view keys;
        Commit commit;
        const char* saved;
        int current;
        FieldCommit expected;
    } cases[] = {
        {FieldKind::BandFrequency, U"50\r", kFrequency, "100", 56, {Accepted, 32, "49.6"}},
        {FieldKind::BandFrequency, U".\r", kFrequency, "100", 56, {Restored, 56, "100"}},
        // Letters and the minus never reach a frequency field.
        {FieldKind::CrossoverFrequency, U"12a34\r", kCrossover, "19.7", 0, {Accepted, 143, "1224"}},
        {FieldKind::CrossoverFrequency, U"-50\r", kCrossover, "19.7", 0, {Accepted, 32, "49.6"}},
        {FieldKind::BandGain, U"-5\r", kGain, "0", 120, {Accepted, 95, "-5"}},
        {FieldKind::BandQ, U"-2x\b1.1\r", kQ, "1", 4, {Accepted, 5, "1.2"}},
        {FieldKind::OutputGain, U"-30\r", outputGain(0), "-8.0 dB", 120, {Accepted, 0, "-20.0 dB"}},
    };
    for (const auto& c : cases) {
        const Typed typed = typeInto(c.kind, c.keys);
        SCOPED_TRACE(typed.text);
        ASSERT_TRUE(typed.entered);
        EXPECT_EQ(c.commit(typed.text, c.saved, c.current), c.expected);
    }
}

}  // namespace
}  // namespace ampdesk

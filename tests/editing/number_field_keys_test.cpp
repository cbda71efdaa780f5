/*
 * Checks through NumberFields itself what a typed key does to a field of each kind in the list.
 * KeyProbe sets up a field whose shown and saved texts differ, presses one key and works out the
 * action from the return value and the traces left behind. Of the keys tried, only the minus sign
 * gets an answer that depends on the field.
 */
#include <gtest/gtest.h>

#include "fake_editing_views.h"
#include "key_codes.h"
#include "number_fields.h"

namespace ampdesk {
namespace {

// A representative field of each kind.
constexpr const char* kAllKinds[] = {"RzEdit94",  "RzEdit99", "RzEdit106",
                                     "RzEdit205", "RzEdit17", "RzEdit18"};

enum class KeyAction { Pass, Discard, Enter };

// What the number fields do with one typed key: take it into the field, drop
// it, or run the field's Enter handling (a commit, or the saved text back).
class KeyProbe {
public:
    // The committers point back to this probe, so it must not be copied or moved while they are in
    // use.
    KeyProbe() {
        for (const auto& f : numberFields())
            fields.setCommitter(f.column,
                                [this](const NumberFieldSpec&, double) { committed = true; });
    }
    KeyAction actionOf(const char* name, char32_t key) {
        const NumberFieldSpec& field = *findNumberField(name);
        view.texts[name] = "1";
        // Shown 1 and saved 2 make Enter visible either way: a committing field sets committed,
        // and one that only shows, such as RzEdit18, gets 2 back. Texts and flag are reset for
        // each key because an earlier Enter may have changed them.
        editing.SavedEditText = "2";
        committed = false;
        // False means either a dropped key or Enter, so the traces have to decide between them.
        if (fields.keyPress(field, key)) return KeyAction::Pass;
        return committed || view.text(name) != "1" ? KeyAction::Enter : KeyAction::Discard;
    }

private:
    EditingState editing;
    test::FakeFieldTextView view;
    // Declared after editing and view, which it is built from, since members are initialised in
    // this order.
    NumberFields fields{editing, view};
    bool committed = false;
};

TEST(FieldKeys, DigitsPointBackspaceAndEnterEverywhere) {
    KeyProbe probe;
    for (const char* kind : kAllKinds) {
        SCOPED_TRACE(kind);
        for (char32_t key = U'0'; key <= U'9'; ++key)
            EXPECT_EQ(probe.actionOf(kind, key), KeyAction::Pass);
        EXPECT_EQ(probe.actionOf(kind, U'.'), KeyAction::Pass);
        EXPECT_EQ(probe.actionOf(kind, kKeyBackspace), KeyAction::Pass);
        EXPECT_EQ(probe.actionOf(kind, kKeyEnter), KeyAction::Enter);
    }
}

TEST(FieldKeys, MinusOnlyInTheGainFields) {
    const struct {
        const char* kind;
        KeyAction minus;
    } cases[] = {
        {"RzEdit94", KeyAction::Discard}, {"RzEdit99", KeyAction::Discard},
        {"RzEdit106", KeyAction::Pass},   {"RzEdit205", KeyAction::Discard},
        {"RzEdit17", KeyAction::Pass},    {"RzEdit18", KeyAction::Discard},
    };
    KeyProbe probe;
    for (const auto& c : cases) {
        EXPECT_EQ(probe.actionOf(c.kind, U'-'), c.minus) << c.kind;
        EXPECT_EQ(findNumberField(c.kind)->keys == FieldKeys::Signed, c.minus == KeyAction::Pass);
    }
}

TEST(FieldKeys, EverythingElseIsDiscarded) {
    // Letters, blanks, other signs, the line feed, Ctrl+V, DEL, full-width
    // digits and point.
    const char32_t others[] = {U'a', U'd',  U'B', U'e', U' ',  U'+',  U',',  U'/',
                               U':', U'\n', 22,   127,  U'０', U'．', U'。', U'－'};
    KeyProbe probe;
    for (const char* kind : kAllKinds)
        for (const char32_t key : others)
            EXPECT_EQ(probe.actionOf(kind, key), KeyAction::Discard)
                << kind << " " << static_cast<unsigned>(key);
}

}  // namespace
}  // namespace ampdesk

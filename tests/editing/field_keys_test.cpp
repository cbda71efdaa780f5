/*
 * Checks the decision taken for one typed key in a number field of a given kind: Pass lets it in,
 * Discard drops it, and Enter is the answer for the Enter key. In these tests the kind matters
 * only for the minus sign; digits, the point, Backspace and Enter get the same answer for the six
 * kinds listed.
 */
#include "field_keys.h"

#include <gtest/gtest.h>

namespace ampdesk {
namespace {

// The loops below run over this list, so a new kind goes untested until it is added here and to
// the cases of the minus test.
constexpr FieldKind kAllKinds[] = {FieldKind::BandFrequency, FieldKind::BandQ,
                                   FieldKind::BandGain,      FieldKind::CrossoverFrequency,
                                   FieldKind::OutputGain,    FieldKind::Delay};

TEST(FieldKeys, DigitsPointBackspaceAndEnterEverywhere) {
    for (const FieldKind kind : kAllKinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        for (char32_t key = U'0'; key <= U'9'; ++key)
            EXPECT_EQ(fieldKeyAction(kind, key), KeyAction::Pass);
        EXPECT_EQ(fieldKeyAction(kind, U'.'), KeyAction::Pass);
        EXPECT_EQ(fieldKeyAction(kind, kKeyBackspace), KeyAction::Pass);
        EXPECT_EQ(fieldKeyAction(kind, kKeyEnter), KeyAction::Enter);
    }
}

TEST(FieldKeys, MinusOnlyInTheGainFields) {
    const struct {
        FieldKind kind;
        KeyAction minus;
    } cases[] = {
        {FieldKind::BandFrequency, KeyAction::Discard},
        {FieldKind::BandQ, KeyAction::Discard},
        {FieldKind::BandGain, KeyAction::Pass},
        {FieldKind::CrossoverFrequency, KeyAction::Discard},
        {FieldKind::OutputGain, KeyAction::Pass},
        {FieldKind::Delay, KeyAction::Discard},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fieldKeyAction(c.kind, U'-'), c.minus) << static_cast<int>(c.kind);
        // fieldTakesMinus has to agree with the key filter, so both are checked against the same
        // expected value.
        EXPECT_EQ(fieldTakesMinus(c.kind), c.minus == KeyAction::Pass);
    }
}

TEST(FieldKeys, EverythingElseIsDiscarded) {
    // Letters, blanks, other signs, the line feed, Ctrl+V, DEL, full-width
    // digits and point.
    const char32_t others[] = {U'a', U'd',  U'B', U'e', U' ',  U'+',  U',',  U'/',
                               U':', U'\n', 22,   127,  U'０', U'．', U'。', U'－'};
    for (const FieldKind kind : kAllKinds)
        for (const char32_t key : others)
            EXPECT_EQ(fieldKeyAction(kind, key), KeyAction::Discard)
                << static_cast<int>(kind) << " " << static_cast<unsigned>(key);
}

}  // namespace
}  // namespace ampdesk

/*
 * Sorts a typed character into pass, discard or Enter by the kind of field, without looking at the
 * text already there.
 */
#include "field_keys.h"

namespace ampdesk {

bool fieldTakesMinus(FieldKind kind) {
    return kind == FieldKind::BandGain || kind == FieldKind::OutputGain;
}

KeyAction fieldKeyAction(FieldKind kind, char32_t key) {
    if (key == kKeyEnter) return KeyAction::Enter;
    if (key == kKeyBackspace || key == U'.' || (key >= U'0' && key <= U'9')) return KeyAction::Pass;
    // A minus typed into a delay field falls through to Discard.
    if (key == U'-' && fieldTakesMinus(kind)) return KeyAction::Pass;
    return KeyAction::Discard;
}

}  // namespace ampdesk

#pragma once

// Which typed characters the number fields take. Only characters are judged:
// keys that type nothing (arrows, Delete, Home, ...) are not characters and
// edit the field as usual.
namespace ampdesk {

enum class FieldKind {
    BandFrequency,       // RzEdit94 ... (the frequency column)
    BandQ,               // RzEdit99 ...
    BandGain,            // RzEdit106 ...
    CrossoverFrequency,  // RzEdit205, RzEdit206
    OutputGain,          // RzEdit17
    Delay,               // RzEdit18
};

enum class KeyAction {
    Pass,     // the character goes into the field
    Discard,  // dropped without a sound
    Enter,    // consumed; the field's Enter handling runs
};

inline constexpr char32_t kKeyBackspace = 8;
inline constexpr char32_t kKeyEnter = 13;

// Digits, "." and backspace pass in every field, "-" in the two gain fields
// only; every other character, control characters included, is dropped.
KeyAction fieldKeyAction(FieldKind kind, char32_t key);

// Whether a field of this kind accepts a minus sign.
bool fieldTakesMinus(FieldKind kind);

}  // namespace ampdesk

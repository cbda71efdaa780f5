#pragma once

#include <string>

class QKeyEvent;

namespace ampdesk {

// The characters a key press types, as the fields' KeyPress handlers take
// them: Enter and Backspace by their codes, a key held with Ctrl by the
// control character it types (Ctrl+Backspace: DEL) even where the platform
// gives no text; nothing for Tab and Backtab, which move the focus, nor for
// keys that type nothing (arrows, Delete, Home).
std::u32string typedCharacters(const QKeyEvent& key);

}  // namespace ampdesk

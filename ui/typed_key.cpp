#include "typed_key.h"

#include <QKeyEvent>

#include "key_codes.h"

namespace ampdesk {

std::u32string typedCharacters(const QKeyEvent& key) {
    const int k = key.key();
    const bool control = key.modifiers().testFlag(Qt::ControlModifier);
    if (k == Qt::Key_Tab || k == Qt::Key_Backtab) return {};
    if (k == Qt::Key_Return || k == Qt::Key_Enter) return {kKeyEnter};
    if (k == Qt::Key_Backspace) return {control ? kKeyDelete : kKeyBackspace};
    // Ctrl with a letter or sign types the control character of its code.
    if (control && k >= Qt::Key_Space && k <= Qt::Key_AsciiTilde)
        return {static_cast<char32_t>(k) & 0x1F};
    std::u32string typed;
    for (uint ch : key.text().toUcs4()) typed.push_back(static_cast<char32_t>(ch));
    return typed;
}

}  // namespace ampdesk

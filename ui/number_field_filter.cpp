/*
 * Ties each number field's line edit to its spec at construction, then sorts the events Qt
 * delivers to those edits. Focus changes are reported to the shared NumberFields and still reach
 * the edit; a key press is the one event that can be swallowed.
 */
#include "number_field_filter.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include "typed_key.h"
#include "window_field_texts.h"

namespace ampdesk {

namespace {

bool elsewhere(Qt::FocusReason reason) {
    return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
}

}  // namespace

NumberFieldFilter::NumberFieldFilter(QWidget& window, NumberFields& fields)
    : QObject(&window), m_fields(fields) {
    for (const auto& [spec, edit] : findNumberFields(window)) {
        m_specs[edit] = spec;
        edit->installEventFilter(this);
    }
}

bool NumberFieldFilter::eventFilter(QObject* watched, QEvent* event) {
    const auto it = m_specs.find(watched);
    // An object without a spec gets its events untouched.
    if (it == m_specs.end()) return false;
    const NumberFieldSpec& spec = *it->second;
    switch (event->type()) {
        case QEvent::FocusIn:
            if (!elsewhere(static_cast<QFocusEvent*>(event)->reason())) m_fields.enter(spec);
            return false;
        case QEvent::FocusOut:
            if (!elsewhere(static_cast<QFocusEvent*>(event)->reason())) m_fields.exit(spec);
            return false;
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Editing keys that type nothing (arrows, Delete) and shortcuts
            // are the field's own.
            if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
            // A key that types no text leaves nothing to judge; otherwise the first character
            // decides for the whole event.
            const std::u32string typed = typedCharacters(*key);
            if (typed.empty()) return false;
            // Negated because returning true stops the event: a character that keyPress turns down
            // never reaches the edit.
            return !m_fields.keyPress(spec, typed.front());
        }
        default:
            return false;
    }
}

}  // namespace ampdesk

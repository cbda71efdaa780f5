#include "number_field_filter.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include "control_factory.h"
#include "typed_key.h"

namespace ampdesk {

namespace {

bool elsewhere(Qt::FocusReason reason) {
    return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
}

}  // namespace

NumberFieldFilter::NumberFieldFilter(QWidget& window) : QObject(&window) {
    for (const NumberFieldSpec& spec : numberFields()) {
        auto* e = window.findChild<QLineEdit*>(
            QString::fromUtf8(spec.name.data(), static_cast<int>(spec.name.size())));
        if (!e) continue;
        m_specs[e] = &spec;
        m_edits[&spec] = e;
        e->installEventFilter(this);
    }
}

QLineEdit* NumberFieldFilter::edit(const NumberFieldSpec& field) const {
    const auto it = m_edits.find(&field);
    return it == m_edits.end() ? nullptr : it->second;
}

std::string NumberFieldFilter::fieldText(const NumberFieldSpec& field) const {
    const QLineEdit* e = edit(field);
    return e ? controls::utf8(e->text()) : std::string();
}

void NumberFieldFilter::setFieldText(const NumberFieldSpec& field, const std::string& text) {
    if (QLineEdit* e = edit(field)) e->setText(controls::qstr(text));
}

bool NumberFieldFilter::eventFilter(QObject* watched, QEvent* event) {
    const auto it = m_specs.find(watched);
    if (!m_fields || it == m_specs.end()) return false;
    const NumberFieldSpec& spec = *it->second;
    switch (event->type()) {
        case QEvent::FocusIn:
            if (!elsewhere(static_cast<QFocusEvent*>(event)->reason())) m_fields->enter(spec);
            return false;
        case QEvent::FocusOut:
            if (!elsewhere(static_cast<QFocusEvent*>(event)->reason())) m_fields->exit(spec);
            return false;
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Editing keys that type nothing (arrows, Delete) and shortcuts
            // are the field's own.
            if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
            const std::u32string typed = typedCharacters(*key);
            if (typed.empty()) return false;
            return !m_fields->keyPress(spec, typed.front());
        }
        default:
            return false;
    }
}

}  // namespace ampdesk

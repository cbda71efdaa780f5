/*
 * Finds the window's number fields once and then reads and writes their texts through a map. The
 * keys are addresses of table entries, so a copy of an entry is not found.
 */
#include "window_field_texts.h"

#include <QLineEdit>
#include <QWidget>

#include "control_factory.h"

namespace ampdesk {

std::map<const NumberFieldSpec*, QLineEdit*> findNumberFields(QWidget& window) {
    std::map<const NumberFieldSpec*, QLineEdit*> edits;
    for (const NumberFieldSpec& spec : numberFields()) {
        // The search goes through nested children too; a name without a line edit gets no map
        // entry.
        auto* e = window.findChild<QLineEdit*>(
            QString::fromUtf8(spec.name.data(), static_cast<int>(spec.name.size())));
        if (e) edits[&spec] = e;
    }
    return edits;
}

QLineEdit* WindowFieldTexts::edit(const NumberFieldSpec& field) const {
    const auto it = m_edits.find(&field);
    return it == m_edits.end() ? nullptr : it->second;
}

std::string WindowFieldTexts::fieldText(const NumberFieldSpec& field) const {
    const QLineEdit* e = edit(field);
    // An empty result can mean an empty field or no field.
    return e ? controls::utf8(e->text()) : std::string();
}

void WindowFieldTexts::setFieldText(const NumberFieldSpec& field, const std::string& text) {
    if (QLineEdit* e = edit(field)) e->setText(controls::qstr(text));
}

}  // namespace ampdesk

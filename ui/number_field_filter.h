#pragma once

#include <QObject>
#include <map>

#include "number_fields.h"

class QLineEdit;
class QWidget;

namespace ampdesk {

// Turns focus and key events of the window's number fields into the fields'
// Enter, Exit and KeyPress handling. Focus lost to a popup or to another
// window (a message box, the field's context menu) is no Exit, and coming
// back from there no Enter: the field is still being edited.
class NumberFieldFilter : public QObject, public FieldTextView {
public:
    // Finds every number field among window's children by name.
    explicit NumberFieldFilter(QWidget& window);

    // Starts filtering; the fields' handling is fields'.
    void bind(NumberFields& fields) { m_fields = &fields; }

    std::string fieldText(const NumberFieldSpec& field) const override;
    void setFieldText(const NumberFieldSpec& field, const std::string& text) override;

    QLineEdit* edit(const NumberFieldSpec& field) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::map<const QObject*, const NumberFieldSpec*> m_specs;
    std::map<const NumberFieldSpec*, QLineEdit*> m_edits;
    NumberFields* m_fields = nullptr;
};

}  // namespace ampdesk

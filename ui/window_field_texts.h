#pragma once

#include <map>

#include "number_fields.h"

class QLineEdit;
class QWidget;

namespace ampdesk {

// The window's number fields by their entry in the field table, found among
// window's children by name.
std::map<const NumberFieldSpec*, QLineEdit*> findNumberFields(QWidget& window);

// The texts of the window's number fields.
class WindowFieldTexts : public FieldTextView {
public:
    explicit WindowFieldTexts(QWidget& window) : m_edits(findNumberFields(window)) {}

    std::string fieldText(const NumberFieldSpec& field) const override;
    void setFieldText(const NumberFieldSpec& field, const std::string& text) override;

private:
    QLineEdit* edit(const NumberFieldSpec& field) const;

    std::map<const NumberFieldSpec*, QLineEdit*> m_edits;
};

}  // namespace ampdesk

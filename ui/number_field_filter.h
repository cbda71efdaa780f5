#pragma once

#include <QObject>
#include <map>

#include "number_fields.h"

class QWidget;

namespace ampdesk {

// Turns focus and key events of the window's number fields into the fields'
// Enter, Exit and KeyPress handling. Focus lost to a popup or to another
// window (a message box, the field's context menu) is no Exit, and coming
// back from there no Enter: the field is still being edited.
class NumberFieldFilter : public QObject {
public:
    // Filters every number field among window's children; a child of window.
    NumberFieldFilter(QWidget& window, NumberFields& fields);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::map<const QObject*, const NumberFieldSpec*> m_specs;
    NumberFields& m_fields;
};

}  // namespace ampdesk

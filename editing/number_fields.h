#pragma once

#include <functional>
#include <map>
#include <string>

#include "editing_state.h"
#include "field_table.h"

namespace ampdesk {

// The texts of the number fields as the window shows them.
class FieldTextView {
public:
    virtual ~FieldTextView() = default;
    virtual std::string fieldText(const NumberFieldSpec& field) const = 0;
    virtual void setFieldText(const NumberFieldSpec& field, const std::string& text) = 0;
};

// The protocol every number field follows: entry saves the text once per
// guard, keys are filtered, Enter and leaving commit (or put the saved text
// back), an unchanged text does nothing and a text that is not a number is
// replaced by the saved one. What a number then does to the device state is
// the committer's of the field's column.
class NumberFields {
public:
    // Runs with the typed number of a field whose text changed.
    using Committer = std::function<void(const NumberFieldSpec& field, double value)>;

    NumberFields(EditingState& editing, FieldTextView& view) : m_editing(editing), m_view(view) {}

    void setCommitter(FieldColumn column, Committer committer);

    // Focus comes into the field.
    void enter(const NumberFieldSpec& field);
    // A typed character; true when it goes into the field. Enter never does.
    bool keyPress(const NumberFieldSpec& field, char32_t key);
    // Focus leaves the field for another control of the window.
    void exit(const NumberFieldSpec& field);

    // The keys a field takes into its text.
    static bool accepts(const NumberFieldSpec& field, char32_t key);

private:
    void commit(const NumberFieldSpec& field);

    EditingState& m_editing;
    FieldTextView& m_view;
    // By column; a column without one commits nothing.
    std::map<FieldColumn, Committer> m_committers;
};

}  // namespace ampdesk

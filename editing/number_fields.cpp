/*
 * Guides a number field from focus to commit around one saved text shared by the fields. enter
 * saves the text, Enter or exit compares the field with it, and a changed number goes to the
 * column's committer.
 */
#include "number_fields.h"

#include "field_values.h"
#include "key_codes.h"

namespace ampdesk {

void NumberFields::setCommitter(FieldColumn column, Committer committer) {
    m_committers[column] = std::move(committer);
}

void NumberFields::enter(const NumberFieldSpec& field) {
    if (m_editing.EditGuard != 1) return;
    m_editing.SavedEditText = m_view.fieldText(field);
    m_editing.EditGuard = 0;
}

// Checks single characters, not their order: "1-2" can be typed into a signed field and is left
// for commit to judge.
bool NumberFields::accepts(const NumberFieldSpec& field, char32_t key) {
    if (key == kKeyBackspace || key == '.' || (key >= '0' && key <= '9')) return true;
    return key == '-' && field.keys == FieldKeys::Signed;
}

bool NumberFields::keyPress(const NumberFieldSpec& field, char32_t key) {
    if (key != kKeyEnter) return accepts(field, key);
    if (field.rule == FieldRule::Restore) {
        m_view.setFieldText(field, m_editing.SavedEditText);
        return false;
    }
    commit(field);
    // Saving what the field shows after the commit lets a later exit without further typing find
    // it unchanged and not commit twice.
    m_editing.SavedEditText = m_view.fieldText(field);
    return false;
}

void NumberFields::exit(const NumberFieldSpec& field) {
    m_editing.EditGuard = 1;
    if (field.rule == FieldRule::Restore)
        m_view.setFieldText(field, m_editing.SavedEditText);
    else
        commit(field);
}

void NumberFields::commit(const NumberFieldSpec& field) {
    const std::string text = m_view.fieldText(field);
    const TypedText typed = readTypedText(text, m_editing.SavedEditText, field.stripsDbSuffix);
    if (typed.kind == TypedText::Unchanged) return;
    if (typed.kind == TypedText::NotANumber) {
        m_view.setFieldText(field, m_editing.SavedEditText);
        return;
    }
    const auto it = m_committers.find(field.column);
    // An empty std::function would throw when called, hence the second test.
    if (it != m_committers.end() && it->second) it->second(field, typed.value);
}

}  // namespace ampdesk

/*
 * Runs the editing of a number field from entering to leaving: the text is saved on entry, keys
 * are filtered, and Enter or leaving commits or restores it. The saved text and EditGuard live in
 * the shared editing state, so one edit is tracked at a time. Leaving sets the guard to 1, which
 * lets the next entry save its text.
 */
#include "number_fields.h"

#include "number_text.h"

namespace ampdesk {

namespace {

std::string withoutDbSuffix(const std::string& text) {
    auto endsWith = [&](std::string_view s) {
        return text.size() >= s.size() && text.compare(text.size() - s.size(), s.size(), s) == 0;
    };
    if (endsWith(" dB")) return text.substr(0, text.size() - 3);
    if (endsWith("dB")) return text.substr(0, text.size() - 2);
    return text;
}

}  // namespace

void NumberFields::setCommitter(FieldColumn column, Committer committer) {
    m_committers.at(static_cast<std::size_t>(column)) = std::move(committer);
}

void NumberFields::enter(const NumberFieldSpec& field) {
    // With the guard at 0 an edit is already open; saving again would lose the text it can return
    // to.
    if (m_editing.EditGuard != 1) return;
    m_editing.SavedEditText = m_view.fieldText(field);
    m_editing.EditGuard = 0;
}

bool NumberFields::accepts(const NumberFieldSpec& field, char32_t key) {
    if (key == kBackspace || key == '.' || (key >= '0' && key <= '9')) return true;
    return key == '-' && field.keys == FieldKeys::Signed;
}

bool NumberFields::keyPress(const NumberFieldSpec& field, char32_t key) {
    if (key != kEnter) return accepts(field, key);
    if (field.rule == FieldRule::Restore) {
        m_view.setFieldText(field, m_editing.SavedEditText);
        return false;
    }
    commit(field);
    // The committer may have rewritten the field, so its text is read back; otherwise leaving the
    // field could commit the same entry twice.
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
    if (text == m_editing.SavedEditText) return;
    const auto value = ParseUserValue(field.stripsDbSuffix ? withoutDbSuffix(text) : text);
    if (!value) {
        m_view.setFieldText(field, m_editing.SavedEditText);
        return;
    }
    // A column without a committer drops the number and leaves the typed text standing.
    if (const auto& committer = m_committers.at(static_cast<std::size_t>(field.column)))
        committer(field, *value);
}

}  // namespace ampdesk

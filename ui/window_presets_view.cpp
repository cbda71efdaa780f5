#include "window_presets_view.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "key_codes.h"
#include "preset_names.h"
#include "preset_transfer.h"
#include "typed_key.h"

namespace ampdesk {

namespace {

// Focus lost to a popup or another window (the context menu, a message
// box) does not end the editing of the name.
bool keepsEditing(Qt::FocusReason reason) {
    return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
}

}  // namespace

WindowPresetsView::WindowPresetsView(Controls controls, QObject* parent)
    : QObject(parent), m_c(std::move(controls)) {
    m_c.name->installEventFilter(this);
}

int WindowPresetsView::loadListIndex() const {
    return m_c.loadList->currentIndex();
}

int WindowPresetsView::saveListIndex() const {
    return m_c.saveList->currentIndex();
}

std::string WindowPresetsView::presetName() const {
    return m_c.name->text().toStdString();
}

void WindowPresetsView::setPresetName(const std::string& name) {
    m_c.name->setText(QString::fromStdString(name));
}

void WindowPresetsView::selectWholePresetName() {
    m_c.name->selectAll();
}

void WindowPresetsView::setLoadListEntry(int index, const std::string& text) {
    if (index < 0 || index >= m_c.loadList->count()) return;
    m_c.loadList->setItemText(index, QString::fromStdString(text));
}

void WindowPresetsView::ClosePanel() {
    if (m_c.closePanel) m_c.closePanel();
}

bool WindowPresetsView::keyPress(const QKeyEvent& key) {
    // Backspace with or without Ctrl (a word) is the field's to do once the
    // filter lets it through; a shortcut that types no text (select all)
    // is the field's own. A shortcut that would type a control character
    // (a paste of unfiltered text) is not.
    if (key.key() == Qt::Key_Backspace) return !m_presets->RzEdit1KeyPress(kKeyBackspace);
    if ((key.modifiers() & Qt::ControlModifier) && key.text().isEmpty()) return false;
    // Keys that type nothing (Tab, arrows, Delete, Home) move and edit as usual.
    for (char32_t ch : typedCharacters(key))
        if (!m_presets->RzEdit1KeyPress(ch)) return true;
    return false;
}

bool WindowPresetsView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_c.name || !m_presets) return false;
    switch (event->type()) {
        case QEvent::KeyPress:
            return keyPress(*static_cast<QKeyEvent*>(event));
        case QEvent::InputMethod: {
            // Composed text (an input method's Chinese) obeys the same filter.
            const auto* input = static_cast<QInputMethodEvent*>(event);
            for (uint ch : input->commitString().toUcs4())
                if (PresetName::filterKey(static_cast<char32_t>(ch)) != PresetName::KeyAction::Pass)
                    return true;
            return false;
        }
        case QEvent::MouseButtonRelease:
            // After the field placed its cursor, so that the selection stays.
            m_c.name->event(event);
            m_presets->RzEdit1Click();
            return true;
        case QEvent::FocusOut:
            if (!keepsEditing(static_cast<QFocusEvent*>(event)->reason())) m_presets->RzEdit1Exit();
            return false;
        default:
            return false;
    }
}

}  // namespace ampdesk

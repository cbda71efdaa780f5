#include "wire_presets.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "color_button.h"
#include "desk_core.h"
#include "key_codes.h"
#include "preset_names.h"
#include "tform1.h"
#include "typed_key.h"

namespace ampdesk {

namespace {

// Focus lost to a popup or another window (the context menu, a message
// box) does not end the editing of the name.
bool keepsEditing(Qt::FocusReason reason) {
    return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
}

// The name field's keys, clicks and focus turned into the preset
// controller's handling.
class PresetNameFilter : public QObject {
public:
    PresetNameFilter(QLineEdit* name, PresetTransfer& presets)
        : QObject(name), m_name(name), m_presets(presets) {
        name->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_name) return false;
        switch (event->type()) {
            case QEvent::KeyPress:
                return keyPress(*static_cast<QKeyEvent*>(event));
            case QEvent::InputMethod: {
                // Composed text (an input method's Chinese) obeys the same filter.
                const auto* input = static_cast<QInputMethodEvent*>(event);
                for (uint ch : input->commitString().toUcs4())
                    if (PresetName::filterKey(static_cast<char32_t>(ch)) !=
                        PresetName::KeyAction::Pass)
                        return true;
                return false;
            }
            case QEvent::MouseButtonRelease:
                // After the field placed its cursor, so that the selection stays.
                m_name->event(event);
                m_presets.RzEdit1Click();
                return true;
            case QEvent::FocusOut:
                if (!keepsEditing(static_cast<QFocusEvent*>(event)->reason()))
                    m_presets.RzEdit1Exit();
                return false;
            default:
                return false;
        }
    }

private:
    // True when the key event is to be dropped.
    bool keyPress(const QKeyEvent& key) {
        // Backspace with or without Ctrl (a word) is the field's to do once
        // the filter lets it through; a shortcut that types no text (select
        // all) is the field's own. A shortcut that would type a control
        // character (a paste of unfiltered text) is not.
        if (key.key() == Qt::Key_Backspace) return !m_presets.RzEdit1KeyPress(kKeyBackspace);
        if ((key.modifiers() & Qt::ControlModifier) && key.text().isEmpty()) return false;
        // Keys that type nothing (Tab, arrows, Delete, Home) move and edit as usual.
        for (char32_t ch : typedCharacters(key))
            if (!m_presets.RzEdit1KeyPress(ch)) return true;
        return false;
    }

    QLineEdit* m_name;
    PresetTransfer& m_presets;
};

}  // namespace

void connectPresetControls(TForm1& form, DeskCore& core) {
    auto onClick = [&form](QAbstractButton* button, auto&& handler) {
        QObject::connect(button, &QAbstractButton::clicked, &form, handler);
    };
    PresetTransfer& presets = core.presets();
    new PresetNameFilter(form.RzEdit1, presets);
    onClick(form.RzButton9, [&presets] { presets.RzButton9Click(); });
    onClick(form.RzButton10, [&presets] { presets.RzButton10Click(); });
    QObject::connect(form.RzComboBox11, &QComboBox::currentIndexChanged, &form,
                     [&presets](int index) { presets.RzComboBox11Change(index); });

    SingleGroupTransfer& single = core.singleGroup();
    onClick(form.Button6, [&single] { single.Button6Click(); });
    onClick(form.Button7, [&single] { single.Button7Click(); });
    EightGroupTransfer& eight = core.eightGroups();
    onClick(form.Button4, [&eight] { eight.Button4Click(); });
    onClick(form.Button5, [&eight] { eight.Button5Click(); });
}

}  // namespace ampdesk

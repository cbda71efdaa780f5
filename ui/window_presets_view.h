#pragma once

#include <QObject>
#include <functional>

#include "presets_view.h"

class QComboBox;
class QKeyEvent;
class QLineEdit;

namespace ampdesk {

class PresetTransfer;

// The preset box on the window's controls, and the name field's keys,
// clicks and focus turned into the preset controller's handling.
class WindowPresetsView : public QObject, public PresetsView {
public:
    struct Controls {
        QComboBox* loadList = nullptr;  // RzComboBox10
        QComboBox* saveList = nullptr;  // RzComboBox11
        QLineEdit* name = nullptr;      // RzEdit1
        std::function<void()> closePanel;
    };

    WindowPresetsView(Controls controls, QObject* parent);

    // Starts hearing the name field.
    void bind(PresetTransfer& presets) { m_presets = &presets; }

    int loadListIndex() const override;
    int saveListIndex() const override;
    std::string presetName() const override;
    void setPresetName(const std::string& name) override;
    void selectWholePresetName() override;
    void setLoadListEntry(int index, const std::string& text) override;
    void ClosePanel() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True when the key event is to be dropped.
    bool keyPress(const QKeyEvent& key);

    Controls m_c;
    PresetTransfer* m_presets = nullptr;
};

}  // namespace ampdesk

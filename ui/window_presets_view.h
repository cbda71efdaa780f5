/*
 * Joins the PresetsView interface to two combo boxes and a line edit.
 */
#pragma once

#include "presets_view.h"

class QComboBox;
class QLineEdit;

namespace ampdesk {

// The preset box on the window's controls.
class WindowPresetsView : public PresetsView {
public:
    // The pointers are copied but not owned. The methods use them without a null check, so all
    // three must be set and must outlive the view.
    struct Controls {
        QComboBox* loadList = nullptr;  // RzComboBox10
        QComboBox* saveList = nullptr;  // RzComboBox11
        QLineEdit* name = nullptr;      // RzEdit1
    };

    explicit WindowPresetsView(Controls controls) : m_c(controls) {}

    int loadListIndex() const override;
    int saveListIndex() const override;
    std::string presetName() const override;
    void setPresetName(const std::string& name) override;
    void selectWholePresetName() override;
    void setLoadListEntry(int index, const std::string& text) override;

private:
    Controls m_c;
};

}  // namespace ampdesk

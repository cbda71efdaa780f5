#pragma once

#include "presets_view.h"

namespace ampdesk {

// Hands the calls on to the view bound to it. The core is built before the
// window's preset adapter exists; until one is bound, the lists read as
// having entry 0 chosen and an empty name, and changes go nowhere.
class PresetsViewRelay : public PresetsView {
public:
    void bind(PresetsView* view) { m_view = view; }

    int loadListIndex() const override;
    int saveListIndex() const override;
    std::string presetName() const override;
    void setPresetName(const std::string& name) override;
    void selectWholePresetName() override;
    void setLoadListEntry(int index, const std::string& text) override;
    void ClosePanel() override;

private:
    PresetsView* m_view = nullptr;
};

}  // namespace ampdesk

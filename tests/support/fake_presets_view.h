#pragma once

#include <string>
#include <vector>

#include "presets_view.h"

namespace ampdesk::test {

// The preset box as a list of eight load entries, a save list and a field;
// the first entries chosen and the name empty, as the window starts.
class FakePresetsView : public PresetsView {
public:
    int loadIndex = 0;
    int saveIndex = 0;
    std::string name;
    std::vector<std::string> loadEntries = std::vector<std::string>(8);
    int wholeNameSelections = 0;

    int loadListIndex() const override { return loadIndex; }
    int saveListIndex() const override { return saveIndex; }
    std::string presetName() const override { return name; }
    void setPresetName(const std::string& text) override { name = text; }
    void selectWholePresetName() override { ++wholeNameSelections; }
    void setLoadListEntry(int index, const std::string& text) override {
        if (index >= 0 && index < static_cast<int>(loadEntries.size()))
            loadEntries[static_cast<std::size_t>(index)] = text;
    }
};

}  // namespace ampdesk::test

#pragma once

#include <string>

namespace ampdesk {

// The preset box of the window: the load list, the save list and the name
// field, as the preset controller reads and changes them.
class PresetsView {
public:
    virtual ~PresetsView() = default;

    // The chosen entries of the load and save lists; -1 when none is.
    virtual int loadListIndex() const = 0;
    virtual int saveListIndex() const = 0;

    virtual std::string presetName() const = 0;
    virtual void setPresetName(const std::string& name) = 0;
    // Selects the whole name, as the first click into the field does.
    virtual void selectWholePresetName() = 0;

    // Replaces load-list entry index; the chosen entry stays chosen. An index
    // the list does not have is ignored.
    virtual void setLoadListEntry(int index, const std::string& text) = 0;
};

}  // namespace ampdesk

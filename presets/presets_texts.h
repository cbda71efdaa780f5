#pragma once

#include <string>

#include "edition.h"

namespace ampdesk {

// The texts of presets and files, which may differ between the editions.
enum class PresetsText {
    SingleFileName,   // default name offered by the single-group save dialog
    SingleFileLabel,  // file-type label of the single-group dialogs
    EightFileName,    // the same for the eight-group file
    EightFileLabel,   //
    FileDamaged,      // a file that is not one of ours
    Overtime,         // no answer to a preset load or an eight-group save
};

const std::string& presetsText(PresetsText id, Edition edition);

}  // namespace ampdesk

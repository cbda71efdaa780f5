#pragma once

#include <string>

#include "edition.h"

namespace ampdesk {

// The texts of the group files, which may differ between the editions.
enum class FilesText {
    SingleFileName,   // default name offered by the single-group save dialog
    SingleFileLabel,  // file-type label of the single-group dialogs
    EightFileName,    // the same for the eight-group file
    EightFileLabel,   //
    FileDamaged,      // a file that is not one of ours
};

const std::string& filesText(FilesText id, Edition edition);

}  // namespace ampdesk

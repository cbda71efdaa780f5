#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dialogs.h"
#include "edition.h"
#include "group_file.h"

namespace ampdesk {

// The single-group file: the amplifier's block answer for the settings in use
// as one line of 664 hex digits and CR LF, kept exactly as the amplifier sent
// it. Header, ID and check byte in the file are never used.
class SingleGroupFile {
public:
    struct Contents {
        FileVerdict verdict = FileVerdict::Damaged;
        std::string blockText;  // when Good: the BlockText, upper-case
    };

    // The lines joined without separators must be exactly one BlockText, so
    // a file split over several lines still loads. Empty when the joined text
    // is empty (no lines, or blank lines only).
    static Contents read(const std::vector<std::string>& lines);

    // The file's text for a BlockText: the line upper-case and CR LF.
    static std::string write(std::string_view blockText);

    // The open and save dialogs of this file kind.
    static FileDialogOptions dialogOptions(Edition edition);
};

}  // namespace ampdesk

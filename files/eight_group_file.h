#pragma once

#include <string>
#include <vector>

#include "dialogs.h"
#include "edition.h"
#include "group_file.h"

namespace ampdesk {

// The eight-group file: the amplifier's 20 stored groups, one stored-group
// answer per line in arrival order, each line 664 hex digits and CR LF.
// Line i is always written back into group i.
class EightGroupFile {
public:
    static constexpr int kLineCount = 20;

    struct Contents {
        FileVerdict verdict = FileVerdict::Damaged;
        std::vector<std::string> blockTexts;  // when Good: the 20 lines, upper-case
    };

    // Exactly 20 lines (a break after the last line does not make a 21st;
    // a blank line after it does), each one a BlockText. Every line is
    // checked before any is given back. Empty when there is no line at all.
    static Contents read(const std::vector<std::string>& lines);

    // The file's text: each line upper-case and followed by CR LF.
    static std::string write(const std::vector<std::string>& blockTexts);

    // The open and save dialogs of this file kind.
    static FileDialogOptions dialogOptions(Edition edition);
};

}  // namespace ampdesk

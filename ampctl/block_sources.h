#pragma once

#include <optional>
#include <string>
#include <variant>

#include "ampctl_context.h"
#include "file_store.h"

namespace ampdesk::ctl {

// A block to show or compare: a BlockText and where it came from.
struct LoadedBlock {
    std::string blockText;
    std::string origin;  // "file.txt", "groups.txt group 4", "COM4#3 (live)"
};

// SOURCE as show and diff take it: a single-group file, an eight-group file
// (group picks one of its 20), or an amplifier (its block in use). A path
// that holds a file is a file; otherwise it must name an amplifier.
std::variant<LoadedBlock, Failure> loadBlock(FileStore& files, Lines& lines,
                                             const std::string& source, std::optional<int> group);

}  // namespace ampdesk::ctl

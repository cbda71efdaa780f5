/*
 * Turns a file's lines into one BlockText and back, leaving the format check to groupFileLine and
 * the line's final form to groupFileText.
 */
#include "single_group_file.h"

#include <span>

#include "files_texts.h"

namespace ampdesk {

SingleGroupFile::Contents SingleGroupFile::read(const std::vector<std::string>& lines) {
    std::string joined;
    for (const auto& line : lines) {
        // Longer than a BlockText already: no need to join the rest.
        if (joined.size() > kGroupFileLineLength) break;
        joined += line;
    }
    // Tested before the format check, so blank lines alone give Empty, not Damaged.
    if (joined.empty()) return {FileVerdict::Empty, {}};
    auto blockText = groupFileLine(joined);
    if (!blockText) return {FileVerdict::Damaged, {}};
    return {FileVerdict::Good, std::move(*blockText)};
}

std::string SingleGroupFile::write(std::string_view blockText) {
    const std::string line(blockText);
    // The span only views the local string, which lives until the returned text is built.
    return groupFileText(std::span(&line, 1));
}

FileDialogOptions SingleGroupFile::dialogOptions(Edition edition) {
    FileDialogOptions options;
    options.filterLabel = filesText(FilesText::SingleFileLabel, edition);
    options.defaultName = filesText(FilesText::SingleFileName, edition);
    return options;
}

}  // namespace ampdesk

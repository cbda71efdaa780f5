/*
 * Checks and builds the text of the file of 20 stored groups, leaving the form of a single line to
 * group_file.
 */
#include "eight_group_file.h"

#include "files_texts.h"

namespace ampdesk {

EightGroupFile::Contents EightGroupFile::read(const std::vector<std::string>& lines) {
    // Tested before the count, which would otherwise call an empty file damaged.
    if (lines.empty()) return {FileVerdict::Empty, {}};
    if (lines.size() != kLineCount) return {FileVerdict::Damaged, {}};
    std::vector<std::string> blockTexts;
    blockTexts.reserve(kLineCount);
    for (const auto& line : lines) {
        auto blockText = groupFileLine(line);
        if (!blockText) return {FileVerdict::Damaged, {}};
        blockTexts.push_back(std::move(*blockText));
    }
    return {FileVerdict::Good, std::move(blockTexts)};
}

// The count is not checked here, so the caller must pass all 20 texts for read() to accept the
// file again.
std::string EightGroupFile::write(const std::vector<std::string>& blockTexts) {
    return groupFileText(blockTexts);
}

FileDialogOptions EightGroupFile::dialogOptions(Edition edition) {
    FileDialogOptions options;
    options.filterLabel = filesText(FilesText::EightFileLabel, edition);
    options.defaultName = filesText(FilesText::EightFileName, edition);
    return options;
}

}  // namespace ampdesk

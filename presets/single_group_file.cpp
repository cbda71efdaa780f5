/*
 * Converts between the lines of a single-group file and the one block text it holds, and supplies
 * the file dialog's options for each edition.
 */
#include "single_group_file.h"

#include <span>

#include "block_codec.h"
#include "presets_texts.h"

namespace ampdesk {

SingleGroupFile::Contents SingleGroupFile::read(const std::vector<std::string>& lines) {
    std::string joined;
    for (const auto& line : lines) {
        // Longer than a BlockText already: no need to join the rest.
        if (joined.size() > BlockCodec::kBlockTextLength) break;
        // Joined without a separator, so a block text wrapped over several lines reads as one.
        joined += line;
    }
    // No lines and only empty lines both end here.
    if (joined.empty()) return {FileVerdict::Empty, {}};
    auto blockText = groupFileLine(joined);
    if (!blockText) return {FileVerdict::Damaged, {}};
    return {FileVerdict::Good, std::move(*blockText)};
}

std::string SingleGroupFile::write(std::string_view blockText) {
    // The span needs a std::string to point at, and this copy outlives the call.
    const std::string line(blockText);
    return groupFileText(std::span(&line, 1));
}

FileDialogOptions SingleGroupFile::dialogOptions(Edition edition) {
    FileDialogOptions options;
    options.filterLabel = presetsText(PresetsText::SingleFileLabel, edition);
    options.defaultName = presetsText(PresetsText::SingleFileName, edition);
    return options;
}

}  // namespace ampdesk

/*
 * Finds a text by its id and edition in a small fixed table.
 */
#include "files_texts.h"

#include <array>

namespace ampdesk {

namespace {

struct TextPair {
    FilesText id;
    std::string a;
    std::string b;
};

// Edition A and edition B side by side, exactly as shown.
const std::array<TextPair, 5>& table() {
    // Built on the first call and kept until the program ends, so references to its strings stay
    // valid.
    static const std::array<TextPair, 5> texts = {{
        {FilesText::SingleFileName, "MZ_710", "Kelvora"},
        {FilesText::SingleFileLabel, "MZ_710文档", "Kelvora文档"},
        {FilesText::EightFileName, "8MZ_710", "8MZ_710"},
        {FilesText::EightFileLabel, "8MZ_710文档", "8MZ_710文档"},
        {FilesText::FileDamaged, "文件损坏。", "File damaged."},
    }};
    return texts;
}

}  // namespace

const std::string& filesText(FilesText id, Edition edition) {
    // The id is compared row by row, so the order of the rows does not matter.
    for (const auto& entry : table())
        if (entry.id == id) return edition == Edition::A ? entry.a : entry.b;
    static const std::string none;
    return none;
}

}  // namespace ampdesk

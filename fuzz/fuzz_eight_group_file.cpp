// The eight-group file reader on any text, then a file it accepts loaded
// into the 20 stored groups the way Button5 does, on the virtual clock.
//
// Input: the file's bytes as they are on disk. The edition is taken from the
// bytes' sum, so that the input stays a plain file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <string>

#include "eight_group_file.h"
#include "file_checks.h"
#include "fuzz_check.h"
#include "fuzz_desk.h"
#include "text_lines.h"

namespace {

using namespace ampdesk;

constexpr const char* kPath = "/fuzz/eight";
// 20 writes a second apart, then the pauses before the name request.
constexpr int kLoadMs = 23000;

void load(const std::string& text, const std::vector<std::string>& blockTexts, unsigned choice) {
    fuzz::FuzzDesk desk((choice & 1) ? Edition::B : Edition::A);
    desk.openLink();
    desk.files.setFile(kPath, text);
    desk.dialogs.answerOpen(kPath);
    desk.core->eightGroups().Button5Click();
    desk.clock.advance(kLoadMs);
    for (const auto& m : desk.dialogs.messages()) std::fprintf(stderr, "message: %s\n", m.c_str());
    fuzz::require(desk.dialogs.messages().empty(), "a good file was refused");

    // Line i goes to group i, payload after header.
    std::size_t next = 0;
    for (const auto& w : desk.port.writes())
        if (next < blockTexts.size() && fuzz::isPayloadWriteOf(w, blockTexts[next])) ++next;
    fuzz::require(next == blockTexts.size(), "the file's groups were not all written in order");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto lines = splitLines(text);
    fuzz::checkSplit(text, lines);

    const auto contents = EightGroupFile::read(lines);
    fuzz::require((contents.verdict == FileVerdict::Empty) == lines.empty(),
                  "empty and non-empty files confused");
    if (contents.verdict != FileVerdict::Good) return 0;
    fuzz::require(contents.blockTexts.size() == EightGroupFile::kLineCount, "not 20 groups");
    for (const auto& blockText : contents.blockTexts) fuzz::checkBlockText(blockText);

    const auto again = EightGroupFile::read(splitLines(EightGroupFile::write(contents.blockTexts)));
    fuzz::require(again.verdict == FileVerdict::Good && again.blockTexts == contents.blockTexts,
                  "a written file does not read back");

    const unsigned sum = std::accumulate(data, data + size, 0u);
    load(text, contents.blockTexts, sum);
    return 0;
}

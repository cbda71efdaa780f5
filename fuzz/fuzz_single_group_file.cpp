// The single-group file reader on any text, then a file it accepts loaded
// the way the program loads one: into the settings in use (Button7) or as
// the initial data for every amplifier (Button11), on the virtual clock.
//
// Input: the file's bytes as they are on disk. Which load and which edition
// are taken from the bytes' sum, so that the input stays a plain file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <string>

#include "file_checks.h"
#include "fuzz_check.h"
#include "fuzz_desk.h"
#include "single_group_file.h"
#include "text_lines.h"

namespace {

using namespace ampdesk;

constexpr const char* kPath = "/fuzz/single";
// Past the last pause of either load.
constexpr int kSettleMs = 2000;

void load(const std::string& text, const std::string& blockText, unsigned choice) {
    fuzz::FuzzDesk desk((choice & 1) ? Edition::B : Edition::A);
    desk.openLink();
    desk.files.setFile(kPath, text);
    desk.dialogs.answerOpen(kPath);
    if (choice & 2)
        desk.core->initialData().Button11Click();
    else
        desk.core->singleGroup().Button7Click();
    desk.clock.advance(kSettleMs);
    for (const auto& m : desk.dialogs.messages()) std::fprintf(stderr, "message: %s\n", m.c_str());
    fuzz::require(desk.dialogs.messages().empty(), "a good file was refused");

    bool written = false;
    for (const auto& w : desk.port.writes())
        written = written || fuzz::isPayloadWriteOf(w, blockText);
    fuzz::require(written, "the file's parameter bytes were not written");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto lines = splitLines(text);
    fuzz::checkSplit(text, lines);

    const auto contents = SingleGroupFile::read(lines);
    std::string joined;
    for (const auto& line : lines) joined += line;
    fuzz::require((contents.verdict == FileVerdict::Empty) == joined.empty(),
                  "empty and non-empty files confused");
    if (contents.verdict != FileVerdict::Good) return 0;
    fuzz::checkBlockText(contents.blockText);

    // What we write, we read back as it was.
    const auto again =
        SingleGroupFile::read(splitLines(SingleGroupFile::write(contents.blockText)));
    fuzz::require(again.verdict == FileVerdict::Good && again.blockText == contents.blockText,
                  "a written file does not read back");

    const unsigned sum = std::accumulate(data, data + size, 0u);
    load(text, contents.blockText, sum);
    return 0;
}

// Received bytes in arbitrary batches through the serial link into the
// receive dispatcher and on to the controllers, with the operations whose
// routing flags decide where answers go chosen by the input.
//
// Input: flags byte, setup byte, kSplits pairs (batch length, ms after it),
// then the received bytes; what the batches leave over arrives last.
//   flags bit 0 initial data from ID 2, 1 single-group save, 2 preset
//         load, 3 eight-group save (collecting), 4 ID change to 5, 5 preset
//         save, 6 search running, 7 polling and the send scheduler running
//   setup bits 0-4 stored groups already collected (mod 20), bit 5 the ID
//         search's probe ID 0 or 1, bit 6 file dialogs are confirmed,
//         bit 7 edition B
#include <cstddef>
#include <cstdint>

#include "fuzz_desk.h"
#include "fuzz_input.h"

namespace {

using namespace ampdesk;

constexpr int kSplits = 6;
// Long enough for the last gather and the 10 ms hand-offs after it.
constexpr int kSettleMs = 120;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    const std::uint8_t flagBits = in.byte();
    const std::uint8_t setup = in.byte();
    struct Split {
        std::size_t length;
        int ms;
    };
    Split splits[kSplits];
    for (auto& s : splits) {
        s.length = in.byte();
        s.ms = in.byte();
    }

    fuzz::FuzzDesk desk((setup & 0x80) ? Edition::B : Edition::A);
    desk.openLink();
    // Each operation starts as its button starts it, so that its controller
    // expects the answer; the search's flag alone is set, its loop is long.
    auto& core = *desk.core;
    auto& flags = core.engine().flags();
    if (flagBits & 0x01) core.initialData().Button10Click("2");
    if (flagBits & 0x02) core.singleGroup().Button6Click();
    if (flagBits & 0x04) core.presets().RzButton9Click();
    if (flagBits & 0x08) {
        core.eightGroups().Button4Click();
        for (int i = 0; i < (setup & 0x1F) % 20; ++i) flags.countCollected();
    }
    if (flagBits & 0x10) core.idAssignment().Button1Click("5");
    if (flagBits & 0x20) core.presets().RzButton10Click();
    flags.setSearchRunning(flagBits & 0x40);
    if (flagBits & 0x80) core.engine().resumeOnSameLink(desk.link.generation());
    if (setup & 0x40) {
        desk.dialogs.answerSave("/fuzz/saved");
        desk.dialogs.answerSave("/fuzz/saved-again");
    }

    for (const auto& s : splits) desk.receive(in.take(s.length), s.ms);
    desk.receive(in.rest(), kSettleMs);
    return 0;
}

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "edition.h"
#include "fuzz_desk.h"
#include "fuzz_input.h"

namespace ampdesk::fuzz {

// The control bytes at the front of the link targets' inputs: the operations
// under way when the bytes arrive, and how the bytes are cut into batches.
//
//   flags bit 0 initial data from ID 2, 1 single-group save, 2 preset
//         load, 3 eight-group save (collecting), 4 ID change to 5, 5 preset
//         save, 6 search running, 7 polling and the send scheduler running
//   setup bits 0-4 stored groups already collected (mod 20), bit 5 the ID
//         search's probe ID 0 or 1, bit 6 file dialogs are confirmed,
//         bit 7 edition B
//   then kSplits pairs (batch length, ms after it); what the batches leave
//   over arrives last, followed by kSettleMs.
struct LinkScenario {
    static constexpr int kSplits = 6;
    // Long enough for the last gather and the 10 ms hand-offs after it.
    static constexpr int kSettleMs = 120;

    struct Split {
        std::size_t length = 0;
        int ms = 0;
    };

    std::uint8_t flags = 0;
    std::uint8_t setup = 0;
    std::array<Split, kSplits> splits{};

    static LinkScenario read(FuzzInput& in);

    Edition edition() const { return (setup & 0x80) ? Edition::B : Edition::A; }
    // Starts the operations on a desk whose link is open, each as its button
    // starts it, so that its controller expects the answer.
    void start(FuzzDesk& desk) const;
};

}  // namespace ampdesk::fuzz

#pragma once

#include <memory>

#include "protocol_engine.h"

namespace ampdesk {

// Initial data in broadcast: one amplifier's block (or a file's) is copied
// to every amplifier on the line. trunon1 takes the held block a moment
// after the dispatcher has kept it.
class InitialDataController {
public:
    explicit InitialDataController(ProtocolEngine& engine);

    // The source amplifier's block is in HeldBlockText.
    void heldBlockReady();

private:
    void copyHeldBlock();

    ProtocolEngine& m_engine;
    std::unique_ptr<Timer> m_trunon1;  // 10 ms: the copy, after the pass that held the block
};

}  // namespace ampdesk

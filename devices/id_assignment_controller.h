#pragma once

#include "protocol_engine.h"

namespace ampdesk {

// Assigning a new device ID: the settings write carrying the new ID and
// its acknowledgement.
class IdAssignmentController {
public:
    explicit IdAssignmentController(ProtocolEngine& engine) : m_engine(engine) {}

    // The amplifier took the new ID; the protocol shows the message.
    void idChangeAcknowledged() { m_engine.flags().setIdChangeAckPending(false); }

private:
    ProtocolEngine& m_engine;
};

}  // namespace ampdesk

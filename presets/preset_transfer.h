#pragma once

#include <memory>

#include "dialogs.h"
#include "protocol_engine.h"

namespace ampdesk {

// Presets stored in the amplifier: a load waits for its block under the
// time-out Timer22 with Timer3 driving the progress bar; a save is
// acknowledged.
class PresetTransfer {
public:
    PresetTransfer(ProtocolEngine& engine, Dialogs& dialogs, TransferView& transfer);

    // The block answering the load has been applied.
    void presetLoadAnswered();
    // The amplifier acknowledged the save; the protocol shows the message.
    void presetSaveAcknowledged();

private:
    void loadTimedOut();
    void progressTick();

    ProtocolEngine& m_engine;
    Dialogs& m_dialogs;
    TransferView& m_transfer;
    int m_progress = 0;                // 0..10
    std::unique_ptr<Timer> m_timer22;  // the load's time-out
    std::unique_ptr<Timer> m_timer3;   // the load's progress
};

}  // namespace ampdesk

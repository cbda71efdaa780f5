#pragma once

#include <memory>

#include "dialogs.h"
#include "file_store.h"
#include "protocol_engine.h"

namespace ampdesk {

// All 20 stored groups saved to an eight-group file on the PC, and such a
// file written back into the stored groups.
class EightGroupTransfer {
public:
    EightGroupTransfer(ProtocolEngine& engine, Dialogs& dialogs, TransferView& transfer,
                       FileStore& files);

    // The 20th stored group has been collected.
    void storedGroupsCollected();

private:
    void saveTimedOut();
    void saveMemo();

    ProtocolEngine& m_engine;
    Dialogs& m_dialogs;
    TransferView& m_transfer;
    FileStore& m_files;
    std::unique_ptr<Timer> m_timer9;        // 16000 ms: the save's time-out
    std::unique_ptr<Timer> m_fsaveDialog4;  // 10 ms: the save dialog, after the pass
};

}  // namespace ampdesk

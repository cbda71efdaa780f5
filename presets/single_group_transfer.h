#pragma once

#include <memory>
#include <string>

#include "dialogs.h"
#include "file_store.h"
#include "protocol_engine.h"

namespace ampdesk {

// The settings in use saved to a single-group file on the PC, and such a
// file written back into the amplifier.
class SingleGroupTransfer {
public:
    SingleGroupTransfer(ProtocolEngine& engine, Dialogs& dialogs, FileStore& files);

    // The block the save asked for has arrived.
    void blockForFile(const std::string& blockLine);

private:
    void saveMemo();

    ProtocolEngine& m_engine;
    Dialogs& m_dialogs;
    FileStore& m_files;
    std::unique_ptr<Timer> m_fsaveDialog3;  // 10 ms: the save dialog, after the pass
};

}  // namespace ampdesk

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs.h"
#include "file_store.h"
#include "protocol_engine.h"
#include "transfer_view.h"

namespace ampdesk {

// The settings in use saved to a single-group file on the PC, and such a
// file written back into the amplifier.
class SingleGroupTransfer {
public:
    // closePanel closes the open editing panel (edition B does before a load).
    SingleGroupTransfer(ProtocolEngine& engine, Dialogs& dialogs, TransferView& transfer,
                        FileStore& files, std::function<void()> closePanel);

    // Save: asks for the block in use; its answer opens the save dialog.
    void Button6Click();
    // Load: a file chosen in the open dialog is written into the settings
    // in use and shown.
    void Button7Click();

    // A parameter block arrived, before it is routed.
    void parameterBlockArrived();
    // The block the save asked for has arrived.
    void blockForFile(const std::string& blockLine);

    // The lines on their way to and from a PC file (the window's hidden memo).
    const std::vector<std::string>& RzMemo1() const { return m_rzMemo1; }

    // How long a save waits for the block it asked for.
    static constexpr int kSaveTimeoutMs = 5000;

private:
    void progressTick();
    void saveTimedOut();
    // The load's end when the link went away during one of its pauses.
    void abandonLoad();

    ProtocolEngine& m_engine;
    Dialogs& m_dialogs;
    TransferView& m_transfer;
    FileStore& m_files;
    std::function<void()> m_closePanel;
    int m_progress = 0;  // 0..10
    bool m_running = false;
    std::uint64_t m_saveGeneration = 0;  // the link the save's request went out on
    std::uint64_t m_loadGeneration = 0;  // the link the load writes to
    std::vector<std::string> m_rzMemo1;
    std::unique_ptr<Timer> m_fsaveDialog3;  // 10 ms: the save dialog, after the pass
    std::unique_ptr<Timer> m_timer12;       // 800 ms: the load's progress
    std::unique_ptr<Timer> m_saveTimeout;   // the save's answer did not come
};

}  // namespace ampdesk

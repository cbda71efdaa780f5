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

// All 20 stored groups saved to an eight-group file on the PC, and such a
// file written back into the stored groups.
class EightGroupTransfer {
public:
    static constexpr int kGroups = 20;

    // closePanel closes the open editing panel (edition B does before a
    // save or a load).
    EightGroupTransfer(ProtocolEngine& engine, Dialogs& dialogs, TransferView& transfer,
                       FileStore& files, std::function<void()> closePanel);

    // Save: Timer8 asks for groups 1..20, 700 ms apart; the 20th answer
    // collected opens the save dialog, Timer9 ends the wait after 16 s.
    void Button4Click();
    // Load: a file of 20 good lines is written into groups 1..20 by Timer10,
    // then the names are asked for again.
    void Button5Click();

    // A stored group the save asked for has been collected.
    void storedGroupArrived(const std::string& blockLine) { m_rzMemo1.push_back(blockLine); }
    // The 20th stored group has been collected.
    void storedGroupsCollected();

    // The lines on their way to and from a PC file (the window's hidden memo).
    const std::vector<std::string>& RzMemo1() const { return m_rzMemo1; }

private:
    void requestTick();
    void saveTimedOut();
    void writeTick();
    void endLoad(bool restartPolling);

    ProtocolEngine& m_engine;
    Dialogs& m_dialogs;
    TransferView& m_transfer;
    FileStore& m_files;
    std::function<void()> m_closePanel;
    int m_requests = 0;  // groups asked for by the save, 0..20
    int m_written = 0;   // groups written by the load, 0..20
    bool m_clickRunning = false;
    std::uint64_t m_saveGeneration = 0;    // the link the save asks on
    std::uint64_t m_loadGeneration = 0;    // the link the load writes to
    std::vector<std::string> m_loadLines;  // the checked lines being written
    std::vector<std::string> m_rzMemo1;
    std::unique_ptr<Timer> m_timer8;        // 700 ms: the next group request
    std::unique_ptr<Timer> m_timer9;        // 16000 ms: the save's time-out
    std::unique_ptr<Timer> m_fsaveDialog4;  // 10 ms: the save dialog, after the pass
    std::unique_ptr<Timer> m_timer10;       // 1000 ms: the next group written
};

}  // namespace ampdesk

#pragma once

#include <memory>
#include <string>

#include "connection_controller.h"
#include "connection_view.h"
#include "dialogs.h"
#include "id_entry.h"
#include "protocol_engine.h"
#include "transfer_view.h"

namespace ampdesk {

class FileStore;

// Initial data in broadcast: one amplifier's block (or a single-group
// file's) is written twice to every amplifier on the line and shown, so that
// all of them start from the same settings. trunon1 takes the held block a
// moment after the dispatcher has kept it.
class InitialDataController {
public:
    InitialDataController(ProtocolEngine& engine, Dialogs& dialogs, FileStore& files,
                          ConnectionView& view, TransferView& transfer,
                          ConnectionController& connection);

    // Button10: copy from the amplifier whose ID is typed in RzEdit3.
    void Button10Click(const std::string& text);
    // Button11: copy from a single-group file.
    void Button11Click();
    // SpeedButton3: closing the box drops the connection.
    void SpeedButton3Click();

    // The source amplifier's block was held: the copy takes it.
    void heldBlockReady(const std::string& blockText);
    // The source ID (wire address) last asked for.
    int sourceId() const { return m_sourceId; }

private:
    void copyHeldBlock();
    // The connection was dropped: no timer of the copy runs on.
    void endCopying();
    void startCopying(Timer& progressTimer);
    void progressTick(Timer& timer);
    void noReply();
    // Two status requests, then the held block twice to the broadcast
    // address. False when the link was closed or replaced during a pause.
    bool writeHeldBlockTwice(int secondHeaderPauseMs);
    // Shows the held block and lets the send scheduler run again.
    void applyHeldBlock(std::uint64_t generation);

    ProtocolEngine& m_engine;
    Dialogs& m_dialogs;
    FileStore& m_files;
    ConnectionView& m_view;
    TransferView& m_transfer;
    ConnectionController& m_connection;
    Edition m_edition;
    int m_sourceId = 0;
    int m_progress = 0;
    std::string m_heldBlock;            // HeldBlockText: the BlockText being copied
    std::unique_ptr<Timer> m_trunon1;   // 10 ms: the copy, after the pass that held the block
    std::unique_ptr<Timer> m_timer332;  // 1500 ms: the source did not answer
    std::unique_ptr<Timer> m_timer333;  // 300 ms: progress of a copy from an amplifier
    std::unique_ptr<Timer> m_timer342;  // 200 ms: progress of a copy from a file
};

}  // namespace ampdesk

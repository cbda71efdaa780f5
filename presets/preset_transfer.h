#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "dialogs.h"
#include "presets_view.h"
#include "protocol_engine.h"
#include "transfer_view.h"

namespace ampdesk {

// Presets stored in the amplifier: a load waits for its block under the
// time-out Timer22 with Timer3 driving the progress bar; a save writes the
// name frame, shows the new name at once and is acknowledged later (Timer11
// then shows the message and asks for the settings).
class PresetTransfer {
public:
    // closePanel closes the open editing panel (edition B does before a load).
    PresetTransfer(ProtocolEngine& engine, Dialogs& dialogs, TransferView& transfer,
                   PresetsView& view, std::function<void()> closePanel);

    // Load the group chosen in the load list.
    void RzButton9Click();
    // Save the settings in use into the group chosen in the save list under
    // the name in the name field (also Enter in the field).
    void RzButton10Click();
    // A key typed into the name field; true when the field takes it. Enter
    // is not taken: it saves.
    bool RzEdit1KeyPress(char32_t key);
    // The first click after the field lost the focus selects the whole name.
    void RzEdit1Click();
    void RzEdit1Exit();
    // The save list's change shows the name of the chosen group.
    void RzComboBox11Change(int index);

    // The block answering the load has been applied.
    void presetLoadAnswered();
    // The amplifier acknowledged the save: Timer11 shows the message.
    void presetSaveAcknowledged();

private:
    void loadTimedOut();
    void progressTick();
    void savedMessage();

    ProtocolEngine& m_engine;
    Dialogs& m_dialogs;
    TransferView& m_transfer;
    PresetsView& m_view;
    std::function<void()> m_closePanel;
    int m_progress = 0;  // 0..10
    bool m_selectOnClick = true;
    std::uint64_t m_loadGeneration = 0;  // the link the load was sent on
    bool m_loadRunning = false;          // inside RzButton9Click's pause
    bool m_saveRunning = false;          // inside RzButton10Click's pause
    std::unique_ptr<Timer> m_timer22;    // the load's time-out
    std::unique_ptr<Timer> m_timer3;     // the load's progress
    std::unique_ptr<Timer> m_timer11;    // 10 ms: the saved message, after the pass
};

}  // namespace ampdesk

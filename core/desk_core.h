#pragma once

#include <memory>

#include "band_editor.h"
#include "connection_controller.h"
#include "crossover_editor.h"
#include "editing_state.h"
#include "eight_group_transfer.h"
#include "id_assignment_controller.h"
#include "initial_data_controller.h"
#include "master_editor.h"
#include "number_fields.h"
#include "panel_controller.h"
#include "preset_transfer.h"
#include "presets_view.h"
#include "protocol_engine.h"
#include "search_controller.h"
#include "single_group_transfer.h"
#include "strip_editor.h"
#include "transfer_view.h"

namespace ampdesk {

class FileStore;

// What the core runs on: the programs pass the Qt implementations, tests the
// virtual clock, scripted dialogs, a fake port and files in memory.
struct CoreServices {
    Scheduler& scheduler;
    Dialogs& dialogs;
    SerialLink& link;
    FileStore& files;
    ConnectionController::PortSource ports;
};

// The views the window implements, one per group of controls.
struct CoreViews {
    DeviceStateView& protocol;
    TransferView& transfer;
    ConnectionView& connection;
    PanelView& panels;
    EditorsView& editors;
    FieldTextView& fields;
    SearchView& search;
    BroadcastView& broadcast;
    PresetsView& presets;
};

// All the behaviour of the program without a widget: the protocol engine and
// every controller, wired to each other. Replies of the amplifier reach the
// controller that owns the operation. The views must outlive the core.
class DeskCore : private ReplyEvents {
public:
    DeskCore(Edition edition, CoreServices services, CoreViews views);
    ~DeskCore() override;
    DeskCore(const DeskCore&) = delete;
    DeskCore& operator=(const DeskCore&) = delete;

    Edition edition() const { return m_edition; }
    ProtocolEngine& engine() { return m_engine; }
    DeviceState& state() { return m_engine.state(); }
    EditingState& editing() { return m_editing; }
    NumberFields& fields() { return m_fields; }
    PanelController& panels() { return m_panels; }
    BandEditor& bands() { return m_bands; }
    CrossoverEditor& crossover() { return m_crossover; }
    StripEditor& strip() { return m_strip; }
    MasterEditor& master() { return m_master; }
    ConnectionController& connection() { return m_connection; }
    PresetTransfer& presets() { return m_presets; }
    SingleGroupTransfer& singleGroup() { return m_singleGroup; }
    EightGroupTransfer& eightGroups() { return m_eightGroups; }
    InitialDataController& initialData() { return m_initialData; }
    IdAssignmentController& idAssignment() { return m_idAssignment; }
    SearchController& search() { return m_search; }
    // The progress box and the lock of the window's groups.
    TransferView& transfer() { return m_transfer; }

private:
    // ReplyEvents: each to its owner.
    void parameterBlockArrived() override;
    void applyingBlock() override;
    void blockApplied() override;
    void heldBlockReady(const std::string& blockText) override;
    void blockForFile(const std::string& blockLine) override;
    void presetLoadAnswered() override;
    void storedGroupArrived(const std::string& blockLine) override;
    void storedGroupsCollected() override;
    void namesArrived() override;
    void statusAnswered(int wireId) override;
    void idChangeAcknowledged() override;
    void presetSaveAcknowledged() override;
    void messageWritten() override;
    void connectTimedOut() override;
    void linkLost() override;

    void registerCommitters();
    // What edition B does before connecting, switching broadcast mode or a
    // transfer; edition A's panels stay.
    void closePanel() { m_panels.ClosePanel(); }

    Edition m_edition;
    TransferView& m_transfer;
    EditingState m_editing;
    ProtocolEngine m_engine;
    NumberFields m_fields;
    BandEditor m_bands;
    CrossoverEditor m_crossover;
    StripEditor m_strip;
    PanelController m_panels;
    MasterEditor m_master;
    ConnectionController m_connection;
    PresetTransfer m_presets;
    SingleGroupTransfer m_singleGroup;
    EightGroupTransfer m_eightGroups;
    InitialDataController m_initialData;
    IdAssignmentController m_idAssignment;
    SearchController m_search;
};

}  // namespace ampdesk

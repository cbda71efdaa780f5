/*
 * Builds the engine and the controllers around one shared editing state, then passes events
 * between them. Typed field values go out through committers to the band, crossover or strip
 * editor, while the engine's reply events come back in through the private overrides and are
 * forwarded to the controller concerned. Edition A adds its own steps around a parameter block:
 * bypass rows are cleared, and the master's panels are opened.
 */
#include "desk_core.h"

namespace ampdesk {

// Members are initialised in the order the header declares them, whatever the order written here.
// Keep the editing state and engine ahead of the controllers that take them, and the connection
// controller ahead of the initial-data and search controllers.
DeskCore::DeskCore(Edition edition, CoreServices s, CoreViews v)
    : m_edition(edition),
      m_transfer(v.transfer),
      m_engine(s.scheduler, s.link, s.dialogs, edition, {v.protocol, *this}),
      m_fields(m_editing, v.fields),
      m_bands(m_editing, m_engine, v.editors, v.fields, v.transfer),
      m_crossover(m_editing, m_engine, v.editors, v.fields),
      m_strip(edition, m_editing, m_engine, v.editors, v.protocol),
      m_panels(edition, m_editing, v.panels, m_bands, m_crossover, m_strip),
      m_master(edition, m_editing, m_engine, s.dialogs, v.protocol, m_panels),
      m_connection(m_engine, s.dialogs, v.connection, v.transfer, std::move(s.ports),
                   [this] { closePanel(); }),
      m_presets(m_engine, s.dialogs, v.transfer, v.presets, [this] { closePanel(); }),
      m_singleGroup(m_engine, s.dialogs, v.transfer, s.files, [this] { closePanel(); }),
      m_eightGroups(m_engine, s.dialogs, v.transfer, s.files, [this] { closePanel(); }),
      m_initialData(m_engine, s.dialogs, s.files, v.connection, v.transfer, m_connection),
      m_idAssignment(m_engine, s.dialogs, v.connection, v.broadcast, [this] { closePanel(); }),
      m_search(m_engine, s.dialogs, v.search, m_connection,
               {[this] { closePanel(); }, [this] { return m_editing.Panel == PanelKind::Search; },
                [this] { m_editing.Panel = PanelKind::Search; }}) {
    // The engine asks for the bypass through this callback, so it reads the current editing state
    // at each call. Rows outside 0 to 5 answer false, which also keeps the index inside the array.
    if (edition == Edition::A)
        m_engine.setBandBypass([this](int row) {
            return row >= 0 && row < 6 && m_editing.BandBypass[static_cast<std::size_t>(row)];
        });
    registerCommitters();
}

// Both band and crossover lambdas are copied into several columns; the field spec passed along
// tells the editor which field was committed.
void DeskCore::registerCommitters() {
    auto band = [this](const NumberFieldSpec& f, double v) { m_bands.commitField(f, v); };
    for (FieldColumn c : {FieldColumn::BandFrequency, FieldColumn::BandQ, FieldColumn::BandGain})
        m_fields.setCommitter(c, band);
    auto crossover = [this](const NumberFieldSpec& f, double v) { m_crossover.commitField(f, v); };
    m_fields.setCommitter(FieldColumn::HighPassFrequency, crossover);
    m_fields.setCommitter(FieldColumn::LowPassFrequency, crossover);
    m_fields.setCommitter(FieldColumn::OutputGain, [this](const NumberFieldSpec& f, double v) {
        m_strip.commitGainField(f, v);
    });
    // RzEdit18 only shows the delay: its commit puts the saved text back.
}

// Members are destroyed in reverse order, so the controllers go before the engine and editing
// state they refer to.
DeskCore::~DeskCore() = default;

// The connection controller uses this to stop its 1500 ms block timeout, which would otherwise
// work the connect button and report a failure.
void DeskCore::parameterBlockArrived() {
    m_singleGroup.parameterBlockArrived();
    m_connection.parameterBlockArrived();
}

void DeskCore::applyingBlock() {
    // Edition A's bypass rows start unticked with every block.
    if (m_edition == Edition::A) m_bands.clearBypassRows();
}

void DeskCore::blockApplied() {
    // Edition A shows the master's EQ and delay after every block, as their
    // buttons would.
    if (m_edition != Edition::A) return;
    m_panels.openEqFrame(kSectionMaster);
    m_panels.RzButton5Click();
}

void DeskCore::heldBlockReady(const std::string& blockText) {
    m_initialData.heldBlockReady(blockText);
}

void DeskCore::blockForFile(const std::string& blockLine) {
    m_singleGroup.blockForFile(blockLine);
}

void DeskCore::presetLoadAnswered() {
    m_presets.presetLoadAnswered();
}

void DeskCore::storedGroupArrived(const std::string& blockLine) {
    m_eightGroups.storedGroupArrived(blockLine);
}

void DeskCore::storedGroupsCollected() {
    m_eightGroups.storedGroupsCollected();
}

// Stops the 2500 ms names timeout, the second of the two started with the handshake.
void DeskCore::namesArrived() {
    m_connection.namesArrived();
}

void DeskCore::statusAnswered(int wireId) {
    m_search.statusAnswered(wireId);
}

void DeskCore::idChangeAcknowledged() {
    m_idAssignment.idChangeAcknowledged();
}

void DeskCore::presetSaveAcknowledged() {
    m_presets.presetSaveAcknowledged();
}

void DeskCore::messageWritten() {
    m_bands.messageWritten();
}

// The controller stops both handshake timers before working the button, so neither can fire a
// second time for the same attempt.
void DeskCore::connectTimedOut() {
    m_connection.connectTimedOut();
}

void DeskCore::linkLost() {
    m_connection.linkLost();
}

}  // namespace ampdesk

/*
 * Applies ID assignments and broadcast switches to the ids held by the engine and mirrors them in
 * the view. Button1Click takes a plan, asks the engine whether a settings write is possible, marks
 * the acknowledgement as pending and writes; idChangeAcknowledged clears that mark and starts the
 * timer that announces the new ID.
 */
#include "id_assignment_controller.h"

#include "broadcast_mode.h"
#include "id_assignment.h"
#include "protocol_texts.h"

namespace ampdesk {

IdAssignmentController::IdAssignmentController(ProtocolEngine& engine, Dialogs& dialogs,
                                               ConnectionView& connection, BroadcastView& view,
                                               std::function<void()> closePanel)
    : m_engine(engine),
      m_dialogs(dialogs),
      m_connection(connection),
      m_view(view),
      m_closePanel(std::move(closePanel)) {
    // The timer stops itself before the message is shown, so one acknowledgement gives one message
    // however long the dialog stays open. The ID is read when the timer fires, not when it starts.
    m_timer2 = engine.scheduler().createTimer("Timer2", 10, [this] {
        m_timer2->stop();
        m_dialogs.showMessage(protocolText(ProtocolText::IdChanged, m_engine.edition()) +
                              std::to_string(m_engine.ids().ShownId));
    });
}

void IdAssignmentController::idChangeAcknowledged() {
    m_engine.flags().setIdChangeAckPending(false);
    m_timer2->start();
}

void IdAssignmentController::Button1Click(const std::string& text) {
    const Edition edition = m_engine.edition();
    auto& ids = m_engine.ids();
    const auto plan = IdAssignment::plan(m_engine.link().PortOpen(), text, ids);
    if (plan.fieldText) m_connection.setAssignedIdText(*plan.fieldText);
    if (plan.outcome != IdAssignment::Outcome::Accepted) {
        if (plan.message) m_dialogs.showMessage(devicesText(*plan.message, edition));
        return;
    }
    // Nothing has been changed yet at this point, so on a refusal only the field has to go back to
    // the present ID.
    if (const auto refusal = m_engine.settingsWriteRefusal()) {
        m_connection.setAssignedIdText(IdAssignment::fieldText(ids));
        m_dialogs.showMessage(protocolText(*refusal, edition));
        return;
    }
    m_engine.flags().setIdChangeAckPending(true);
    // ids refers to the engine's own data, so the write sees the new shown ID while DeviceId is
    // still the old address. Assigning idsAfter already here would change both.
    ids.ShownId = plan.newShownId;
    // The write is built for the address in use and goes out now, after what
    // was marked before; it moves the program to the new address and selects
    // it in the list.
    m_engine.writeSettingsNext();
    ids = plan.idsAfter;
    if (plan.listIndex) m_view.selectDeviceIdEntry(*plan.listIndex);
}

void IdAssignmentController::RzButton8Click() {
    const Edition edition = m_engine.edition();
    if (edition == Edition::B) m_closePanel();
    const auto toggle =
        BroadcastMode::toggle(m_engine.link().PortOpen(), m_broadcast, m_engine.ids());
    // A refused toggle leaves layout, ids and mode alone, but its message is still shown below.
    if (toggle.outcome != BroadcastMode::Outcome::Refused) {
        m_view.setBroadcastLayout(toggle.on);
        m_engine.ids() = toggle.idsAfter;
        m_broadcast = toggle.on;
        m_view.setBroadcastButtonOn(toggle.on);
        if (toggle.listIndex) m_view.selectDeviceIdEntry(*toggle.listIndex);
    }
    m_dialogs.showMessage(devicesText(toggle.message, edition));
}

}  // namespace ampdesk

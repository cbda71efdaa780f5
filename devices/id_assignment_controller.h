#pragma once

#include <functional>
#include <memory>
#include <string>

#include "broadcast_view.h"
#include "connection_view.h"
#include "dialogs.h"
#include "protocol_engine.h"

namespace ampdesk {

// Assigning a new device ID to the connected amplifier (RzEdit2 and
// Button1) and switching broadcast mode (RzButton8).
class IdAssignmentController {
public:
    // closePanel closes the open editing panel (edition B does before
    // switching broadcast mode).
    IdAssignmentController(ProtocolEngine& engine, Dialogs& dialogs, ConnectionView& connection,
                           BroadcastView& view, std::function<void()> closePanel);

    // Button1 (or Enter in RzEdit2) with the field's text.
    void Button1Click(const std::string& text);
    // RzButton8: broadcast mode on or off.
    void RzButton8Click();
    bool broadcastOn() const { return m_broadcast; }

    // The amplifier took the new ID: Timer2 shows the message.
    void idChangeAcknowledged();

private:
    ProtocolEngine& m_engine;
    Dialogs& m_dialogs;
    ConnectionView& m_connection;
    BroadcastView& m_view;
    std::function<void()> m_closePanel;
    bool m_broadcast = false;
    std::unique_ptr<Timer> m_timer2;  // 10 ms: the ID-change message, after the pass
};

}  // namespace ampdesk

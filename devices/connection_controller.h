#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "connection_view.h"
#include "dialogs.h"
#include "protocol_engine.h"
#include "scheduler.h"
#include "transfer_view.h"

namespace ampdesk {

// Connecting and disconnecting: the Button3 toggle with its 2-second lock,
// the connect steps and the handshake time-outs chcon112 and chcon188, the
// port list with its two watches and the connection icon.
class ConnectionController {
public:
    // The names of the serial ports now ("COMn"), sorted; nullopt when the
    // system cannot be asked (the list then stays as it is).
    using PortSource = std::function<std::optional<std::vector<std::string>>()>;

    // closePanel closes the open editing panel (edition B does on connecting).
    ConnectionController(ProtocolEngine& engine, Dialogs& dialogs, ConnectionView& view,
                         TransferView& transfer, PortSource ports,
                         std::function<void()> closePanel);

    // The toggle: connects when the button reads disconnected, otherwise
    // disconnects. Other operations use it to drop the connection.
    void Button3Click();
    // The device-ID list chose entry index (ID index + 1).
    void RzComboBox6Change(int index);
    // The port list from the system, the last entry selected.
    void fillPortList();

    // Handshake replies and line events.
    void parameterBlockArrived();
    void namesArrived();
    void connectTimedOut();
    void linkLost();

    // Called at the end of every disconnect: what runs for the connection
    // (the initial-data copy and its timers) ends with it.
    void onDisconnect(std::function<void()> hook) { m_disconnectHook = std::move(hook); }

    // The initial-data box sets its own caption on the button.
    void setButtonCaption(const std::string& caption);
    const std::string& buttonCaption() const { return m_caption; }
    const std::vector<std::string>& portNames() const { return m_portNames; }
    const std::vector<int>& PortNumbers() const { return m_portNumbers; }

private:
    void connect();
    void disconnect();
    void lockButton();
    // Opens the link on the port, the connection bar showing the wait.
    void openPort(int portNumber);
    void handshakeTimedOut(Timer& timer, const std::string& message);
    void refurbishTick();
    void brocar1Tick();
    void setPortList(std::vector<std::string> names);

    ProtocolEngine& m_engine;
    Dialogs& m_dialogs;
    ConnectionView& m_view;
    TransferView& m_transfer;
    PortSource m_ports;
    std::function<void()> m_closePanel;
    Edition m_edition;
    std::string m_caption;  // "" until the first use: the design-time caption
    std::vector<std::string> m_portNames;
    std::vector<int> m_portNumbers;
    // The list name of the port connected ("" while none is).
    std::string m_portInUse;
    std::function<void()> m_disconnectHook;
    // The broadcast connect locked the panels for the initial-data box.
    bool m_initialDataLock = false;
    std::unique_ptr<Timer> m_timer6;     // 2000 ms: Button3 locked
    std::unique_ptr<Timer> m_chcon112;   // 1500 ms: the parameter block is missing
    std::unique_ptr<Timer> m_chcon188;   // 2500 ms: the preset names are missing
    std::unique_ptr<Timer> m_refurbish;  // 3000 ms: ports changed while disconnected
    std::unique_ptr<Timer> m_brocar1;    // 3000 ms: the port in use vanished
    std::unique_ptr<Timer> m_timer13;    // 1000 ms: the connection icon
};

}  // namespace ampdesk

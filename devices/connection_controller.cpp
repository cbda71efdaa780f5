#include "connection_controller.h"

#include "devices_texts.h"
#include "port_list.h"
#include "protocol_texts.h"

namespace ampdesk {

namespace {
constexpr int kLockMs = 2000;
constexpr int kPortWatchMs = 3000;
constexpr int kReopenPauseMs = 100;
constexpr int kClosePauseMs = 50;
}  // namespace

ConnectionController::ConnectionController(ProtocolEngine& engine, Dialogs& dialogs,
                                           ConnectionView& view, TransferView& transfer,
                                           PortSource ports, std::function<void()> closePanel)
    : m_engine(engine),
      m_dialogs(dialogs),
      m_view(view),
      m_transfer(transfer),
      m_ports(std::move(ports)),
      m_closePanel(std::move(closePanel)),
      m_edition(engine.edition()) {
    auto& s = engine.scheduler();
    m_timer6 = s.createTimer("Timer6", kLockMs, [this] {
        m_timer6->stop();
        // An open still under way gives the button back when it ends.
        if (!m_engine.link().opening()) m_view.setConnectEnabled(true);
    });
    m_chcon112 = s.createTimer("chcon112", 1500, [this] {
        m_chcon188->stop();
        handshakeTimedOut(*m_chcon112, devicesText(DevicesText::BlockTimeout, m_edition));
    });
    m_chcon188 = s.createTimer("chcon188", 2500, [this] {
        handshakeTimedOut(*m_chcon188, devicesText(DevicesText::NamesTimeout, m_edition));
    });
    m_refurbish = s.createTimer("refurbish", kPortWatchMs, [this] { refurbishTick(); });
    m_brocar1 = s.createTimer("brocar1", kPortWatchMs, [this] { brocar1Tick(); });
    m_timer13 =
        s.createTimer("Timer13", 1000, [this] { m_view.showPortOpen(m_engine.link().PortOpen()); });
    m_refurbish->start();
    m_brocar1->start();
    m_timer13->start();
    m_view.showPortOpen(false);
}

void ConnectionController::handshakeTimedOut(Timer& timer, const std::string& message) {
    timer.stop();
    Button3Click();
    m_dialogs.showMessage(message);
}

void ConnectionController::Button3Click() {
    // A port being opened is not connected yet, nor can it be left.
    if (m_engine.link().opening()) return;
    if (button3NextUseConnects(m_caption, m_edition))
        connect();
    else
        disconnect();
}

void ConnectionController::setButtonCaption(const std::string& caption) {
    m_caption = caption;
    m_view.setConnectButton(caption);
}

void ConnectionController::lockButton() {
    m_timer6->start();
    m_view.setConnectEnabled(false);
}

void ConnectionController::connect() {
    auto& link = m_engine.link();
    auto& flags = m_engine.flags();
    lockButton();
    // The port is fixed here: the list can change while a network port opens.
    const int selected = m_view.selectedPortIndex();
    const bool listed = selected >= 0 && selected < static_cast<int>(m_portNumbers.size()) &&
                        selected < static_cast<int>(m_portNames.size());
    const int portNumber = listed ? m_portNumbers[static_cast<std::size_t>(selected)] : 0;
    const std::string portName = listed ? m_portNames[static_cast<std::size_t>(selected)] : "";
    m_portInUse.clear();
    link.CurrentPort = portNumber;
    if (m_edition == Edition::B) m_closePanel();
    flags.setPresetLoadPending(false);
    flags.setSearchRunning(false);
    // A source that never answered would otherwise have this connect's block
    // broadcast to every amplifier on the line.
    flags.setInitialData(false);
    // An acknowledgement still awaited from an earlier connection would
    // report the next settings write as an ID change.
    flags.setIdChangeAckPending(false);
    m_transfer.hideProgressBox();
    m_transfer.enableGroups({WindowGroup::Strip, WindowGroup::ConnectionBar, WindowGroup::FileBox,
                             WindowGroup::EqFrame, WindowGroup::BandTable});
    // Whatever still runs from before (a transfer's late restart) would poll
    // into the handshake and wipe its answers.
    m_engine.stopPollingAndScan();
    m_engine.ClearQueue();
    // What a connection that broke left half-received is not an answer to
    // this one: in front of the handshake's block it would hold it up.
    m_engine.clearLineBuffers();
    if (link.PortOpen()) {
        link.Close();
        m_engine.scheduler().pumpWait(kReopenPauseMs);
    }
    if (listed) openPort(portNumber);
    if (!listed || !link.PortOpen()) {
        link.CurrentPort = 0;
        // A network port says why, under the message of a missing port.
        std::string message = devicesText(DevicesText::NoPort, m_edition);
        if (const auto* why = listed ? openFailureText(link.lastOpenFailure(), m_edition) : nullptr)
            message += "\n" + *why;
        m_dialogs.showMessage(message);
        return;
    }
    link.StartWatcher();
    m_portInUse = portName;
    if (m_engine.ids().broadcast()) {
        m_view.enableConnectionLists(false);
        const bool yes =
            m_dialogs.askYesNo(devicesText(DevicesText::BroadcastQuestion, m_edition),
                               devicesText(DevicesText::BroadcastQuestionTitle, m_edition),
                               MessageIcon::Question, DefaultButton::No);
        if (!yes) {
            setButtonCaption(devicesText(DevicesText::Button3Connected, m_edition));
            Button3Click();
            return;
        }
        m_transfer.LockPanels();
        m_initialDataLock = true;
        m_view.showInitialDataBox();
        if (m_edition == Edition::A) m_view.showEditorsArea(false);
    } else {
        m_engine.startHandshake();
        m_chcon112->start();
        m_chcon188->start();
    }
    // The port is named as the list showed it ("COM4", "NET1 rack2").
    m_view.setStatusText(connectedStatusText(portName, m_edition));
    setButtonCaption(devicesText(DevicesText::Button3Connected, m_edition));
}

void ConnectionController::disconnect() {
    auto& link = m_engine.link();
    lockButton();
    m_view.hideInitialDataBox();
    m_view.showEditorsArea(true);
    m_transfer.hideProgressBox();
    m_transfer.enableGroups({WindowGroup::Strip, WindowGroup::ConnectionBar, WindowGroup::FileBox,
                             WindowGroup::EqFrame, WindowGroup::BandTable, WindowGroup::Presets});
    m_view.enableConnectionLists(true);
    // Leaving the initial-data box (or a copy under way) by a disconnect
    // would otherwise keep the menus disabled.
    if (m_initialDataLock) {
        m_initialDataLock = false;
        m_transfer.UnlockPanels();
    }
    // With the send cycle: a send under way would restart polling on the
    // closed link, and its polls would spoil the next handshake.
    m_engine.endConnection();
    m_engine.flags().setInitialData(false);
    m_engine.flags().setIdChangeAckPending(false);
    m_chcon112->stop();
    m_chcon188->stop();
    link.CurrentPort = -1;
    m_portInUse.clear();
    m_engine.scheduler().pumpWait(kClosePauseMs);
    link.Close();
    m_view.setStatusText(devicesText(DevicesText::StatusDisconnected, m_edition));
    setButtonCaption(devicesText(DevicesText::Button3Disconnected, m_edition));
    if (m_disconnectHook) m_disconnectHook();
}

void ConnectionController::openPort(int portNumber) {
    auto& link = m_engine.link();
    m_view.enableConnectionLists(false);
    m_view.showPortOpening(true);
    link.Open();
    m_view.showPortOpening(false);
    m_view.enableConnectionLists(true);
    // Whatever ran while it opened, the port is the one the open began with.
    link.CurrentPort = link.PortOpen() ? portNumber : 0;
    if (!m_timer6->enabled()) m_view.setConnectEnabled(true);
}

void ConnectionController::RzComboBox6Change(int index) {
    if (index < 0 || index > 254) return;
    auto& ids = m_engine.ids();
    ids.DeviceId = static_cast<std::uint8_t>(index);
    ids.ShownId = index + 1;
    m_view.setAssignedIdText(std::to_string(ids.ShownId));
}

void ConnectionController::setPortList(std::vector<std::string> names) {
    m_portNames = std::move(names);
    m_portNumbers.clear();
    for (const auto& name : m_portNames) m_portNumbers.push_back(PortList::numberFromName(name));
    m_view.setPortEntries(m_portNames, static_cast<int>(m_portNames.size()) - 1);
}

void ConnectionController::fillPortList() {
    if (auto names = m_ports()) setPortList(std::move(*names));
}

// Both watches stand still while a search runs: the port it holds open is
// not a connection, and the list it walks must stay as it was.
void ConnectionController::refurbishTick() {
    const auto& link = m_engine.link();
    if (link.PortOpen() || link.opening() || m_engine.flags().searchRunning()) return;
    auto names = m_ports();
    if (!names || *names == m_portNames) return;
    setPortList(std::move(*names));
}

void ConnectionController::brocar1Tick() {
    const auto& link = m_engine.link();
    if (!link.PortOpen() || m_engine.flags().searchRunning()) return;
    // A network port stays listed when its server goes away; the broken link
    // tells, also while a transfer has the watchdog stopped.
    if (link.CurrentPort > PortList::kNetworkNumberBase && link.broken()) {
        Button3Click();
        m_dialogs.showMessage(protocolText(ProtocolText::LinkLost, m_edition));
        return;
    }
    const auto names = m_ports();
    if (!names) return;
    // The port connected, as the list named it when the connect began; a
    // link opened otherwise goes by the list's selection.
    std::string inUse = m_portInUse;
    const int selected = m_view.selectedPortIndex();
    if (inUse.empty() && selected >= 0 && selected < static_cast<int>(m_portNames.size()))
        inUse = m_portNames[static_cast<std::size_t>(selected)];
    for (const auto& name : *names)
        if (!inUse.empty() && name == inUse) return;
    Button3Click();
    m_dialogs.showMessage(devicesText(DevicesText::NoPort, m_edition));
}

void ConnectionController::parameterBlockArrived() {
    m_chcon112->stop();
}

void ConnectionController::namesArrived() {
    m_chcon188->stop();
}

void ConnectionController::connectTimedOut() {
    m_chcon112->stop();
    m_chcon188->stop();
    Button3Click();
}

void ConnectionController::linkLost() {
    Button3Click();
}

}  // namespace ampdesk

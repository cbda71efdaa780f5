#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "amplifier_line.h"
#include "call_log.h"
#include "desk_core.h"
#include "devices_texts.h"
#include "fake_device_views.h"
#include "fake_editing_views.h"
#include "fake_presets_view.h"
#include "fake_protocol_views.h"
#include "fake_serial_backend.h"
#include "files_texts.h"
#include "memory_file_store.h"
#include "port_list.h"
#include "port_listing.h"
#include "presets_texts.h"
#include "scripted_dialogs.h"
#include "serial_link.h"
#include "test_frames.h"
#include "virtual_clock.h"

namespace ampdesk::test {

// One frame the program wrote, when and to which port.
struct Written {
    std::int64_t at;
    int port;
    Bytes bytes;
};

// Whether the port list is filled as the core is created (the window does
// so) or only later, by the port watch or the test.
enum class PortListAtStart { Filled, Unfilled };

// The core of one edition without a window: on the virtual clock, with
// scripted dialogs, files in memory and one recording fake per view. The
// ports are COMn of the list given, each a device of the fake port that
// opens unless told otherwise; a port can have a line of virtual amplifiers
// behind it. The start-up search runs when the test lets the clock run.
class CoreRig {
public:
    explicit CoreRig(Edition edition, std::vector<int> ports = {1},
                     PortListAtStart list = PortListAtStart::Filled)
        : m_edition(edition) {
        std::vector<PortList::Entry> entries;
        for (int n : ports) {
            const std::string name = listName(n);
            entries.push_back({name, PortList::numberFromName(name), {}});
            port.addDevice(path(n));
        }
        portNames = PortListing::sortedNames(entries);
        link.setPortResolver([](int n) -> std::optional<std::string> { return path(n); });
        port.setWriteObserver([this](const Bytes& bytes) {
            const int n = openPort();
            written.push_back({clock.now(), n, bytes});
            if (auto it = lines.find(n); it != lines.end()) it->second->receive(bytes);
            if (onWrite) onWrite(written.back());
        });
        core = std::make_unique<DeskCore>(
            edition, CoreServices{clock, dialogs, link, files, [this] { return portNames; }},
            CoreViews{stateView, transferView, connection, panels, editors, fields, search,
                      broadcast, presets});
        if (list == PortListAtStart::Filled) core->connection().fillPortList();
    }
    CoreRig(const CoreRig&) = delete;
    CoreRig& operator=(const CoreRig&) = delete;

    Edition edition() const { return m_edition; }
    const std::string& text(DevicesText id) const { return devicesText(id, m_edition); }
    const std::string& text(FilesText id) const { return filesText(id, m_edition); }
    const std::string& text(PresetsText id) const { return presetsText(id, m_edition); }
    std::vector<std::string> messages() const { return dialogs.messages(); }

    // Port n: COMn on /dev/ttyVA<n>; from 1001 on, network port NETk (k =
    // n - 1000) named rack<k>, at tcp://rack<k>:4001.
    static bool network(int n) { return n > PortList::kNetworkNumberBase; }
    static std::string path(int n) {
        if (network(n))
            return "tcp://rack" + std::to_string(n - PortList::kNetworkNumberBase) + ":4001";
        return "/dev/ttyVA" + std::to_string(n);
    }
    static std::string listName(int n) {
        if (!network(n)) return "COM" + std::to_string(n);
        const std::string k = std::to_string(n - PortList::kNetworkNumberBase);
        return "NET" + k + " rack" + k;
    }
    // The number of the open port, -1 when none is.
    int openPort() const {
        if (!port.isOpen()) return -1;
        const auto& p = port.openedPath();
        if (p.rfind("tcp://rack", 0) == 0)
            return PortList::kNetworkNumberBase +
                   std::stoi(p.substr(std::string("tcp://rack").size()));
        return std::stoi(p.substr(std::string("/dev/ttyVA").size()));
    }
    // The line of amplifiers behind port n; they hear and answer only while
    // their port is the open one.
    AmplifierLine& lineOn(int n) {
        auto& line = lines[n];
        if (!line) {
            line = std::make_unique<AmplifierLine>(clock);
            line->setSink([this, n](const Bytes& bytes) {
                if (openPort() == n) port.inject(bytes);
            });
        }
        return *line;
    }
    // An amplifier of this shown ID on the line behind port n.
    VirtualAmplifier& amplifierOn(int n, int shownId) { return lineOn(n).addAmplifier(shownId); }

    // The start-up search probes the listed ports 10 ms after start; nothing
    // else uses the line until it has ended.
    void finishStartup() {
        clock.advance(10);
        while (core->search().running()) clock.advance(100);
    }
    // A click on Button3 as the window lets it through.
    void clickConnect() {
        if (connection.connectEnabled) core->connection().Button3Click();
    }
    // Start-up, then the first click (which disconnects) and, once the
    // button is back, the click that connects, and ms of the handshake.
    void connect(int ms = 3000) {
        finishStartup();
        clickConnect();
        clock.advance(2000);
        clickConnect();
        clock.advance(ms);
    }
    void chooseId(int shownId) { core->connection().RzComboBox6Change(shownId - 1); }

    // The frames written since index from, each write as it went out.
    std::vector<Written> writesSince(std::size_t from) const {
        return {written.begin() + static_cast<std::ptrdiff_t>(from), written.end()};
    }
    // The frames written at or after virtual time t.
    std::vector<Written> writesFromTime(std::int64_t t) const {
        std::vector<Written> out;
        for (const auto& w : written)
            if (w.at >= t) out.push_back(w);
        return out;
    }

    VirtualClock clock;
    ScriptedDialogs dialogs;
    FakeSerialBackend port;
    SerialLink link{clock, port};
    MemoryFileStore files;
    // What the system lists as ports; a test may add, remove or unlist them.
    std::optional<std::vector<std::string>> portNames;
    std::map<int, std::unique_ptr<AmplifierLine>> lines;
    std::vector<Written> written;
    // Called after each write has reached the lines: a test's own far end.
    std::function<void(const Written&)> onWrite;

    // What the protocol made the window show: device state and transfers.
    CallLog protocol{clock};
    // What the controllers made the other views do, where it is an event
    // rather than a state: port list refills, panels, editor refreshes.
    CallLog views{clock};
    FakeDeviceStateView stateView{protocol};
    FakeTransferView transferView{protocol};
    FakeConnectionView connection{views};
    FakeSearchView search;
    FakeBroadcastView broadcast;
    FakePanelView panels{views};
    FakeFieldTextView fields;
    FakeEditorsView editors{views, fields};
    FakePresetsView presets;
    std::unique_ptr<DeskCore> core;

private:
    Edition m_edition;
};

}  // namespace ampdesk::test

#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../protocol/protocol_test_support.h"
#include "amplifier_line.h"
#include "desk_core.h"
#include "devices_texts.h"
#include "files_texts.h"
#include "memory_file_store.h"
#include "port_listing.h"
#include "presets_view.h"

namespace ampdesk::test {

// The window as the device controllers see it: the state each view call
// leaves behind, and a log of the calls with their virtual time.
class FakeDeviceViews : public ConnectionView,
                        public SearchView,
                        public BroadcastView,
                        public PanelView,
                        public EditorsView,
                        public FieldTextView,
                        public PresetsView {
public:
    // Keeps a reference to the clock, which must outlive this object.
    explicit FakeDeviceViews(const VirtualClock& clock) : m_clock(clock) {}

    std::string caption = "断开";
    bool connectEnabled = true;
    std::string status;
    bool listsEnabled = true;
    std::vector<std::string> portEntries;
    // Works in both directions: setPortEntries stores the core's selection here, and a test can
    // overwrite it to choose another port, since selectedPortIndex returns it. It is -1 until the
    // list is first filled.
    int selectedPort = -1;
    bool iconOpen = false;
    std::string assignedIdText = "1";
    bool initialDataBox = false;
    bool editorsArea = true;
    std::string sourceText = "1";
    bool searchProgress = false;
    int searchPercent = 0;
    bool mainGroupsEnabled = true;
    bool mainGroupsRevealed = false;
    SearchResult result;
    bool resultPanel = false;
    bool broadcastLayout = false;
    bool broadcastLit = false;
    int idListIndex = 0;
    // Pairs of virtual time and call text, in call order. Only setPortEntries adds to it, as
    // "ports"; the other calls leave just their field changed.
    std::vector<std::pair<std::int64_t, std::string>> log;

    // Compares the whole text, so "port" does not match a logged "ports".
    bool logged(const std::string& what) const {
        for (const auto& [at, w] : log)
            if (w == what) return true;
        return false;
    }

    // ConnectionView
    void setConnectButton(const std::string& c) override { caption = c; }
    void setConnectEnabled(bool on) override { connectEnabled = on; }
    void setStatusText(const std::string& t) override { status = t; }
    void enableConnectionLists(bool on) override { listsEnabled = on; }
    void setPortEntries(const std::vector<std::string>& names, int selected) override {
        portEntries = names;
        selectedPort = selected;
        note("ports");
    }
    int selectedPortIndex() const override { return selectedPort; }
    void showPortOpen(bool open) override { iconOpen = open; }
    void setAssignedIdText(const std::string& t) override { assignedIdText = t; }
    void showInitialDataBox() override { initialDataBox = true; }
    void hideInitialDataBox() override { initialDataBox = false; }
    void setInitialDataSourceText(const std::string& t) override { sourceText = t; }
    void showEditorsArea(bool shown) override { editorsArea = shown; }

    // SearchView
    void showSearchProgress(bool shown) override { searchProgress = shown; }
    void setSearchProgress(int p) override { searchPercent = p; }
    void enableMainGroups(bool on) override { mainGroupsEnabled = on; }
    void revealMainGroups() override { mainGroupsRevealed = true; }
    void showSearchResult(const SearchResult& r) override { result = r; }
    void showResultPanel(bool shown) override { resultPanel = shown; }

    // BroadcastView
    void setBroadcastLayout(bool on) override { broadcastLayout = on; }
    void setBroadcastButtonOn(bool on) override { broadcastLit = on; }
    void selectDeviceIdEntry(int index) override { idListIndex = index; }

    // Editing views: not what these tests look at.
    void showPanel(PanelKind, bool) override {}
    void markPanelButton(PanelKind, int, bool) override {}
    void showCrossoverBox() override {}
    void setPanelTitles(PanelKind, int) override {}
    void placePanelAtButton(PanelKind, int) override {}
    void placeTemperaturePanel() override {}
    void redrawGraph() override {}
    void setGraphSection(int) override {}
    void recomputeBand(int, const EqBand&) override {}
    void recomputeCrossover(int, FilterSide, const CrossoverFilter&) override {}
    void clearBandBypass() override {}
    void showBandRow(int, const std::string&, const std::string&, const std::string&,
                     int) override {}
    void showCrossover(const std::string&, int, const std::string&, int) override {}
    void showFader(int, int) override {}
    void showFaderPressed(int, int) override {}
    void setGainText(const std::string&) override {}
    void showDelay(int, const std::string&, const std::string&, const std::string&) override {}
    void showLimiter(int, int, int) override {}
    // The getters here give fixed answers, so to the core each text field is empty and both preset
    // lists stand at index 0.
    std::string fieldText(const NumberFieldSpec&) const override { return {}; }
    void setFieldText(const NumberFieldSpec&, const std::string&) override {}
    int loadListIndex() const override { return 0; }
    int saveListIndex() const override { return 0; }
    std::string presetName() const override { return {}; }
    void setPresetName(const std::string&) override {}
    void selectWholePresetName() override {}
    void setLoadListEntry(int, const std::string&) override {}

private:
    void note(const std::string& what) { log.emplace_back(m_clock.now(), what); }
    const VirtualClock& m_clock;
};

// One frame the program wrote, when and to which port.
struct Written {
    std::int64_t at;
    // The port open at the moment of the write, or -1 if none was.
    int port;
    Bytes bytes;
};

// The whole core on the virtual clock. Ports are "COMn" of the list given;
// each listed port exists (opens) unless told otherwise, and a port can have
// a line of virtual amplifiers behind it.
class DeskFixture {
public:
    // The order matters: devices, names, resolver and observer are in place before the core is
    // built, because filling the port list at the end already reads portNames through the core.
    explicit DeskFixture(Edition edition, std::vector<int> ports = {1}) : edition(edition) {
        std::vector<std::string> names;
        for (int n : ports) {
            names.push_back("COM" + std::to_string(n));
            port.addDevice(path(n));
        }
        portNames = PortListing::sortedNames([&] {
            std::vector<PortList::Entry> e;
            for (const auto& n : names) e.push_back({n, PortList::numberFromName(n), {}});
            return e;
        }());
        // Resolves every number, listed or not; addDevice above is what makes a listed port exist.
        link.setPortResolver([](int n) -> std::optional<std::string> { return path(n); });
        // The frame is recorded before the line receives it, so a test's onWrite finds it in
        // written. The lookup uses find, so a write to a port without a line goes unanswered and
        // creates no empty entry. onWrite gets a reference into written, which is good only until
        // the next write appends to it.
        port.setWriteObserver([this](const Bytes& bytes) {
            const int n = openPort();
            written.push_back({clock.now(), n, bytes});
            if (auto it = lines.find(n); it != lines.end()) it->second->receive(bytes);
            if (onWrite) onWrite(written.back());
        });
        // The port callback reads portNames at each call, so a test plugs or unplugs an adapter by
        // changing that field. One views object fills seven view roles and protocol the first two.
        core = std::make_unique<DeskCore>(
            edition, CoreServices{clock, dialogs, link, files, [this] { return portNames; }},
            CoreViews{protocol, protocol, views, views, views, views, views, views, views});
        core->connection().fillPortList();
    }

    static std::string path(int n) { return "/dev/ttyVA" + std::to_string(n); }
    int openPort() const {
        if (!port.isOpen()) return -1;
        const auto& p = port.openedPath();
        // Undoes path(): "/dev/ttyVA10" gives 10. A path of another form would make substr or stoi
        // throw or give a wrong number.
        return std::stoi(p.substr(std::string("/dev/ttyVA").size()));
    }

    // A line with an amplifier of this shown ID behind port n.
    VirtualAmplifier& amplifierOn(int n, int shownId) {
        // The first call for a port creates its line; later calls add further amplifiers to the
        // same one.
        auto& line = lines[n];
        if (!line) {
            line = std::make_unique<AmplifierLine>(clock);
            line->setSink([this, n](const Bytes& bytes) {
                // An answer that comes due after the port was closed or another one opened is
                // dropped, as on a real cable.
                if (openPort() == n) port.inject(bytes);
            });
        }
        return line->addAmplifier(shownId);
    }
    // Throws if amplifierOn was not called for this port before.
    AmplifierLine& line(int n) { return *lines.at(n); }

    // The start-up search has run (10 ms after creation, then its probes).
    void finishStartup() { clock.advance(10); }
    // A click on Button3 as the window lets it through.
    void clickConnect() {
        if (views.connectEnabled) core->connection().Button3Click();
    }
    // Start-up, then the first click (which disconnects) and, once the
    // button is back, the click that connects, and ms of the handshake.
    void connect(int ms = 3000) {
        finishStartup();
        clickConnect();
        // Without this wait the button could still be disabled and clickConnect would drop the
        // second click.
        clock.advance(2000);
        clickConnect();
        clock.advance(ms);
    }
    // List entries count from 0, shown IDs from 1: ID 1 is entry 0, ID 255 entry 254.
    void chooseId(int shownId) { core->connection().RzComboBox6Change(shownId - 1); }

    std::vector<Written> writesSince(std::int64_t t) const {
        std::vector<Written> out;
        for (const auto& w : written)
            if (w.at >= t) out.push_back(w);
        return out;
    }
    std::vector<std::string> messages() const { return dialogs.messages(); }
    const std::string& text(DevicesText id) const { return devicesText(id, edition); }
    const std::string& text(FilesText id) const { return filesText(id, edition); }

    Edition edition;
    // Declared ahead of the members that hold a reference to it, so it is built before them and
    // destroyed after them.
    VirtualClock clock;
    ScriptedDialogs dialogs;
    FakeSerialBackend port;
    SerialLink link{clock, port};
    MemoryFileStore files;
    std::optional<std::vector<std::string>> portNames;
    std::map<int, std::unique_ptr<AmplifierLine>> lines;
    std::vector<Written> written;
    // Called after each write has reached the lines: a test's own far end.
    std::function<void(const Written&)> onWrite;
    RecordingView protocol{clock};
    FakeDeviceViews views{clock};
    // Last member, so it is destroyed first, while the services and views it refers to still
    // exist.
    std::unique_ptr<DeskCore> core;
};

// Frame fields of a written frame.
inline int addressOf(const Bytes& frame) {
    // -1 marks a frame too short to have the field; 0 cannot, as it is the address of shown ID 1.
    return frame.size() > 3 ? frame[3] : -1;
}
inline int commandOf(const Bytes& frame) {
    // Byte 6, so at least 7 bytes are needed; a block request gives 0x28, a poll 0x2B.
    return frame.size() > 6 ? frame[6] : -1;
}
inline int kindOf(const Bytes& frame) {
    return frame.size() > 4 ? frame[4] : -1;
}

}  // namespace ampdesk::test

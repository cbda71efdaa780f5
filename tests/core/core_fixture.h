/*
 * Lets tests run the whole core without a window, a real port or real time. CoreFixture wires the
 * core to a virtual clock, a fake port and a simulated amplifier, then runs the start-up search to
 * its end, so a test begins on an idle line. What the core tells its views lands in
 * RecordingViews, mostly as text lines in one list, so the order of calls across different views
 * can be checked too. Time moves only when something advances the clock; click() and connect() do
 * so themselves.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../protocol/protocol_test_support.h"
#include "amplifier_line.h"
#include "broadcast_view.h"
#include "desk_core.h"
#include "fake_serial_backend.h"
#include "memory_file_store.h"
#include "presets_view.h"
#include "scripted_dialogs.h"
#include "search_view.h"
#include "serial_link.h"
#include "virtual_clock.h"

namespace ampdesk::test {

// Every view of the core as a line of text, so that a test sees what the
// window would have been told without a window.
class RecordingViews : public DeviceStateView,
                       public TransferView,
                       public ConnectionView,
                       public PanelView,
                       public EditorsView,
                       public FieldTextView,
                       public SearchView,
                       public BroadcastView,
                       public PresetsView {
public:
    // In the order the calls came. The fixture doesn't clear it after the start-up search, so a
    // test that wants only its own lines must clear it first.
    std::vector<std::string> calls;
    // Stands for the user's choice in the port list: a test may set it, and setPortEntries()
    // overwrites it. -1 means nothing is chosen.
    int selectedPort = -1;
    std::map<std::string, std::string> fieldTexts;

    // Matches the start of a line, not whole words: "progress 1" also finds "progress 10", and
    // "progress" also finds "progressBox hidden". Give enough of the line to tell them apart.
    bool has(const std::string& prefix) const {
        for (const auto& c : calls)
            if (c.rfind(prefix, 0) == 0) return true;
        return false;
    }
    // Same matching as has(), with repeated calls kept and in order, so the size of the result
    // counts the calls.
    std::vector<std::string> named(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }

    // DeviceStateView
    void setMasterVolume(int p, const std::string& c) override { add("volume " + n(p) + " " + c); }
    void setOutputInverted(int o, bool on) override { add("inverted " + n(o) + b(on)); }
    void setOutputMuted(int o, bool on) override { add("muted " + n(o) + b(on)); }
    void setBassCompensation(bool on) override { add(std::string("bass") + b(on)); }
    void showBridgeMode(bool on) override { add(std::string("bridge") + b(on)); }
    void setMasterPolarityCaption(const std::string& c) override { add("masterPolarity " + c); }
    // Only the channel is recorded; a test can't see from this line which side or which filter
    // values were passed.
    void recomputeCrossoverCurve(int c, FilterSide, const CrossoverFilter&) override {
        add("crossoverCurve " + n(c));
    }
    void recomputeBandCurve(int f, const EqBand&) override { add("bandCurve " + n(f)); }
    void setTemperatureText(const std::string& t) override { add("temperature " + t); }
    void setAttenuationText(const std::string& t) override { add("attenuation " + t); }
    void selectTempSetting(int i) override { add("tempSetting " + n(i)); }
    void setLastLoadedGroupText(const std::string& t) override { add("lastGroup " + t); }
    void selectDeviceIdEntry(int i) override { add("idEntry " + n(i)); }
    // The same text as enableConnectionLists(false) gives, so the log doesn't tell the two calls
    // apart.
    void disableConnectionLists() override { add("lists off"); }
    // Records how many entries came, not their text.
    void refillPresetLists(const std::vector<std::string>& e, const std::string&) override {
        add("presetLists " + n(static_cast<int>(e.size())));
    }
    // TransferView
    void showProgressBox(ProgressKind k) override {
        add(k == ProgressKind::BandReset ? "progressBox bandReset" : "progressBox transfer");
    }
    void setProgressBar(int p) override { add("progress " + n(p)); }
    void hideProgressBox() override { add("progressBox hidden"); }
    void enableGroups(const std::vector<WindowGroup>& g) override {
        add("enable " + n(static_cast<int>(g.size())));
    }
    void disableGroups(const std::vector<WindowGroup>& g) override {
        add("disable " + n(static_cast<int>(g.size())));
    }
    void LockPanels() override { add("lock"); }
    void UnlockPanels() override { add("unlock"); }
    // ConnectionView
    void setConnectButton(const std::string& c) override { add("button " + c); }
    void setConnectEnabled(bool on) override { add(std::string("button") + b(on)); }
    void setStatusText(const std::string& t) override { add("status " + t); }
    void enableConnectionLists(bool on) override { add(std::string("lists") + b(on)); }
    // Each name is followed by a comma, so COM9 alone with entry 0 selected reads "ports COM9, 0".
    // The selection is kept as well, because the core reads it back through selectedPortIndex().
    void setPortEntries(const std::vector<std::string>& names, int selected) override {
        std::string all;
        for (const auto& name : names) all += name + ",";
        add("ports " + all + " " + n(selected));
        selectedPort = selected;
    }
    int selectedPortIndex() const override { return selectedPort; }
    void showPortOpen(bool open) override { add(std::string("icon") + b(open)); }
    void setAssignedIdText(const std::string& t) override { add("assignedId " + t); }
    void showInitialDataBox() override { add("initialData shown"); }
    void hideInitialDataBox() override { add("initialData hidden"); }
    void setInitialDataSourceText(const std::string& t) override { add("source " + t); }
    void showEditorsArea(bool on) override { add(std::string("editorsArea") + b(on)); }
    // PanelView
    void showPanel(PanelKind k, bool on) override {
        add("panel " + n(static_cast<int>(k)) + b(on));
    }
    void markPanelButton(PanelKind k, int s, bool on) override {
        add("panelButton " + n(static_cast<int>(k)) + " " + n(s) + b(on));
    }
    void showCrossoverBox() override { add("crossoverBox"); }
    void setPanelTitles(PanelKind k, int s) override {
        add("titles " + n(static_cast<int>(k)) + " " + n(s));
    }
    void placePanelAtButton(PanelKind k, int s) override {
        add("place " + n(static_cast<int>(k)) + " " + n(s));
    }
    void placeTemperaturePanel() override { add("placeTemperature"); }
    void redrawGraph() override { add("redraw"); }
    void setGraphSection(int s) override { add("graphSection " + n(s)); }
    // EditorsView
    void recomputeBand(int f, const EqBand&) override { add("recomputeBand " + n(f)); }
    // Worded differently from "crossoverCurve", so a test can tell the editors' recomputation from
    // the device state's.
    void recomputeCrossover(int c, FilterSide, const CrossoverFilter&) override {
        add("recomputeCrossover " + n(c));
    }
    void clearBandBypass() override { add("clearBypass"); }
    void showBandRow(int r, const std::string& f, const std::string& q, const std::string& g,
                     int t) override {
        add("row " + n(r) + " " + f + " " + q + " " + g + " " + n(t));
    }
    void showCrossover(const std::string& h, int ha, const std::string& l, int la) override {
        add("crossover " + h + " " + n(ha) + " " + l + " " + n(la));
    }
    void showFader(int l, int t) override { add("fader " + n(l) + "," + n(t)); }
    void showFaderPressed(int l, int t) override { add("faderPressed " + n(l) + "," + n(t)); }
    void setGainText(const std::string& t) override { add("gainText " + t); }
    // Only the position and the milliseconds are recorded; the other two texts are dropped.
    void showDelay(int p, const std::string& ms, const std::string&, const std::string&) override {
        add("delay " + n(p) + " " + ms);
    }
    void showLimiter(int t, int a, int r) override {
        add("limiter " + n(t) + "," + n(a) + "," + n(r));
    }
    // SearchView
    void showSearchProgress(bool on) override { add(std::string("searchProgress") + b(on)); }
    void setSearchProgress(int p) override { add("searchBar " + n(p)); }
    void enableMainGroups(bool on) override { add(std::string("mainGroups") + b(on)); }
    void revealMainGroups() override { add("reveal"); }
    void showSearchResult(const SearchResult& r) override { add("searchResult " + r.label); }
    void showResultPanel(bool on) override { add(std::string("resultPanel") + b(on)); }
    // BroadcastView
    void setBroadcastLayout(bool on) override { add(std::string("broadcastLayout") + b(on)); }
    void setBroadcastButtonOn(bool on) override { add(std::string("broadcastButton") + b(on)); }
    // selectDeviceIdEntry is DeviceStateView's and BroadcastView's alike.
    // PresetsView: entry 0 of both lists chosen and no name, as the box
    // reads before the names come; changes go nowhere.
    int loadListIndex() const override { return 0; }
    int saveListIndex() const override { return 0; }
    std::string presetName() const override { return {}; }
    void setPresetName(const std::string&) override {}
    void selectWholePresetName() override {}
    void setLoadListEntry(int, const std::string&) override {}

    // FieldTextView
    std::string fieldText(const NumberFieldSpec& f) const override {
        // A field that was never set reads as empty, like a blank edit box.
        const auto it = fieldTexts.find(std::string(f.name));
        return it == fieldTexts.end() ? std::string() : it->second;
    }
    // Goes into fieldTexts and not into calls, so has() and named() don't find it.
    void setFieldText(const NumberFieldSpec& f, const std::string& t) override {
        fieldTexts[std::string(f.name)] = t;
    }

private:
    static std::string n(int v) { return std::to_string(v); }
    // The space in front is part of the text, so callers add it straight to a word: "lists"
    // becomes "lists on".
    static const char* b(bool on) { return on ? " on" : " off"; }
    void add(std::string s) { calls.push_back(std::move(s)); }
};

// The start-up search probes the listed ports 10 ms after start; nothing else
// uses the line until it has ended.
inline void finishStartupSearch(VirtualClock& clock, DeskCore& core) {
    clock.advance(10);
    while (core.search().running()) clock.advance(100);
}

// The core without a window, on the virtual clock, with one virtual
// amplifier (ID 1) at the far end of the fake port listed as COM9.
struct CoreFixture {
    // One object serves as all nine views, which is what puts their calls into a single list. The
    // port lambda reads the ports member at each call and captures this, so the fixture must stay
    // where it was built.
    explicit CoreFixture(Edition edition)
        : core(edition, CoreServices{clock, dialogs, link, files, [this] { return ports; }},
               CoreViews{views, views, views, views, views, views, views, views, views}) {
        port.addDevice("/dev/ttyVA0");
        // Only COM9 leads to a device; any other number resolves to nothing, as for a port that
        // doesn't exist.
        link.setPortResolver([](int n) -> std::optional<std::string> {
            if (n == 9) return "/dev/ttyVA0";
            return std::nullopt;
        });
        // The line and its amplifier are in place before the clock first moves, so the search
        // already meets an amplifier that can answer.
        line.attach(port);
        amplifier = &line.addAmplifier(1);
        core.connection().fillPortList();
        finishStartupSearch(clock, core);
    }

    // Button3 as the user clicks it, 2 s apart (it is locked in between).
    void click() {
        core.connection().Button3Click();
        clock.advance(2000);
    }
    // Right after start the first click disconnects; the second connects.
    void connect() {
        // The two clicks take 4000 ms of virtual time, which counts for tests that look at timing.
        click();
        click();
    }
    std::vector<std::string> messages() const { return dialogs.messages(); }

    // The order of the members matters: link is built from clock and port, and line from clock, so
    // those come first.
    VirtualClock clock;
    ScriptedDialogs dialogs;
    FakeSerialBackend port;
    SerialLink link{clock, port};
    MemoryFileStore files;
    // A test can change this and call fillPortList() again to make ports come and go; nullopt is
    // passed on to the core as it is.
    std::optional<std::vector<std::string>> ports = std::vector<std::string>{"COM9"};
    AmplifierLine line{clock};
    // Points at the amplifier that line holds; the fixture doesn't delete it. Tests use it to set
    // or check the device's side.
    VirtualAmplifier* amplifier = nullptr;
    RecordingViews views;
    // Last, so that it is built after everything it is given and destroyed before any of it.
    DeskCore core;
};

}  // namespace ampdesk::test

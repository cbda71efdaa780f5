/*
 * Builds a whole desk core on a virtual clock and a fake serial port, so that editor tests can
 * type, click and read back without a window or a device. EditorsCore owns the parts and hands
 * them to the core; EditorViews stands in for the window by keeping field texts and recording
 * calls as lines. A test opens a section, calls connect if it wants traffic, makes an edit, and
 * then calls sendAll, which advances the clock until the send queue is empty and returns the write
 * frames. Time moves only when a helper or test advances the clock.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "../protocol/protocol_test_support.h"
#include "connection_view.h"
#include "core_fixture.h"
#include "desk_core.h"
#include "key_codes.h"
#include "memory_file_store.h"

namespace ampdesk::test {

// The views the editors drive, recorded: the field texts as a user reads
// them, and the calls as lines of text.
class EditorViews : public EditorsView,
                    public PanelView,
                    public ConnectionView,
                    public FieldTextView {
public:
    // Keyed by field name. The transparent comparison lets a lookup use the name from the field
    // table without first building a string.
    std::map<std::string, std::string, std::less<>> texts;
    std::vector<std::string> calls;
    std::string gainText;  // RzEdit17
    // Stays at -1 until a fader is shown, so a test can tell that no fader call has come.
    int knobTop = -1;
    bool knobPressed = false;

    // Matches the whole line, so a call must be given with its arguments exactly as recorded.
    bool has(const std::string& call) const {
        for (const auto& c : calls)
            if (c == call) return true;
        return false;
    }

    // FieldTextView
    std::string fieldText(const NumberFieldSpec& f) const override {
        // The output gain field is kept apart because setGainText writes it without naming a
        // field. Both ways of writing must end in the same string.
        if (f.column == FieldColumn::OutputGain) return gainText;
        const auto it = texts.find(f.name);
        // A field that has not been written reads as empty, like a blank box.
        return it == texts.end() ? std::string() : it->second;
    }
    void setFieldText(const NumberFieldSpec& f, const std::string& text) override {
        if (f.column == FieldColumn::OutputGain)
            gainText = text;
        else
            texts[std::string(f.name)] = text;
    }

    // EditorsView
    void recomputeBand(int flatBand, const EqBand&) override {
        // Only the band number is recorded; a test that cares about the values reads them from the
        // state.
        calls.push_back("band " + std::to_string(flatBand));
    }
    void recomputeCrossover(int channel, FilterSide side, const CrossoverFilter&) override {
        calls.push_back("crossover " + std::to_string(channel) +
                        (side == FilterSide::HighPass ? " HP" : " LP"));
    }
    void showBandRow(int row, const std::string& freq, const std::string& q,
                     const std::string& gain, int type) override {
        // The row's three texts are stored under the names from the field table, so text() finds
        // them whether they came from a row load or from an edit.
        const auto* f = findNumberField(FieldColumn::BandFrequency, row);
        texts[std::string(f->name)] = freq;
        texts[std::string(findNumberField(FieldColumn::BandQ, row)->name)] = q;
        texts[std::string(findNumberField(FieldColumn::BandGain, row)->name)] = gain;
        calls.push_back("row " + std::to_string(row) + " type " + std::to_string(type));
    }
    void showCrossover(const std::string& hp, int hpa, const std::string& lp, int lpa) override {
        texts["RzEdit205"] = hp;
        texts["RzEdit206"] = lp;
        calls.push_back("alignments " + std::to_string(hpa) + " " + std::to_string(lpa));
    }
    // The fader calls change only the knob fields and add no line, so they cannot disturb a
    // comparison of recorded lines.
    void showFader(int, int top) override {
        knobTop = top;
        knobPressed = false;
    }
    void showFaderPressed(int, int top) override {
        knobTop = top;
        knobPressed = true;
    }
    void setGainText(const std::string& text) override { gainText = text; }
    // Only the milliseconds go into a field. The metres and feet can be checked through the
    // recorded line alone.
    void showDelay(int position, const std::string& ms, const std::string& metres,
                   const std::string& feet) override {
        texts["RzEdit18"] = ms;
        calls.push_back("delay " + std::to_string(position) + " " + ms + " " + metres + " " + feet);
    }
    void clearBandBypass() override {}
    void showLimiter(int t, int a, int r) override {
        calls.push_back("limiter " + std::to_string(t) + " " + std::to_string(a) + " " +
                        std::to_string(r));
    }

    // PanelView
    void showPanel(PanelKind kind, bool shown) override {
        // The kind appears as its number, so closing the gain panel reads "hide 3".
        calls.push_back(std::string(shown ? "show " : "hide ") +
                        std::to_string(static_cast<int>(kind)));
    }
    // The empty overrides from here on satisfy the interfaces and leave no trace. A test that
    // needs one of these calls has to record it first.
    void markPanelButton(PanelKind, int, bool) override {}
    void showCrossoverBox() override {}
    void setPanelTitles(PanelKind, int) override {}
    void placePanelAtButton(PanelKind, int) override {}
    void placeTemperaturePanel() override {}
    void redrawGraph() override {}
    void setGraphSection(int) override {}

    // ConnectionView
    void setConnectButton(const std::string&) override {}
    void setConnectEnabled(bool) override {}
    void setStatusText(const std::string&) override {}
    void enableConnectionLists(bool) override {}
    void setPortEntries(const std::vector<std::string>&, int) override {}
    int selectedPortIndex() const override { return 0; }
    void showPortOpen(bool) override {}
    void setAssignedIdText(const std::string&) override {}
    void showInitialDataBox() override {}
    void hideInitialDataBox() override {}
    void setInitialDataSourceText(const std::string&) override {}
    void showEditorsArea(bool) override {}
};

// One section write (or settings write) as it left the port.
struct SentFrame {
    int command = 0;
    int section = 0;
    // The eight data bytes of the frame, without its header and tail.
    Bytes payload;
};

// The core of one edition on the virtual clock with a fake port; the field
// helpers do what focus and keys do in the window.
class EditorsCore {
public:
    // One EditorViews object fills four of the view roles, so field texts and panel calls from
    // different editors end up in the same place.
    explicit EditorsCore(Edition edition)
        : link(clock, port),
          // No port list: the port watches leave the open port alone.
          core(edition,
               CoreServices{clock, dialogs, link, files,
                            [] { return std::optional<std::vector<std::string>>{}; }},
               CoreViews{protocol, protocol, views, views, views, views, devices, devices,
                         devices}) {
        port.addDevice("/dev/ttyUSB0");
        // Port number 1 leads to the fake device and any other number to no port, which is why
        // connect selects port 1.
        link.setPortResolver([](int n) -> std::optional<std::string> {
            if (n == 1) return "/dev/ttyUSB0";
            return std::nullopt;
        });
        // The search made at startup is run to its end here, so that it does not mix with the
        // traffic of a test.
        finishStartupSearch(clock, core);
    }

    // The port open, the settings read and the send scheduler scanning, as
    // after a connect.
    void connect() {
        // The number must be set before Open, which has to resolve it to a device name.
        link.CurrentPort = 1;
        link.Open();
        // A failed ASSERT leaves only this function; the calling test goes on and reports its own
        // failures too.
        ASSERT_TRUE(link.PortOpen());
        link.StartWatcher();
        // The answer waits in the fake port until the clock moves, so the advance must follow it
        // before the settings can count as read.
        port.inject(settingsAnswer());
        clock.advance(60);
        ASSERT_TRUE(core.engine().settingsReadOnThisLink());
        // Removes the lines that connecting produced. The recorded lines in views are kept, so a
        // test clears those itself where it matters.
        protocol.clear();
        core.engine().resumeScanOnSameLink(link.generation());
    }

    // The send scheduler runs until the queue is empty; then polling, which
    // each send restarts, is stopped again, so that the watchdog never ends
    // the connection of a test. Returns every section and settings write.
    std::vector<SentFrame> sendAll() {
        auto& sender = core.engine().sender();
        // A message counts as unfinished while it is being sent or while it waits. Types start at
        // 1, and a current type of 0 means that nothing is being sent.
        auto busy = [&] {
            if (sender.CurrentType() != 0) return true;
            for (int type = 1; type <= SendScheduler::kQueueSize; ++type)
                if (sender.pending(type)) return true;
            return false;
        };
        // The guard ends the loop after 1000 steps of 10, so a queue that does not empty makes a
        // test fail instead of hang.
        for (int guard = 0; guard < 1000 && busy(); ++guard) clock.advance(10);
        clock.advance(300);
        core.engine().stopPolling();
        std::vector<SentFrame> out;
        for (const Bytes& w : port.writes()) {
            // Keeps only full frames of 20 bytes with the write code in byte 4, so polling
            // requests do not count as edits.
            if (w.size() != 20 || w[4] != DeviceFrame::kWrite) continue;
            // Byte 6 is the command, byte 7 the section, and bytes 10 to 17 are the payload.
            out.push_back({w[6], w[7], Bytes(w.begin() + 10, w.begin() + 18)});
        }
        // Forgetting the writes makes the next call return only frames sent after this one.
        port.clearWrites();
        return out;
    }

    const NumberFieldSpec& field(const char* name) {
        const NumberFieldSpec* f = findNumberField(name);
        EXPECT_NE(f, nullptr) << name;
        return *f;
    }
    // Focus into the field, the text replaced by typing, then Enter.
    void typeEnter(const char* name, const std::string& text) {
        const auto& f = field(name);
        core.fields().enter(f);
        // The text goes in as a whole through the view, so no key press is simulated for the
        // single characters. Only the Enter below goes through keyPress.
        views.setFieldText(f, text);
        core.fields().keyPress(f, kKeyEnter);
    }
    // Leaves the text as it is. It is meant to follow typeEnter, which keeps the focus in the
    // field.
    void leave(const char* name) { core.fields().exit(field(name)); }
    void typeLeave(const char* name, const std::string& text) {
        const auto& f = field(name);
        core.fields().enter(f);
        views.setFieldText(f, text);
        core.fields().exit(f);
    }
    // Reads what the user would see, which can differ from the state, for example while a band is
    // bypassed.
    std::string text(const char* name) { return views.fieldText(field(name)); }

    DeviceState& state() { return core.state(); }
    EditingState& editing() { return core.editing(); }
    // Const, so tests can look at the queue but change it only through the engine.
    const SendScheduler& sender() { return core.engine().sender(); }

    // Members are built in this order. The link needs the clock and the port, and the core needs
    // everything above it, so it must stay last; it is then also the first to be destroyed.
    VirtualClock clock;
    FakeSerialBackend port;
    SerialLink link;
    ScriptedDialogs dialogs;
    MemoryFileStore files;
    RecordingView protocol{clock};
    RecordingViews devices;  // search and broadcast, which the editors never use
    EditorViews views;
    DeskCore core;
};

}  // namespace ampdesk::test

#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../protocol/protocol_test_support.h"
#include "amplifier_line.h"
#include "core_fixture.h"
#include "desk_core.h"
#include "devices_texts.h"
#include "files_texts.h"
#include "memory_file_store.h"
#include "preset_names.h"
#include "presets_texts.h"
#include "presets_view.h"

namespace ampdesk::test {

// The preset box as a list of eight load entries, a save list and a field.
class FakePresetsView : public PresetsView {
public:
    int loadIndex = 0;
    int saveIndex = 0;
    std::string name;
    std::vector<std::string> loadEntries = std::vector<std::string>(8);
    int wholeNameSelections = 0;

    int loadListIndex() const override { return loadIndex; }
    int saveListIndex() const override { return saveIndex; }
    std::string presetName() const override { return name; }
    void setPresetName(const std::string& text) override { name = text; }
    void selectWholePresetName() override { ++wholeNameSelections; }
    void setLoadListEntry(int index, const std::string& text) override {
        if (index >= 0 && index < static_cast<int>(loadEntries.size()))
            loadEntries[static_cast<std::size_t>(index)] = text;
    }
};

// The whole core on the virtual clock, talking over a fake port to the
// in-process amplifier line, with scripted dialogs and files in memory.
class PresetsRig {
public:
    struct Written {
        std::int64_t at;
        Bytes bytes;
    };

    explicit PresetsRig(Edition which) : m_edition(which) {
        port.addDevice("/dev/ttyVA0");
        link.setPortResolver([](int) { return std::optional<std::string>("/dev/ttyVA0"); });
        line.attach(port);
        // Our own observer: every write stamped with the virtual time, then on
        // to the amplifiers as attach() would.
        port.setWriteObserver([this](const Bytes& bytes) {
            written.push_back({clock.now(), bytes});
            line.receive(bytes);
        });
        core = std::make_unique<DeskCore>(
            edition(),
            CoreServices{clock, dialogs, link, files,
                         [] { return std::optional<std::vector<std::string>>({"COM3"}); }},
            CoreViews{view, view, quiet, quiet, quiet, quiet, quiet, quiet, presets});
        finishStartupSearch(clock, *core);
    }

    Edition edition() const { return m_edition; }
    const std::string& text(PresetsText id) const { return presetsText(id, edition()); }
    const std::string& text(FilesText id) const { return filesText(id, edition()); }

    // Connects to the amplifier with this ID through the connect button and
    // waits until names and settings are in.
    VirtualAmplifier& connectTo(int shownId) {
        VirtualAmplifier* amp = line.findByShownId(shownId);
        if (!amp) amp = &line.addAmplifier(shownId);
        auto& c = core->connection();
        if (c.buttonCaption().empty())
            c.setButtonCaption(devicesText(DevicesText::Button3Disconnected, edition()));
        c.fillPortList();
        c.RzComboBox6Change(shownId - 1);
        c.Button3Click();
        clock.advance(3000);
        EXPECT_TRUE(link.PortOpen()) << testing::PrintToString(dialogs.messages());
        return *amp;
    }
    void disconnect() {
        core->connection().Button3Click();
        clock.advance(2500);
    }

    // The frames written since index from (each write as it went out).
    std::vector<Written> writesSince(std::size_t from) const {
        return {written.begin() + static_cast<std::ptrdiff_t>(from), written.end()};
    }
    // Writes whose bytes 4..6 (kind, group, command) are these.
    std::vector<Written> framesOf(std::uint8_t kind, std::uint8_t command,
                                  std::size_t from = 0) const {
        std::vector<Written> out;
        for (const auto& w : writesSince(from))
            if (w.bytes.size() >= 10 && w.bytes[4] == kind && w.bytes[6] == command)
                out.push_back(w);
        return out;
    }
    bool timerRunning(Timer& t) const { return t.enabled(); }

    Edition m_edition;

    VirtualClock clock;
    FakeSerialBackend port;
    SerialLink link{clock, port};
    ScriptedDialogs dialogs;
    MemoryFileStore files;
    RecordingView view{clock};
    RecordingViews quiet;  // the views the preset transfers do not look at
    FakePresetsView presets;
    AmplifierLine line{clock};
    std::vector<Written> written;
    std::unique_ptr<DeskCore> core;
};

// The rig as a test fixture over both editions.
class PresetsCoreTest : public testing::TestWithParam<Edition>, public PresetsRig {
protected:
    PresetsCoreTest() : PresetsRig(GetParam()) {}
};

}  // namespace ampdesk::test

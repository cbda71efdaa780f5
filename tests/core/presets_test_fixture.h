#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core_rig.h"
#include "edition_param.h"
#include "preset_names.h"

namespace ampdesk::test {

// The rig with a line of amplifiers behind COM3, the one port the system
// lists; the port list is filled by the first connect, so the start-up
// search, which is over, found nothing to probe.
class PresetsRig : public CoreRig {
public:
    explicit PresetsRig(Edition edition)
        : CoreRig(edition, {3}, PortListAtStart::Unfilled), line(lineOn(3)) {
        finishStartup();
    }

    // Connects to the amplifier with this ID through the connect button and
    // waits until names and settings are in.
    VirtualAmplifier& connectTo(int shownId) {
        VirtualAmplifier* amp = line.findByShownId(shownId);
        if (!amp) amp = &line.addAmplifier(shownId);
        auto& c = core->connection();
        if (c.buttonCaption().empty()) c.setButtonCaption(text(DevicesText::Button3Disconnected));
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

    // Writes whose bytes 4..6 (kind, group, command) are these.
    std::vector<Written> framesOf(std::uint8_t kind, std::uint8_t command,
                                  std::size_t from = 0) const {
        std::vector<Written> out;
        for (const auto& w : writesSince(from))
            if (w.bytes.size() >= 10 && w.bytes[4] == kind && w.bytes[6] == command)
                out.push_back(w);
        return out;
    }

    AmplifierLine& line;
};

// The rig as a test fixture over both editions.
class PresetsCoreTest : public testing::TestWithParam<Edition>, public PresetsRig {
protected:
    PresetsCoreTest() : PresetsRig(GetParam()) {}
};

}  // namespace ampdesk::test

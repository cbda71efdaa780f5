#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_rig.h"
#include "edition_param.h"
#include "key_codes.h"

namespace ampdesk::test {

// One section write (or settings write) as it left the port.
struct SentFrame {
    int command = 0;
    int section = 0;
    Bytes payload;
    Bytes bytes;  // the whole frame
};

// The rig with no amplifier and no port list (the port watches leave the
// open port alone); the field helpers do what focus and keys do in the
// window.
class EditorsCore : public CoreRig {
public:
    explicit EditorsCore(Edition edition) : CoreRig(edition, {1}, PortListAtStart::Unfilled) {
        portNames.reset();
        finishStartup();
    }

    // The port open, the settings read and the send scheduler scanning, as
    // after a connect.
    void connect() {
        link.CurrentPort = 1;
        link.Open();
        ASSERT_TRUE(link.PortOpen());
        link.StartWatcher();
        port.inject(settingsAnswer());
        clock.advance(60);
        ASSERT_TRUE(core->engine().settingsReadOnThisLink());
        protocol.clear();
        core->engine().resumeScanOnSameLink(link.generation());
    }

    // The send scheduler runs until the queue is empty; then polling, which
    // each send restarts, is stopped again, so that the watchdog never ends
    // the connection of a test. Returns every section and settings write.
    std::vector<SentFrame> sendAll() {
        auto& sender = core->engine().sender();
        auto busy = [&] {
            if (sender.CurrentType() != 0) return true;
            for (int type = 1; type <= SendScheduler::kQueueSize; ++type)
                if (sender.pending(type)) return true;
            return false;
        };
        for (int guard = 0; guard < 1000 && busy(); ++guard) clock.advance(10);
        clock.advance(300);
        core->engine().stopPolling();
        std::vector<SentFrame> out;
        for (const Bytes& w : port.writes()) {
            if (w.size() != 20 || w[4] != DeviceFrame::kWrite) continue;
            out.push_back({w[6], w[7], Bytes(w.begin() + 10, w.begin() + 18), w});
        }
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
        core->fields().enter(f);
        fields.setFieldText(f, text);
        core->fields().keyPress(f, kKeyEnter);
    }
    void leave(const char* name) { core->fields().exit(field(name)); }
    void typeLeave(const char* name, const std::string& text) {
        const auto& f = field(name);
        core->fields().enter(f);
        fields.setFieldText(f, text);
        core->fields().exit(f);
    }
    std::string text(const char* name) { return fields.fieldText(field(name)); }

    DeviceState& state() { return core->state(); }
    EditingState& editing() { return core->editing(); }
    const SendScheduler& sender() { return core->engine().sender(); }
};

}  // namespace ampdesk::test

#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "call_log.h"
#include "edition_param.h"
#include "fake_protocol_views.h"
#include "fake_serial_backend.h"
#include "protocol_engine.h"
#include "scripted_dialogs.h"
#include "serial_link.h"
#include "test_frames.h"
#include "virtual_clock.h"

namespace ampdesk::test {

// The protocol on the virtual clock with a fake port, connected to COM1. The
// views and the events write into one log, view.
class ProtocolFixture {
public:
    explicit ProtocolFixture(Edition edition = Edition::A)
        : engine(clock, link, dialogs, edition, {stateView, events}) {
        events.flags = &engine.flags();
        port.addDevice("/dev/ttyUSB0");
        link.setPortResolver([](int n) -> std::optional<std::string> {
            if (n == 1) return "/dev/ttyUSB0";
            return std::nullopt;
        });
        // What a disconnect does to the protocol's side.
        events.onDisconnect = [this] {
            for (const char* timer : {"Timer1", "intimer", "sendTimer"}) clock.timer(timer)->stop();
            link.CurrentPort = -1;
            link.Close();
        };
    }

    void connect() {
        link.CurrentPort = 1;
        link.Open();
        ASSERT_TRUE(link.PortOpen());
        link.StartWatcher();
    }
    // Bytes arriving as one batch; the dispatcher runs after the gather pause.
    void receive(const Bytes& bytes) {
        port.inject(bytes);
        clock.advance(SerialLink::kGatherMs);
    }
    std::string& rx() { return link.RxHexBuffer; }
    std::vector<Bytes> takeWrites() {
        auto w = port.writes();
        port.clearWrites();
        return w;
    }

    VirtualClock clock;
    FakeSerialBackend port;
    SerialLink link{clock, port};
    ScriptedDialogs dialogs;
    CallLog view{clock};
    FakeDeviceStateView stateView{view};
    FakeTransferView transferView{view};
    FakeReplyEvents events{view};
    ProtocolEngine engine;
};

}  // namespace ampdesk::test

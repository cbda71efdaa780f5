/*
 * Opens a fake serial port with the line attached, and helps tests add amplifiers, build status
 * requests and time a step in virtual milliseconds.
 */
#pragma once

#include <functional>

#include "amplifier_line.h"
#include "fake_serial_backend.h"
#include "line_client.h"
#include "virtual_clock.h"

namespace ampdesk {

// The command line's client on a line of virtual amplifiers, all on the
// virtual clock.
struct LineRig {
    LineRig() {
        line.attach(port);
        port.addDevice("/dev/ttyUSB0");
        port.open("/dev/ttyUSB0");
    }

    VirtualAmplifier& add(int shownId) {
        auto& amp = line.addAmplifier(shownId);
        // Makes the status answers of different IDs differ: ID 3 reads 1003.
        amp.setTemperatureReading(static_cast<std::uint16_t>(1000 + shownId));
        return amp;
    }
    static DeviceFrame statusOf(int shownId) {
        // Shown IDs start at 1, wire addresses at 0.
        return DeviceFrame::statusRequest(static_cast<std::uint8_t>(shownId - 1));
    }
    std::int64_t timed(const std::function<void()>& step) {
        const auto from = clock.now();
        step();
        return clock.now() - from;
    }

    // Declared first because line and client are constructed from it.
    VirtualClock clock;
    FakeSerialBackend port;
    AmplifierLine line{clock};
    LineClient client{clock, port};
};

}  // namespace ampdesk

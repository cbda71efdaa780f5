#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/core_fixture.h"
#include "desk_core.h"
#include "fake_serial_backend.h"
#include "memory_file_store.h"
#include "scripted_dialogs.h"
#include "serial_link.h"
#include "virtual_clock.h"

namespace ampdesk::fuzz {

// The whole core without a window, on the virtual clock, with files in
// memory and a fake port on which nobody answers: every byte the program
// receives comes from the fuzz input.
class FuzzDesk {
public:
    static constexpr int kPort = 1;
    static constexpr const char* kDevice = "/dev/ttyFUZZ0";

    explicit FuzzDesk(Edition edition);

    // The port open and watched, as a connect leaves it (without the
    // handshake, whose answers are the input's business).
    void openLink();
    // Bytes arriving as one batch, then ms of virtual time.
    void receive(std::span<const std::uint8_t> bytes, int ms);

private:
    // What the port list holds; before the core, which reads it at once.
    std::vector<std::string> m_ports;

public:
    VirtualClock clock;
    ScriptedDialogs dialogs;
    FakeSerialBackend port;
    SerialLink link{clock, port};
    MemoryFileStore files;
    test::RecordingViews views;
    DeskCore core;
};

}  // namespace ampdesk::fuzz

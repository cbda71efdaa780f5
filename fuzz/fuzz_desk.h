#pragma once

#include <cstdint>
#include <span>

#include "core_rig.h"
#include "port_list.h"

namespace ampdesk::fuzz {

// The tests' core rig with a fake port on which nobody answers: every byte
// the program receives comes from the fuzz input.
class FuzzDesk : public test::CoreRig {
public:
    static constexpr int kPort = 1;
    // NET1: a device server's port, reached through the Telnet layer.
    static constexpr int kNetworkPort = PortList::kNetworkNumberBase + 1;

    explicit FuzzDesk(Edition edition, int portNumber = kPort);

    // The port open and watched, as a connect leaves it (without the
    // handshake, whose answers are the input's business).
    void openLink();
    // Bytes arriving as one batch, then ms of virtual time.
    void receive(std::span<const std::uint8_t> bytes, int ms);

private:
    int m_port;
};

}  // namespace ampdesk::fuzz

#pragma once

#include <cstdint>
#include <span>

#include "core_rig.h"

namespace ampdesk::fuzz {

// The tests' core rig with a fake port on which nobody answers: every byte
// the program receives comes from the fuzz input.
class FuzzDesk : public test::CoreRig {
public:
    static constexpr int kPort = 1;

    explicit FuzzDesk(Edition edition);

    // The port open and watched, as a connect leaves it (without the
    // handshake, whose answers are the input's business).
    void openLink();
    // Bytes arriving as one batch, then ms of virtual time.
    void receive(std::span<const std::uint8_t> bytes, int ms);
};

}  // namespace ampdesk::fuzz

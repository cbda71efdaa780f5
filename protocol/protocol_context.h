#pragma once

#include <cstdint>
#include <string>

#include "connection_ids.h"
#include "device_state.h"
#include "device_state_view.h"
#include "dialogs.h"
#include "edition.h"
#include "operation_flags.h"
#include "preset_list.h"
#include "protocol_timers.h"
#include "reply_events.h"
#include "scheduler.h"
#include "serial_link.h"

namespace ampdesk {

// The window's view the protocol talks to, and where its events go.
struct ProtocolPorts {
    DeviceStateView& view;
    ReplyEvents& events;
};

// What the parts of the protocol share: the services they run on and the
// state they read and write. Owned by ProtocolEngine.
struct ProtocolContext {
    ProtocolContext(Scheduler& scheduler, SerialLink& link, Dialogs& dialogs, Edition edition,
                    ProtocolPorts ports)
        : scheduler(scheduler),
          link(link),
          dialogs(dialogs),
          edition(edition),
          view(ports.view),
          events(ports.events) {}

    Scheduler& scheduler;
    SerialLink& link;
    Dialogs& dialogs;
    const Edition edition;
    DeviceStateView& view;
    ReplyEvents& events;

    DeviceState state;
    ConnectionIds ids;
    OperationFlags flags;
    ProtocolTimers timers;
    // The 20 group names, 20 characters each (one per byte received; zero
    // bytes are kept).
    PresetList::Names PresetNames;
    // The link generation on which the amplifier last answered the settings
    // request (0: never). A settings write echoes that answer, so it may only
    // go out on the same connection.
    std::uint64_t settingsLink = 0;

    // The link of that generation is the one in use, and open. What was
    // paused for it restarts only then: polls on a closed link would spoil
    // the next connect's handshake, and a later connect sets up its own.
    bool sameLinkOpen(std::uint64_t generation) const {
        return link.generation() == generation && link.PortOpen();
    }
    // Polling and the send scan run again on the same open link.
    bool resumeOnSameLink(std::uint64_t generation) {
        if (!sameLinkOpen(generation)) return false;
        timers.startPollingAndScan();
        return true;
    }
};

}  // namespace ampdesk

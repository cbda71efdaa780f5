#pragma once

#include <cstdint>

#include "connection_ids.h"
#include "device_state.h"
#include "device_state_view.h"
#include "dialogs.h"
#include "edition.h"
#include "operation_flags.h"
#include "protocol_timers.h"
#include "reply_events.h"
#include "scheduler.h"
#include "serial_link.h"
#include "transfer_view.h"

namespace ampdesk {

// The window's views the protocol talks to, and where its events go.
struct ProtocolPorts {
    DeviceStateView& view;
    TransferView& transfer;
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
          transfer(ports.transfer),
          events(ports.events) {}

    Scheduler& scheduler;
    SerialLink& link;
    Dialogs& dialogs;
    const Edition edition;
    DeviceStateView& view;
    TransferView& transfer;
    ReplyEvents& events;

    DeviceState state;
    ConnectionIds ids;
    OperationFlags flags;
    TransferData data;
    ProtocolTimers timers;
    // The link generation on which the amplifier last answered the settings
    // request (0: never). A settings write echoes that answer, so it may only
    // go out on the same connection.
    std::uint64_t settingsLink = 0;
};

}  // namespace ampdesk

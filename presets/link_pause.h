#pragma once

#include <cstdint>

#include "protocol_engine.h"

namespace ampdesk {

// The responsive pause of a transfer. Anything may happen meanwhile; false
// when the serial link was closed or replaced during it, in which case the
// transfer ends without restarting polling or the send scheduler.
bool pauseOnSameLink(ProtocolEngine& engine, int ms);

// True when the link a transfer began on (its generation) is gone and a later
// connection is open: that connection has set up the window afresh, so the
// transfer's late end must not hide the progress box or unlock the panels.
bool laterConnectionOwns(ProtocolEngine& engine, std::uint64_t generation);

}  // namespace ampdesk

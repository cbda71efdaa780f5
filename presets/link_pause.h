#pragma once

#include "protocol_engine.h"

namespace ampdesk {

// The responsive pause of a transfer. Anything may happen meanwhile; false
// when the serial link was closed or replaced during it, in which case the
// transfer ends without restarting polling or the send scheduler.
bool pauseOnSameLink(ProtocolEngine& engine, int ms);

}  // namespace ampdesk

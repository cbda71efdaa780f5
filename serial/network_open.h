#pragma once

#include "com_port_negotiation.h"
#include "serial_backend.h"

namespace ampdesk {

// The steps of opening a network port and what each one's end means, shared
// by the backends so that every one of them tells the same failures apart.
// A backend connects (with a time-out), offers the COM port option on an
// RFC 2217 line and waits for the answer, then waits a short settle in which
// a server busy with another client shows itself by closing.
namespace network_open {

// A server farther away than this is told apart only by the link breaking at
// once; short, as every connect waits it out.
inline constexpr int kSettleMs = 30;
inline constexpr int kDefaultConnectTimeoutMs = 4000;

// How a wait of the opening ended: what it waited for came, the connection
// failed or closed, or the time ran out.
enum class Wait { Done, Failed, TimedOut };

// After the connect; connectError is the backend's reading of its socket's
// error when the wait failed.
OpenFailure afterConnect(Wait wait, OpenFailure connectError);
// After the answer to the COM port option was waited for.
OpenFailure afterComPortOffer(Wait wait, const ComPortNegotiation& telnet);
// After the settle, in which nothing should have happened (Done never comes).
OpenFailure afterSettle(Wait wait);

// What the wait for the server's answer to the option waits for.
inline bool comPortAnswered(const ComPortNegotiation& telnet) {
    return telnet.comPortAccepted() || telnet.comPortRefused();
}

}  // namespace network_open
}  // namespace ampdesk

#pragma once

#include "com_port_negotiation.h"
#include "serial_backend.h"

namespace ampdesk {

// The steps of opening a network port and what each one's end means, shared
// by the backends so that every one of them tells the same failures apart.
// A backend connects (with a time-out), offers the COM port option on an
// RFC 2217 line and waits for the answer, then (the command-line program's
// backend) for the answers to binary mode and the line settings, then waits
// a short settle in which a server busy with another client shows itself by
// closing.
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
// After the answers to binary mode and the line settings were waited for:
// a server that refuses one of them, answers it with another value or
// leaves it unanswered cannot carry the amplifiers' line
// (ComPortNegotiation::lineTrouble says which).
OpenFailure afterLineSettings(Wait wait, const ComPortNegotiation& telnet);
// After the settle, in which nothing should have happened (Done never comes).
OpenFailure afterSettle(Wait wait);

// What the wait for the server's answer to the option waits for.
inline bool comPortAnswered(const ComPortNegotiation& telnet) {
    return telnet.comPortAccepted() || telnet.comPortRefused();
}
// What the wait for the answers to the line settings waits for.
inline bool lineAnswered(const ComPortNegotiation& telnet) {
    return telnet.lineState() != ComPortNegotiation::LineState::Pending;
}

}  // namespace network_open
}  // namespace ampdesk

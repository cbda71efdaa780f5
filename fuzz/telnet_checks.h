#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "com_port_negotiation.h"
#include "telnet_stream.h"

namespace ampdesk::fuzz {

// Everything the server sends is parsed here: the program's half of a
// Telnet negotiation with the COM port option, as the network port drives
// it (after start()), its properties checked as it goes.
class CheckedNegotiation {
public:
    CheckedNegotiation();

    // One read from the socket: the line's bytes it holds. Checks the data
    // against the read, the reply byte by byte against the requests, and the
    // escaping of the data both ways.
    std::vector<std::uint8_t> receive(std::span<const std::uint8_t> in);
    // The port's controls, once the reads are done.
    void checkControls() const;

private:
    void answered(const TelnetCommand& request, const std::vector<std::uint8_t>& reply,
                  bool comPortAccepted);

    // Fed each read whole, as the network port does: its data goes on.
    ComPortNegotiation m_whole;
    // Fed the same bytes one at a time, with a bare decoder beside it, so
    // that every reply belongs to the request that the byte completed.
    ComPortNegotiation m_byByte;
    TelnetDecoder m_requests;
    // Per option, the last request about our side (DO, DONT) and about the
    // server's (WILL, WONT); 0 before the first.
    std::array<std::uint8_t, 256> m_lastAboutOurs{};
    std::array<std::uint8_t, 256> m_lastAboutTheirs{};
};

// The commands of a reply: only option requests and closed subnegotiations,
// nothing outside them. Aborts on anything else.
std::vector<TelnetCommand> parseReply(std::span<const std::uint8_t> reply);

}  // namespace ampdesk::fuzz

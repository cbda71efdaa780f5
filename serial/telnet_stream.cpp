/*
 * Doubles 0xFF in outgoing bytes, and sorts incoming bytes into data and commands with a state
 * machine that takes one byte at a time. The state, the unfinished command and the overflow mark
 * live in the decoder between calls, so a cut may fall anywhere. Pieces must be fed in stream
 * order, and reset forgets a half-read command.
 */
#include "telnet_stream.h"

namespace ampdesk {

using namespace telnet;

std::vector<std::uint8_t> telnetEscape(std::span<const std::uint8_t> data) {
    std::vector<std::uint8_t> out;
    // One eighth extra is only a guess: 80 bytes reserve 90, and with more than ten 0xFF among
    // them the vector simply grows.
    out.reserve(data.size() + data.size() / 8);
    for (std::uint8_t b : data) {
        out.push_back(b);
        if (b == IAC) out.push_back(IAC);
    }
    return out;
}

// Appends to both outputs without clearing them; how data and commands were interleaved is not
// recorded.
void TelnetDecoder::feed(std::span<const std::uint8_t> in, std::vector<std::uint8_t>& data,
                         std::vector<TelnetCommand>& commands) {
    for (std::uint8_t b : in) {
        switch (m_state) {
            case State::Data:
                if (b == IAC)
                    m_state = State::Command;
                else
                    data.push_back(b);
                break;
            case State::SubCommand:
                if (b == IAC) {
                    if (m_command.payload.size() < kMaxPayload)
                        m_command.payload.push_back(IAC);
                    else
                        m_overflow = true;
                    m_state = State::Sub;
                    break;
                }
                if (b == SE) {
                    // An overlong subnegotiation is dropped whole, never passed on cut short.
                    if (!m_overflow) commands.push_back(std::move(m_command));
                    m_command = {};
                    m_overflow = false;
                    m_state = State::Data;
                    break;
                }
                // IAC and anything else inside a subnegotiation: the peer
                // forgot the SE. Drop the unfinished one, read the command.
                m_command = {};
                m_overflow = false;
                // The byte is not IAC here, so it is read as a verb: FF FA 2C 01 FF FB 03 yields
                // only WILL 3.
                [[fallthrough]];
            case State::Command:
                if (b == IAC) {
                    data.push_back(IAC);
                    m_state = State::Data;
                } else if (b == WILL || b == WONT || b == DO || b == DONT) {
                    m_command = {b, 0, {}};
                    m_state = State::Option;
                } else if (b == SB) {
                    m_command = {SB, 0, {}};
                    m_state = State::SubOption;
                } else {
                    commands.push_back({b, 0, {}});
                    m_state = State::Data;
                }
                break;
            case State::Option:
                m_command.option = b;
                commands.push_back(std::move(m_command));
                m_command = {};
                m_state = State::Data;
                break;
            case State::SubOption:
                // Taken as it comes, even 255.
                m_command.option = b;
                m_state = State::Sub;
                break;
            case State::Sub:
                if (b == IAC)
                    m_state = State::SubCommand;
                else if (m_command.payload.size() < kMaxPayload)
                    m_command.payload.push_back(b);
                else
                    m_overflow = true;
                break;
        }
    }
}

}  // namespace ampdesk

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace ampdesk {

// Telnet's framing of a byte stream (RFC 854, 855): the byte 0xFF (IAC) starts
// a command, and stands for itself when doubled. Amplifier frames are full of
// 0xFF, so both directions must get this exactly right.
namespace telnet {
inline constexpr std::uint8_t SE = 240;
inline constexpr std::uint8_t NOP = 241;
inline constexpr std::uint8_t SB = 250;
inline constexpr std::uint8_t WILL = 251;
inline constexpr std::uint8_t WONT = 252;
inline constexpr std::uint8_t DO = 253;
inline constexpr std::uint8_t DONT = 254;
inline constexpr std::uint8_t IAC = 255;

inline constexpr std::uint8_t kBinary = 0;
inline constexpr std::uint8_t kEcho = 1;
inline constexpr std::uint8_t kSuppressGoAhead = 3;
inline constexpr std::uint8_t kComPort = 44;
}  // namespace telnet

// A command taken out of the stream: an option request (WILL, WONT, DO,
// DONT with its option), a subnegotiation (SB with its option and the
// payload, IAC IAC already undone), or any other two-byte command (verb only).
struct TelnetCommand {
    std::uint8_t verb = 0;
    std::uint8_t option = 0;
    std::vector<std::uint8_t> payload;

    bool operator==(const TelnetCommand&) const = default;
};

// The bytes to put on the wire for data: every 0xFF doubled.
std::vector<std::uint8_t> telnetEscape(std::span<const std::uint8_t> data);

// Splits what arrives from a Telnet peer into the data bytes and the commands.
// A command may be cut anywhere between two reads; the decoder keeps its
// place. A subnegotiation that never ends is cut off after kMaxPayload bytes
// rather than eating the line.
class TelnetDecoder {
public:
    static constexpr std::size_t kMaxPayload = 256;

    void feed(std::span<const std::uint8_t> in, std::vector<std::uint8_t>& data,
              std::vector<TelnetCommand>& commands);
    void reset() { *this = TelnetDecoder(); }

private:
    enum class State { Data, Command, Option, SubOption, Sub, SubCommand };

    State m_state = State::Data;
    TelnetCommand m_command;
    bool m_overflow = false;
};

}  // namespace ampdesk

#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "telnet_stream.h"

namespace ampdesk {

// The client side of a Telnet connection with the COM port option (RFC 2217)
// to a device server: binary data both ways, the line set to 9600 baud 8N1
// once the server takes the option, and the port's controls (purge, DTR) as
// the option's commands. Pure bytes in, bytes out: the caller owns the socket.
class ComPortNegotiation {
public:
    // What this program asks for at the start: binary both ways, no go-ahead,
    // and the COM port option.
    std::vector<std::uint8_t> start();

    // Takes what the server sent: the line's bytes are appended to data, what
    // must go back to the server (answers, the line settings) to reply.
    void receive(std::span<const std::uint8_t> in, std::vector<std::uint8_t>& data,
                 std::vector<std::uint8_t>& reply);

    // Line data as it must go to the server.
    static std::vector<std::uint8_t> encode(std::span<const std::uint8_t> data) {
        return telnetEscape(data);
    }
    // The port's controls; empty while the server has not taken the option.
    std::vector<std::uint8_t> purgeInput() const;
    std::vector<std::uint8_t> setDtr(bool on) const;

    bool comPortAccepted() const { return m_ours[telnet::kComPort]; }
    // The server answered our offer of the COM port option with a refusal.
    bool comPortRefused() const { return m_comPortRefused; }

    // Where the server stands on the line this program needs: binary mode
    // both ways and each of the line settings (9600 baud, 8 data bits, no
    // parity, one stop bit, no flow control) confirmed by its answer with
    // the value asked. Refused once it says no to any of them or answers
    // a setting with another value; Pending while answers are missing.
    enum class LineState { Pending, Set, Refused };
    LineState lineState() const { return trouble().first; }
    // What was refused, or (while Pending) the first thing not confirmed,
    // in words: "refused 9600 baud (it answered 19200)", "refused binary
    // mode", "did not confirm 8 data bits"; empty once the line is set.
    std::string lineTrouble() const { return trouble().second; }

    // The RFC 2217 commands (client to server; the server answers with +100).
    static constexpr std::uint8_t kSetBaudRate = 1;
    static constexpr std::uint8_t kSetDataSize = 2;
    static constexpr std::uint8_t kSetParity = 3;
    static constexpr std::uint8_t kSetStopSize = 4;
    static constexpr std::uint8_t kSetControl = 5;
    static constexpr std::uint8_t kPurgeData = 12;

    // The line of the amplifiers.
    static constexpr std::uint32_t kBaudRate = 9600;
    static constexpr std::uint8_t kDataBits = 8;
    static constexpr std::uint8_t kParityNone = 1;
    static constexpr std::uint8_t kOneStopBit = 1;
    static constexpr std::uint8_t kNoFlowControl = 1;
    static constexpr std::uint8_t kDtrOn = 8;
    static constexpr std::uint8_t kDtrOff = 9;
    static constexpr std::uint8_t kPurgeReceived = 1;  // the server's buffer of the line's bytes

    // One subnegotiation of the COM port option, payload escaped.
    static std::vector<std::uint8_t> comPortCommand(std::uint8_t command,
                                                    std::span<const std::uint8_t> value);

private:
    static constexpr std::size_t kSettings = 5;  // kSetBaudRate .. kSetControl

    void answer(const TelnetCommand& command, std::vector<std::uint8_t>& reply);
    void takeComPortAnswer(const std::vector<std::uint8_t>& payload);
    static std::vector<std::uint8_t> settingValue(std::uint8_t command);
    std::vector<std::uint8_t> lineSettings();
    std::pair<LineState, std::string> trouble() const;

    TelnetDecoder m_decoder;
    // Per option: enabled on our side (we WILL) and on theirs (they WILL),
    // and requests of ours not yet answered. Only a change of state is
    // answered, so two sides can never echo each other forever.
    std::array<bool, 256> m_ours{};
    std::array<bool, 256> m_theirs{};
    std::array<bool, 256> m_oursAsked{};
    std::array<bool, 256> m_theirsAsked{};
    std::array<bool, 256> m_refusedOurs{};
    std::array<bool, 256> m_refusedTheirs{};
    bool m_comPortRefused = false;
    bool m_binaryRefused = false;
    // The line settings sent, and the server's first answer to each.
    bool m_settingsSent = false;
    std::array<std::optional<std::vector<std::uint8_t>>, kSettings> m_settingAnswers{};
};

}  // namespace ampdesk

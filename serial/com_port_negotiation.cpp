#include "com_port_negotiation.h"

namespace ampdesk {

using namespace telnet;

namespace {

bool weOffer(std::uint8_t option) {
    return option == kBinary || option == kSuppressGoAhead || option == kComPort;
}

// The server's echo is harmless: the line's bytes come from the amplifiers.
bool weAccept(std::uint8_t option) {
    return option == kBinary || option == kSuppressGoAhead || option == kEcho || option == kComPort;
}

void put(std::vector<std::uint8_t>& out, std::uint8_t verb, std::uint8_t option) {
    out.insert(out.end(), {IAC, verb, option});
}

}  // namespace

std::vector<std::uint8_t> ComPortNegotiation::comPortCommand(std::uint8_t command,
                                                             std::span<const std::uint8_t> value) {
    std::vector<std::uint8_t> out{IAC, SB, kComPort, command};
    const auto escaped = telnetEscape(value);
    out.insert(out.end(), escaped.begin(), escaped.end());
    out.insert(out.end(), {IAC, SE});
    return out;
}

std::vector<std::uint8_t> ComPortNegotiation::start() {
    std::vector<std::uint8_t> out;
    for (std::uint8_t option : {kBinary, kSuppressGoAhead, kComPort}) {
        put(out, WILL, option);
        m_oursAsked[option] = true;
    }
    for (std::uint8_t option : {kBinary, kSuppressGoAhead}) {
        put(out, DO, option);
        m_theirsAsked[option] = true;
    }
    return out;
}

std::vector<std::uint8_t> ComPortNegotiation::lineSettings() const {
    std::vector<std::uint8_t> out;
    auto add = [&out](std::uint8_t command, std::initializer_list<std::uint8_t> value) {
        const auto bytes = comPortCommand(command, std::span(value.begin(), value.size()));
        out.insert(out.end(), bytes.begin(), bytes.end());
    };
    add(kSetBaudRate,
        {static_cast<std::uint8_t>(kBaudRate >> 24), static_cast<std::uint8_t>(kBaudRate >> 16),
         static_cast<std::uint8_t>(kBaudRate >> 8), static_cast<std::uint8_t>(kBaudRate)});
    add(kSetDataSize, {kDataBits});
    add(kSetParity, {kParityNone});
    add(kSetStopSize, {kOneStopBit});
    add(kSetControl, {kNoFlowControl});
    return out;
}

void ComPortNegotiation::receive(std::span<const std::uint8_t> in, std::vector<std::uint8_t>& data,
                                 std::vector<std::uint8_t>& reply) {
    std::vector<TelnetCommand> commands;
    m_decoder.feed(in, data, commands);
    for (const auto& command : commands) answer(command, reply);
}

void ComPortNegotiation::answer(const TelnetCommand& command, std::vector<std::uint8_t>& reply) {
    const std::uint8_t option = command.option;
    switch (command.verb) {
        case DO:
            if (weOffer(option)) {
                if (m_ours[option]) break;
                m_ours[option] = true;
                if (!m_oursAsked[option]) put(reply, WILL, option);
                m_oursAsked[option] = false;
                if (option == kComPort) {
                    m_comPortRefused = false;
                    const auto settings = lineSettings();
                    reply.insert(reply.end(), settings.begin(), settings.end());
                }
            } else if (!m_refusedOurs[option]) {
                m_refusedOurs[option] = true;
                put(reply, WONT, option);
            }
            break;
        case DONT:
            if (m_ours[option]) {
                m_ours[option] = false;
                put(reply, WONT, option);
            }
            if (m_oursAsked[option]) {
                m_oursAsked[option] = false;
                if (option == kComPort) m_comPortRefused = true;
            }
            break;
        case WILL:
            if (weAccept(option)) {
                if (m_theirs[option]) break;
                m_theirs[option] = true;
                if (!m_theirsAsked[option]) put(reply, DO, option);
                m_theirsAsked[option] = false;
            } else if (!m_refusedTheirs[option]) {
                m_refusedTheirs[option] = true;
                put(reply, DONT, option);
            }
            break;
        case WONT:
            if (m_theirs[option]) {
                m_theirs[option] = false;
                put(reply, DONT, option);
            }
            m_theirsAsked[option] = false;
            break;
        default:
            // The server's answers to the line settings, notifications and
            // anything else carry nothing the program waits for.
            break;
    }
}

std::vector<std::uint8_t> ComPortNegotiation::purgeInput() const {
    if (!comPortAccepted()) return {};
    const std::uint8_t value[] = {kPurgeReceived};
    return comPortCommand(kPurgeData, value);
}

std::vector<std::uint8_t> ComPortNegotiation::setDtr(bool on) const {
    if (!comPortAccepted()) return {};
    const std::uint8_t value[] = {on ? kDtrOn : kDtrOff};
    return comPortCommand(kSetControl, value);
}

}  // namespace ampdesk

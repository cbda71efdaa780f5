/*
 * Runs the client's half of a Telnet option negotiation as a state machine over byte vectors.
 * start() writes the opening offers and requests; receive() lets the decoder split the input into
 * line bytes and commands, and answer() turns each command into flag changes and replies. A DO for
 * the COM port option sends the line settings, and takeComPortAnswer() keeps what comes back.
 * trouble() works out the verdict from those flags and answers on each call. Call start() before
 * receive(): the asked flags it sets tell an answer to us from a request by the server.
 */
#include "com_port_negotiation.h"

namespace ampdesk {

using namespace telnet;

namespace {

// Must cover each option start() sends WILL for; otherwise the server's DO would be answered with
// WONT.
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

// Only the value is escaped: a 255 in it would otherwise read as IAC and could end the
// subnegotiation early. The framing bytes must stay bare.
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

// Used both to send a setting and to check its answer in trouble(), so the two cannot drift apart.
// The baud rate goes high byte first: 9600 becomes 0, 0, 37, 128.
std::vector<std::uint8_t> ComPortNegotiation::settingValue(std::uint8_t command) {
    switch (command) {
        case kSetBaudRate:
            return {static_cast<std::uint8_t>(kBaudRate >> 24),
                    static_cast<std::uint8_t>(kBaudRate >> 16),
                    static_cast<std::uint8_t>(kBaudRate >> 8),
                    static_cast<std::uint8_t>(kBaudRate)};
        case kSetDataSize:
            return {kDataBits};
        case kSetParity:
            return {kParityNone};
        case kSetStopSize:
            return {kOneStopBit};
        case kSetControl:
            return {kNoFlowControl};
    }
    return {};
}

std::vector<std::uint8_t> ComPortNegotiation::lineSettings() {
    std::vector<std::uint8_t> out;
    // Relies on the setting codes being consecutive, 1 to 5; m_settingAnswers is indexed by the
    // same order.
    for (std::uint8_t command = kSetBaudRate; command <= kSetControl; ++command) {
        const auto bytes = comPortCommand(command, settingValue(command));
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    m_settingsSent = true;
    // The option can be turned off and on again, which sends the settings anew; answers from the
    // earlier round must not confirm this one.
    m_settingAnswers = {};
    return out;
}

// The server's answer to one of our commands is the command's code + 100
// with the value now in force. Only the first answer to each setting is
// the one to the line settings: later ones answer the port's controls.
void ComPortNegotiation::takeComPortAnswer(const std::vector<std::uint8_t>& payload) {
    // Lets through codes 101 to 105 only, which keeps the index below within 0 to 4. The answer to
    // a purge, 112, is dropped here.
    if (!m_settingsSent || payload.empty() || payload[0] < 100 + kSetBaudRate ||
        payload[0] > 100 + kSetControl)
        return;
    auto& answer = m_settingAnswers[static_cast<std::size_t>(payload[0] - 100 - kSetBaudRate)];
    // setDtr() shares kSetControl with flow control, so its answer is also a 105. Stored over the
    // first one, a value of 8 would differ from the 1 asked for and turn a set line into a refused
    // one. A code without a value is stored as an empty answer, which counts as a refusal.
    if (!answer) answer.emplace(payload.begin() + 1, payload.end());
}

// Refusals come before gaps: a definite no is reported even while other answers are still missing.
std::pair<ComPortNegotiation::LineState, std::string> ComPortNegotiation::trouble() const {
    static const char* const kWords[kSettings] = {"9600 baud", "8 data bits", "no parity",
                                                  "one stop bit", "no flow control"};
    if (m_comPortRefused) return {LineState::Refused, "refused the COM port option"};
    if (m_binaryRefused) return {LineState::Refused, "refused binary mode"};
    std::string missing;
    for (std::size_t i = 0; i < kSettings; ++i) {
        const auto& answer = m_settingAnswers[i];
        const auto command = static_cast<std::uint8_t>(kSetBaudRate + i);
        if (!answer) {
            // Remembers the first gap but keeps scanning, since a later setting may have been
            // answered with a wrong value, and that outranks it.
            if (missing.empty()) missing = std::string("did not confirm ") + kWords[i];
            continue;
        }
        if (*answer == settingValue(command)) continue;
        std::string value;
        if (command == kSetBaudRate && answer->size() == 4) {
            std::uint32_t baud = 0;
            // Undoes the byte order of settingValue(): 0, 0, 75, 0 reads as 19200.
            for (const auto b : *answer) baud = (baud << 8) | b;
            value = std::to_string(baud);
        } else {
            for (const auto b : *answer) value += (value.empty() ? "" : " ") + std::to_string(b);
        }
        return {LineState::Refused, std::string("refused ") + kWords[i] + " (it answered " +
                                        (value.empty() ? "nothing" : value) + ")"};
    }
    // Checked before the missing settings, because none are sent until the option is taken and
    // naming one would mislead.
    if (!comPortAccepted()) return {LineState::Pending, "did not take the COM port option"};
    if (!m_ours[kBinary] || !m_theirs[kBinary])
        return {LineState::Pending, "did not confirm binary mode"};
    if (!missing.empty()) return {LineState::Pending, missing};
    return {LineState::Set, {}};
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
                // A repeated DO changes nothing and gets no reply, which is what stops an endless
                // exchange.
                if (m_ours[option]) break;
                m_ours[option] = true;
                // If our WILL is still open, this DO is its answer and needs none back. Otherwise
                // the server asked first and WILL is our consent.
                if (!m_oursAsked[option]) put(reply, WILL, option);
                m_oursAsked[option] = false;
                if (option == kComPort) {
                    m_comPortRefused = false;
                    const auto settings = lineSettings();
                    reply.insert(reply.end(), settings.begin(), settings.end());
                }
            } else if (!m_refusedOurs[option]) {
                // Refused once per option; a server that keeps asking gets no further WONT.
                m_refusedOurs[option] = true;
                put(reply, WONT, option);
            }
            break;
        case DONT:
            if (m_ours[option]) {
                m_ours[option] = false;
                put(reply, WONT, option);
            }
            // Counts as a refusal only while our offer is open. Taking back an option already
            // enabled is just acknowledged above.
            if (m_oursAsked[option]) {
                m_oursAsked[option] = false;
                if (option == kComPort) m_comPortRefused = true;
                if (option == kBinary) m_binaryRefused = true;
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
            // Only binary mode is essential here; a server that declines to suppress go-ahead does
            // not spoil the line.
            if (m_theirsAsked[option] && option == kBinary) m_binaryRefused = true;
            m_theirsAsked[option] = false;
            break;
        case SB:
            if (option == kComPort) takeComPortAnswer(command.payload);
            break;
        default:
            // Notifications and anything else carry nothing the program
            // waits for.
            break;
    }
}

std::vector<std::uint8_t> ComPortNegotiation::purgeInput() const {
    if (!comPortAccepted()) return {};
    const std::uint8_t value[] = {kPurgeReceived};
    return comPortCommand(kPurgeData, value);
}

// DTR travels as a value of kSetControl, 8 for on and 9 for off, and is not remembered: a call
// made before the option is taken yields nothing to send later.
std::vector<std::uint8_t> ComPortNegotiation::setDtr(bool on) const {
    if (!comPortAccepted()) return {};
    const std::uint8_t value[] = {on ? kDtrOn : kDtrOff};
    return comPortCommand(kSetControl, value);
}

}  // namespace ampdesk

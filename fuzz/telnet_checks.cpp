/*
 * Feeds the same server bytes to two negotiations, one read by read and one byte by byte, and
 * requires the same data, replies and option state from both. A separate decoder finds the request
 * that a byte completes, so that answered can judge the reply to that request alone. parseReply
 * takes replies apart strictly and rejects what is no whole command. The negotiations and the last
 * request about each option carry over between reads, so reads have to come in stream order, and
 * checkControls judges the state reached by then.
 */
#include "telnet_checks.h"

#include <algorithm>
#include <cstddef>

#include "fuzz_check.h"

namespace ampdesk::fuzz {

using namespace telnet;
using Bytes = std::vector<std::uint8_t>;

namespace {

bool isOptionVerb(std::uint8_t verb) {
    return verb == WILL || verb == WONT || verb == DO || verb == DONT;
}

// The client's commands of the COM port option; the server's are 100 up.
bool isComPortCommand(const TelnetCommand& c) {
    // The first payload byte is the command's code: 5 passes, while 105, the server's answer to
    // it, does not.
    return c.verb == SB && c.option == kComPort && !c.payload.empty() && c.payload[0] < 100;
}

// Every byte of data was a byte of in, in the same order.
bool isTakenFrom(std::span<const std::uint8_t> data, std::span<const std::uint8_t> in) {
    // Taking the earliest match is enough, as it leaves the most bytes for the rest. For data 1 2
    // in 1 3 2, matched goes 1, 1, 2.
    std::size_t matched = 0;
    for (std::uint8_t b : in)
        if (matched < data.size() && data[matched] == b) ++matched;
    return matched == data.size();
}

// What we would send for data, decoded again as the server does.
void checkRoundTrip(std::span<const std::uint8_t> data, const char* what) {
    const Bytes wire = telnetEscape(data);
    // 41 FF becomes 41 FF FF: two bytes and one IAC make three.
    const auto iacs = static_cast<std::size_t>(std::count(data.begin(), data.end(), IAC));
    require(wire.size() == data.size() + iacs, "escaping did more than double each IAC");
    // A new decoder, so that a command left open in the stream cannot affect this result.
    TelnetDecoder decoder;
    Bytes out;
    std::vector<TelnetCommand> commands;
    decoder.feed(wire, out, commands);
    require(commands.empty() && std::ranges::equal(out, data), what);
}

}  // namespace

std::vector<TelnetCommand> parseReply(std::span<const std::uint8_t> reply) {
    // Checks the index before reading, so a reply cut short is reported with what it lacks.
    auto at = [reply](std::size_t k, const char* what) {
        require(k < reply.size(), what);
        return reply[k];
    };
    std::vector<TelnetCommand> commands;
    std::size_t i = 0;
    while (i < reply.size()) {
        require(reply[i] == IAC, "reply: a byte outside any command");
        const std::uint8_t verb = at(i + 1, "reply: IAC at the end");
        if (isOptionVerb(verb)) {
            commands.push_back({verb, at(i + 2, "reply: an option request without option"), {}});
            i += 3;
            continue;
        }
        require(verb == SB, "reply: IAC followed by neither an option request nor SB");
        TelnetCommand sub{SB, at(i + 2, "reply: SB without option"), {}};
        std::size_t k = i + 3;
        while (true) {
            const std::uint8_t b = at(k, "reply: a subnegotiation not closed by IAC SE");
            if (b != IAC) {
                sub.payload.push_back(b);
                ++k;
                continue;
            }
            const std::uint8_t next = at(k + 1, "reply: a subnegotiation not closed by IAC SE");
            // Passes both bytes of the pair, so after IAC SE k is the start of the next command,
            // and after a doubled IAC one byte FF goes into the payload.
            k += 2;
            if (next == SE) break;
            require(next == IAC, "reply: IAC inside a subnegotiation neither doubled nor SE");
            sub.payload.push_back(IAC);
        }
        commands.push_back(std::move(sub));
        i = k;
    }
    return commands;
}

CheckedNegotiation::CheckedNegotiation() {
    // Both negotiations have to be opened before the first read. parseReply also makes sure that
    // the opening consists of whole commands.
    const Bytes opening = m_whole.start();
    require(opening == m_byByte.start(), "two negotiations opened differently");
    for (const auto& c : parseReply(opening))
        require(c.verb == WILL || c.verb == DO, "the opening does more than ask");
}

std::vector<std::uint8_t> CheckedNegotiation::receive(std::span<const std::uint8_t> in) {
    Bytes data;
    Bytes reply;
    m_whole.receive(in, data, reply);
    require(data.size() <= in.size(), "more data bytes than the read held");
    require(isTakenFrom(data, in), "data bytes the read did not hold");
    parseReply(reply);

    Bytes dataByByte;
    dataByByte.reserve(data.size());
    Bytes replyByByte;
    replyByByte.reserve(reply.size());
    // Kept across the bytes: allocating them anew for each was most of the
    // target's time.
    Bytes byteData;
    Bytes byteReply;
    Bytes bareData;
    std::vector<TelnetCommand> requests;
    for (const std::uint8_t& b : in) {
        const std::span<const std::uint8_t> one(&b, 1);
        byteData.clear();
        byteReply.clear();
        bareData.clear();
        requests.clear();
        m_byByte.receive(one, byteData, byteReply);
        // Fed the same byte as the negotiation, this decoder shows which request the byte
        // completed and which data byte it yielded.
        m_requests.feed(one, bareData, requests);
        require(byteData == bareData, "the negotiation's data is not the decoder's");
        require(requests.size() <= 1, "one byte ended two commands");
        if (requests.empty())
            require(byteReply.empty(), "a reply with no request to answer");
        else
            answered(requests.front(), byteReply, m_byByte.comPortAccepted());
        dataByByte.insert(dataByByte.end(), byteData.begin(), byteData.end());
        replyByByte.insert(replyByByte.end(), byteReply.begin(), byteReply.end());
    }
    require(dataByByte == data && replyByByte == reply,
            "what comes out depends on where the reads cut the stream");
    require(m_whole.comPortAccepted() == m_byByte.comPortAccepted() &&
                m_whole.comPortRefused() == m_byByte.comPortRefused(),
            "the option's state depends on where the reads cut the stream");
    require(!(m_whole.comPortAccepted() && m_whole.comPortRefused()),
            "the COM port option both taken and refused");

    checkRoundTrip(data, "the data escaped and decoded is not the data");
    checkRoundTrip(in, "the read escaped and decoded is not the read");
    return data;
}

void CheckedNegotiation::answered(const TelnetCommand& request, const Bytes& reply,
                                  bool comPortAccepted) {
    const std::uint8_t verb = request.verb;
    const std::uint8_t option = request.option;
    // Counts the answers about the option alone: DO COM-PORT may bring one WILL and several line
    // settings behind it.
    int optionReplies = 0;
    for (const auto& c : parseReply(reply)) {
        if (c.verb == SB) {
            require(verb == DO && option == kComPort, "line settings sent but not on DO COM-PORT");
            require(isComPortCommand(c), "a subnegotiation that is no COM port command of ours");
            require(comPortAccepted, "a COM port command while the option is off");
            continue;
        }
        ++optionReplies;
        require(c.option == option, "a request answered about another option");
        switch (verb) {
            case DO:
                require(c.verb == WILL || c.verb == WONT, "DO answered other than WILL or WONT");
                break;
            case DONT:
                require(c.verb == WONT, "DONT answered other than WONT");
                break;
            case WILL:
                require(c.verb == DO || c.verb == DONT, "WILL answered other than DO or DONT");
                break;
            case WONT:
                require(c.verb == DONT, "WONT answered other than DONT");
                break;
            default:
                // Reached for commands such as NOP or a subnegotiation. As the SB branch demands a
                // DO, any reply to them fails.
                require(false, "a command answered that asks for nothing");
        }
    }
    require(optionReplies <= 1, "one request answered more than once");
    if (!isOptionVerb(verb)) return;
    // The same request again changes nothing: answering it would let two
    // peers echo each other forever.
    auto& last = (verb == DO || verb == DONT) ? m_lastAboutOurs[option] : m_lastAboutTheirs[option];
    if (last == verb) require(reply.empty(), "the same request answered twice in a row");
    last = verb;
}

void CheckedNegotiation::checkControls() const {
    // The controls are taken from the negotiation that got whole reads; receive has already
    // required the other to agree on the option's state.
    const Bytes controls[] = {m_whole.purgeInput(), m_whole.setDtr(true), m_whole.setDtr(false)};
    for (const auto& bytes : controls) {
        if (!m_whole.comPortAccepted()) {
            require(bytes.empty(), "a port control while the COM port option is off");
            continue;
        }
        const auto commands = parseReply(bytes);
        require(commands.size() == 1 && isComPortCommand(commands.front()),
                "a port control that is not one COM port command");
    }
}

}  // namespace ampdesk::fuzz

/*
 * Checks the telnet layer on literal byte sequences, with no socket involved: first escaping and
 * decoding, then the negotiation of the COM port option. TelnetDecoder splits wire bytes into data
 * and commands and keeps its state between calls, so input may be cut anywhere. ComPortNegotiation
 * is opened with start(); receive() then takes the server's bytes, appends plain data to one
 * buffer and puts what must be sent back into another. The expected replies depend on everything
 * said before, so the order of the steps matters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "com_port_negotiation.h"
#include "telnet_stream.h"

namespace ampdesk {
namespace {

using namespace telnet;
using Bytes = std::vector<std::uint8_t>;

Bytes allByteValues() {
    Bytes bytes;
    // The counter is an int because a uint8_t wraps from 255 to 0 and would never end the loop.
    for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<std::uint8_t>(b));
    return bytes;
}

TEST(TelnetStream, EveryByteValueSurvivesTheRoundTrip) {
    const Bytes data = allByteValues();
    const Bytes wire = telnetEscape(data);
    ASSERT_EQ(wire.size(), 257u);  // only 0xFF is doubled
    // 0xFF is the last of the 256 values, so its doubled form is the end of the wire data.
    EXPECT_EQ(Bytes(wire.end() - 2, wire.end()), (Bytes{0xFF, 0xFF}));

    TelnetDecoder decoder;
    Bytes out;
    std::vector<TelnetCommand> commands;
    decoder.feed(wire, out, commands);
    EXPECT_EQ(out, data);
    EXPECT_TRUE(commands.empty());
}

// Data with a doubled IAC in it and every kind of command, cut at every
// place, and fed a byte at a time: always the same data and commands.
TEST(TelnetStream, CommandsAndDoubledIacSplitAnywhere) {
    // The IAC IAC inside the subnegotiation stands for one 0xFF of its payload, as the pairs
    // outside it stand for one 0xFF of data. The expected payload therefore has five bytes, not
    // six.
    const Bytes wire = {'A',  IAC,  IAC, 'B', IAC,  WILL, kEcho, 'C', IAC, SB,  kComPort, 101,
                        0x00, 0x00, IAC, IAC, 0x80, IAC,  SE,    IAC, NOP, 'D', IAC,      IAC};
    const Bytes data = {'A', 0xFF, 'B', 'C', 'D', 0xFF};
    const std::vector<TelnetCommand> commands = {
        {WILL, kEcho, {}}, {SB, kComPort, {101, 0x00, 0x00, 0xFF, 0x80}}, {NOP, 0, {}}};

    // Both ends are included, so one of the two feeds may be empty. A cut at 2 separates the first
    // IAC pair: the decoder must hold the lone IAC back until the next feed shows whether data or
    // a command follows.
    for (std::size_t cut = 0; cut <= wire.size(); ++cut) {
        TelnetDecoder decoder;
        Bytes out;
        std::vector<TelnetCommand> got;
        decoder.feed(std::span(wire).first(cut), out, got);
        decoder.feed(std::span(wire).subspan(cut), out, got);
        EXPECT_EQ(out, data) << "cut at " << cut;
        EXPECT_EQ(got, commands) << "cut at " << cut;
    }
    TelnetDecoder decoder;
    Bytes out;
    std::vector<TelnetCommand> got;
    for (std::uint8_t b : wire) decoder.feed(std::span(&b, 1), out, got);
    EXPECT_EQ(out, data);
    EXPECT_EQ(got, commands);
}

TEST(TelnetStream, BrokenSubnegotiationsDoNotEatTheLine) {
    struct Case {
        const char* what;
        Bytes wire;
        Bytes data;
        std::vector<TelnetCommand> commands;
    };
    Bytes endless = {IAC, SB, kComPort};
    // Ten bytes over the limit. The subnegotiation is dropped without a command and none of its
    // bytes turn into data, yet its IAC SE is still recognised, so the 'x' after it is data again.
    endless.insert(endless.end(), TelnetDecoder::kMaxPayload + 10, 0x41);
    endless.insert(endless.end(), {IAC, SE, 'x'});
    // A command inside an unfinished subnegotiation discards that one and is reported itself,
    // while IAC IAC there is payload and ends nothing. An unknown command such as 200 is taken to
    // be two bytes long, with option 0, so the 'b' after it stays data.
    const std::vector<Case> cases = {
        {"SE forgotten before the next command",
         {IAC, SB, 24, 1, IAC, WILL, kEcho, 'x'},
         {'x'},
         {{WILL, kEcho, {}}}},
        {"IAC IAC right after an unfinished SB",
         {IAC, SB, 24, 1, IAC, IAC, IAC, SE, 'y'},
         {'y'},
         {{SB, 24, {1, 0xFF}}}},
        {"a subnegotiation longer than any real one", endless, {'x'}, {}},
        {"an unknown command", {'a', IAC, 200, 'b'}, {'a', 'b'}, {{200, 0, {}}}},
    };
    for (const auto& c : cases) {
        TelnetDecoder decoder;
        Bytes out;
        std::vector<TelnetCommand> got;
        decoder.feed(c.wire, out, got);
        EXPECT_EQ(out, c.data) << c.what;
        EXPECT_EQ(got, c.commands) << c.what;
    }
}

Bytes cmd(std::uint8_t verb, std::uint8_t option) {
    return {IAC, verb, option};
}
Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The rate is a four-byte number, highest byte first: 0x2580 is 37 * 256 + 128 = 9600. The byte
// after option 44 is the command, 1 to 5 in these five frames.
const Bytes kSetBaud9600 = {IAC, SB, 44, 1, 0x00, 0x00, 0x25, 0x80, IAC, SE};
const Bytes kSetDataSize8 = {IAC, SB, 44, 2, 8, IAC, SE};
const Bytes kSetNoParity = {IAC, SB, 44, 3, 1, IAC, SE};
const Bytes kSetOneStopBit = {IAC, SB, 44, 4, 1, IAC, SE};
const Bytes kSetNoFlowControl = {IAC, SB, 44, 5, 1, IAC, SE};

TEST(ComPortNegotiation, OffersBinaryNoGoAheadAndTheComPortOption) {
    ComPortNegotiation n;
    // Options 0 and 3 are negotiated for both directions, hence WILL and DO; the COM port option
    // is only offered, with WILL.
    EXPECT_EQ(n.start(), cat({cmd(WILL, 0), cmd(WILL, 3), cmd(WILL, 44), cmd(DO, 0), cmd(DO, 3)}));
    EXPECT_FALSE(n.comPortAccepted());
    // Until the server has taken the option its commands must not be sent, so both calls yield no
    // bytes.
    EXPECT_TRUE(n.purgeInput().empty());
    EXPECT_TRUE(n.setDtr(true).empty());
}

// What the server says after our opening, one step after another, and what
// goes back: answers to a change only, settings once the option is taken.
TEST(ComPortNegotiation, AnswersTheServer) {
    struct Step {
        Bytes fromServer;
        Bytes reply;
    };
    const Bytes settings =
        cat({kSetBaud9600, kSetDataSize8, kSetNoParity, kSetOneStopBit, kSetNoFlowControl});
    // All rows go through one negotiation, so each reply depends on the rows above it. That is why
    // a repeated request gets an empty reply: answering what changes nothing could make two ends
    // answer each other endlessly.
    const std::vector<Step> steps = {
        {cmd(DO, kBinary), {}},                               // the answer to our WILL
        {cmd(WILL, kBinary), {}},                             // the answer to our DO
        {cmd(DO, kComPort), settings},                        // taken: the line settings follow
        {cmd(DO, kComPort), {}},                              // said again: no change, no answer
        {cmd(WILL, kEcho), cmd(DO, kEcho)},                   // offered by the server: accepted
        {cmd(WILL, kEcho), {}},                               //
        {cmd(DO, 24), cmd(WONT, 24)},                         // terminal type: refused
        {cmd(DO, 24), {}},                                    // and only once
        {cmd(WILL, 31), cmd(DONT, 31)},                       // window size: refused
        {cmd(WONT, kSuppressGoAhead), {}},                    // our DO refused: nothing to say
        {cmd(DONT, kBinary), cmd(WONT, kBinary)},             // switched off: acknowledged
        {cmd(DONT, kBinary), {}},                             //
        {cmd(WONT, kEcho), cmd(DONT, kEcho)},                 //
        {cmd(DO, kSuppressGoAhead), {}},                      // late answer to our WILL
        {{IAC, SB, 44, 101, 0, 0, 0x25, 0x80, IAC, SE}, {}},  // the server's baud answer
        {{'h', 'i', IAC, IAC}, {}},                           // data
    };
    ComPortNegotiation n;
    n.start();
    // Not cleared between steps, so the check after the loop also shows that no command or
    // subnegotiation leaked into the data. Only the last row carries any, and its IAC IAC arrives
    // as one 0xFF.
    Bytes data;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        Bytes reply;
        n.receive(steps[i].fromServer, data, reply);
        EXPECT_EQ(reply, steps[i].reply) << "step " << i;
    }
    EXPECT_EQ(data, (Bytes{'h', 'i', 0xFF}));
    EXPECT_TRUE(n.comPortAccepted());
    EXPECT_FALSE(n.comPortRefused());
}

TEST(ComPortNegotiation, ARefusedComPortOptionIsReported) {
    for (std::uint8_t refusal : {DONT, WONT}) {
        ComPortNegotiation n;
        n.start();
        Bytes data, reply;
        n.receive(cmd(refusal, kComPort), data, reply);
        EXPECT_TRUE(reply.empty());
        // DONT answers our WILL and is the refusal. WONT speaks of the server's own side, which
        // start() never asked for, so it counts neither as refused nor as accepted.
        EXPECT_EQ(n.comPortRefused(), refusal == DONT);
        EXPECT_FALSE(n.comPortAccepted());
    }
}

// The server's answers to binary mode and the line settings: the line is set
// only once each has been taken or confirmed with the value asked; a refusal
// or another value says which, and so does the first answer still missing.
TEST(ComPortNegotiation, TheLineIsSetOnlyWhenEveryAnswerSaysSo) {
    using State = ComPortNegotiation::LineState;
    auto answer = [](std::uint8_t command, const Bytes& value) {
        // A server confirms a setting under the command number plus 100: the answer to command 1
        // comes as 101.
        return ComPortNegotiation::comPortCommand(static_cast<std::uint8_t>(command + 100), value);
    };
    // Binary mode is agreed separately for each direction: DO answers our WILL, and WILL answers
    // our DO. Both are needed before the line counts as set.
    const Bytes binary = cat({cmd(DO, kBinary), cmd(WILL, kBinary)});
    const Bytes confirmed = cat({answer(1, {0x00, 0x00, 0x25, 0x80}), answer(2, {8}),
                                 answer(3, {1}), answer(4, {1}), answer(5, {1})});
    struct Case {
        const char* name;
        Bytes fromServer;
        State state;
        std::string trouble;
    };
    // A refusal outweighs answers still missing: parity 3 gives Refused although nothing else was
    // confirmed. While pending, the trouble names the first gap in the order binary mode, baud
    // rate, data size. The rate 0x4B00 is 75 * 256 = 19200. DTR shares command 5 with flow
    // control, so a later answer of 9 must not undo the confirmed value 1.
    const std::vector<Case> cases = {
        {"all taken and confirmed", cat({binary, cmd(DO, kComPort), confirmed}), State::Set, ""},
        {"confirmed, then the DTR control answered",
         cat({binary, cmd(DO, kComPort), confirmed, answer(5, {9})}), State::Set, ""},
        {"nothing confirmed yet", cat({binary, cmd(DO, kComPort)}), State::Pending,
         "did not confirm 9600 baud"},
        {"the data size never confirmed (a size the port cannot take)",
         cat({binary, cmd(DO, kComPort), answer(1, {0x00, 0x00, 0x25, 0x80}), answer(3, {1}),
              answer(4, {1}), answer(5, {1})}),
         State::Pending, "did not confirm 8 data bits"},
        {"binary mode not answered", cat({cmd(DO, kComPort), confirmed}), State::Pending,
         "did not confirm binary mode"},
        {"another baud rate kept",
         cat({binary, cmd(DO, kComPort), answer(1, {0, 0, 0x4B, 0}), answer(2, {8}), answer(3, {1}),
              answer(4, {1}), answer(5, {1})}),
         State::Refused, "refused 9600 baud (it answered 19200)"},
        {"even parity kept", cat({binary, cmd(DO, kComPort), answer(3, {3})}), State::Refused,
         "refused no parity (it answered 3)"},
        {"binary mode refused to our WILL", cat({cmd(DONT, kBinary), cmd(DO, kComPort), confirmed}),
         State::Refused, "refused binary mode"},
        {"binary mode refused to our DO", cat({cmd(DO, kBinary), cmd(WONT, kBinary)}),
         State::Refused, "refused binary mode"},
        {"the option refused", cmd(DONT, kComPort), State::Refused, "refused the COM port option"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ComPortNegotiation n;
        n.start();
        Bytes data, reply;
        // Everything the server says arrives in one call, so receive() has to work through many
        // commands at a time.
        n.receive(c.fromServer, data, reply);
        EXPECT_EQ(n.lineState(), c.state);
        EXPECT_EQ(n.lineTrouble(), c.trouble);
        EXPECT_TRUE(data.empty());
    }
}

TEST(ComPortNegotiation, ControlFramesByteForByte) {
    ComPortNegotiation n;
    n.start();
    Bytes data, reply;
    // The option must be taken first, or the control calls below would return nothing.
    n.receive(cmd(DO, kComPort), data, reply);
    EXPECT_EQ(n.purgeInput(), (Bytes{IAC, SB, 44, 12, 1, IAC, SE}));
    EXPECT_EQ(n.setDtr(true), (Bytes{IAC, SB, 44, 5, 8, IAC, SE}));
    EXPECT_EQ(n.setDtr(false), (Bytes{IAC, SB, 44, 5, 9, IAC, SE}));
    const Bytes withIac = {0x01, 0xFF};
    // Only the 0xFF in the value is doubled; the IAC bytes that frame the command stay single, or
    // the server could not find its end.
    EXPECT_EQ(ComPortNegotiation::comPortCommand(1, withIac),
              (Bytes{IAC, SB, 44, 1, 0x01, 0xFF, 0xFF, IAC, SE}));
    const Bytes broadcast = {0xFF, 0x52, 0xFF};
    // Plain data follows the same rule without a frame: three bytes with two 0xFF among them
    // become five.
    EXPECT_EQ(ComPortNegotiation::encode(broadcast), (Bytes{0xFF, 0xFF, 0x52, 0xFF, 0xFF}));
}

}  // namespace
}  // namespace ampdesk

/*
 * Turns the program's arguments into a SimOptions, or into a reason why they were refused. Two
 * tables drive the work: one maps names to setters that check a value and store it, the other maps
 * names to plain switches. A loop splits each argument into name and value, looks the name up and
 * runs its setter, and stops at the first mistake. What must hold between options is checked after
 * the loop, once everything has been read.
 */
#include "sim_options.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <map>
#include <variant>

namespace ampdesk {

namespace {

// Accepts a number only if it fills the whole text: "12x" stops at the x and is refused, as are
// blanks, a leading plus sign and values too large for long long. A minus sign is read, so callers
// have to set a lower limit.
std::optional<long long> parseNumber(const std::string& text, int base = 10) {
    std::string_view v = text;
    // from_chars does not take a 0x prefix itself. With it removed, "0x2B" and "2B" both give 43,
    // and a bare "0x" leaves nothing and is refused by the next check.
    if (base == 16 && (v.starts_with("0x") || v.starts_with("0X"))) v.remove_prefix(2);
    if (v.empty()) return std::nullopt;
    long long value = 0;
    auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), value, base);
    if (ec != std::errc() || ptr != v.data() + v.size()) return std::nullopt;
    return value;
}

// Both limits are included. An unreadable number and one out of range give the same nullopt, so
// callers cannot tell them apart.
std::optional<long long> inRange(const std::string& text, long long lo, long long hi,
                                 int base = 10) {
    auto v = parseNumber(text, base);
    if (!v || *v < lo || *v > hi) return std::nullopt;
    return v;
}

// Keeps the order given, which becomes the order of the amplifiers on the line. One bad or
// repeated entry refuses the whole list.
std::optional<std::vector<int>> parseIds(const std::string& text) {
    std::vector<int> ids;
    std::size_t start = 0;
    // The comparison includes the end of the text so that a trailing comma is noticed: for "1,"
    // the second round starts at 2, equal to the size, finds an empty part and is refused. An
    // empty text is refused the same way, so a returned list has at least one ID.
    while (start <= text.size()) {
        const auto comma = text.find(',', start);
        const auto part =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        auto id = inRange(part, 1, 255);
        // Duplicates are compared as numbers, so "1,01" is refused like "1,1".
        if (!id || std::find(ids.begin(), ids.end(), *id) != ids.end()) return std::nullopt;
        ids.push_back(static_cast<int>(*id));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return ids;
}

}  // namespace

std::optional<SimOptions> SimOptions::parse(const std::vector<std::string>& args,
                                            std::string& error) {
    SimOptions o;
    using Setter = std::function<bool(const std::string&)>;
    // Makes a setter that writes into target, a member of o, and therefore must not outlive o. The
    // limits have to fit the target's type, because the cast would cut a larger number down
    // without any error. A refused value leaves the target as it was.
    auto number = [](auto& target, long long lo, long long hi, int base = 10) {
        return [&target, lo, hi, base](const std::string& v) {
            auto n = inRange(v, lo, hi, base);
            if (n) target = static_cast<std::remove_reference_t<decltype(target)>>(*n);
            return n.has_value();
        };
    };
    // Like number, but casts to the type inside the optional. An option that is not given stays
    // empty, which lets main tell it from a given 0 and keep the amplifier's own value.
    auto optionalNumber = [](auto& target, long long lo, long long hi, int base = 10) {
        return [&target, lo, hi, base](const std::string& v) {
            auto n = inRange(v, lo, hi, base);
            if (n)
                target =
                    static_cast<typename std::remove_reference_t<decltype(target)>::value_type>(*n);
            return n.has_value();
        };
    };
    // An empty value is stored but reported as bad, so "--link=" ends the parse instead of
    // counting as no link.
    auto text = [](std::string& target) {
        return [&target](const std::string& v) {
            target = v;
            return !v.empty();
        };
    };
    // Built anew on each call because the setters refer to this call's o. A setter returns false
    // for a value it refuses, and the loop below makes the message. The lower limit of 1 for
    // --chunk and --noise leaves 0 to mean that the option was not given.
    const std::map<std::string, Setter> withValue = {
        {"--link", text(o.link)},
        {"--listen",
         [&o](const std::string& v) {
             // A bare port number listens on the loopback address; 0 takes
             // any free port (the one chosen is printed).
             if (auto port = inRange(v, 0, 65535)) {
                 o.listen = NetworkAddress{NetworkScheme::RawTcp, "127.0.0.1",
                                           static_cast<std::uint16_t>(*port)};
                 return true;
             }
             // Whatever is not a port number from 0 to 65535 comes here, so "70000" is tried as an
             // address too. The result holds either an address or something else, and get_if gives
             // null for the latter.
             const auto parsed = parseNetworkAddress(v);
             const auto* address = std::get_if<NetworkAddress>(&parsed);
             // The address parser knows schemes besides raw TCP, but the line is served as raw
             // bytes, so those are refused here.
             if (!address || address->scheme != NetworkScheme::RawTcp) return false;
             o.listen = *address;
             return true;
         }},
        {"--ids",
         [&o](const std::string& v) {
             auto ids = parseIds(v);
             // Replaces the default list, so "--ids 2,3" makes two amplifiers and none with ID 1.
             if (ids) o.ids = *ids;
             return ids.has_value();
         }},
        {"--temperature", optionalNumber(o.temperatureReading, 0, 65535)},
        {"--attenuation", optionalNumber(o.attenuation, 0, 255)},
        {"--temperature-setting", optionalNumber(o.temperatureSetting, 0, 30)},
        {"--delay", number(o.delayMs, 0, 600000)},
        {"--block", text(o.blockFile)},
        {"--log", text(o.logFile)},
        {"--dump", text(o.dumpFile)},
        {"--silent-after", optionalNumber(o.faults.silentAfterMs, 0, 1LL << 40)},
        {"--drop-command", optionalNumber(o.faults.dropCommand, 0, 255, 16)},
        {"--forget-command", optionalNumber(o.faults.forgetCommand, 0, 255, 16)},
        {"--fault-command", optionalNumber(o.faults.faultCommand, 0, 255, 16)},
        {"--late", optionalNumber(o.faults.lateMs, 0, 600000)},
        {"--chunk", number(o.faults.chunkSize, 1, 412)},
        {"--chunk-gap", number(o.faults.chunkGapMs, 0, 600000)},
        {"--noise", number(o.faults.noiseBytes, 1, 1000)},
    };
    // Switches take no value. Both spellings of help set the same field.
    const std::map<std::string, bool*> flags = {
        {"--fast", &o.fast},   {"--quiet", &o.quiet},
        {"--force", &o.force}, {"--corrupt-check", &o.faults.corruptCheck},
        {"--help", &o.help},   {"-h", &o.help},
    };

    // Options may come in any order, and a repeated one overwrites the earlier value.
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // Splits at the first equals sign, so "--log=a=b" gives the name "--log" and the value
        // "a=b". The value is copied out before the name is cut short.
        if (const auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        // A switch written with a value, such as "--fast=1", does not match here. It is not in the
        // other table either, so it ends as an unknown option.
        if (auto f = flags.find(name); f != flags.end() && !value) {
            *f->second = true;
            continue;
        }
        auto w = withValue.find(name);
        if (w == withValue.end()) {
            error = "unknown option " + args[i];
            return std::nullopt;
        }
        if (!value) {
            if (i + 1 >= args.size()) {
                error = name + " needs a value";
                return std::nullopt;
            }
            // The next argument is taken as it is, even if it starts with a dash: "--temperature
            // -5" reaches the setter, which refuses it as out of range. Advancing i keeps the loop
            // from reading the value as an option.
            value = args[++i];
        }
        if (!w->second(*value)) {
            error = "bad value for " + name + ": " + *value;
            return std::nullopt;
        }
    }
    // Comes before the check for an endpoint so that "--help" works alone. A mistake elsewhere on
    // the command line still wins, since the loop has already returned by then.
    if (o.help) return o;
    if (o.link.empty() && !o.listen) {
        error = "--link PATH or --listen tcp://HOST:PORT is required";
        return std::nullopt;
    }
    return o;
}

// Ranges and defaults are plain text here, so a change to a limit in parse or to a default in
// SimOptions needs the same change below. The text must not contain a closing parenthesis directly
// followed by a double quote, which would end the raw string.
std::string SimOptions::helpText() {
    return R"(Usage: ampsim --link PATH [--listen tcp://HOST:PORT] [options]
       ampsim --listen tcp://HOST:PORT [options]

A virtual amplifier (or several on one line) on a pseudo-terminal, on a TCP
port as a device server serves one, or on both. The programs open PATH like
any serial port; ampdesk and ampdesk-b list it when PATH is /dev/ttyVA0 or
/dev/ttyVA1 (shown as COM9, COM10) or /dev/ttyVA2 to /dev/ttyVA9 (COM123 to
COM130). Creating links in /dev needs root. Stop with Ctrl+C or SIGTERM; the
link is removed.

Line and amplifiers:
  --link PATH             create the link to the pseudo-terminal here
  --listen ADDRESS        serve the line as raw bytes over TCP at ADDRESS,
                          tcp://HOST:PORT or just PORT (on 127.0.0.1; 0 for
                          any free port, printed at the start); one client
                          at a time, a second is refused
  --ids LIST              amplifier IDs on the line, 1..255, comma separated
                          (default 1); each answers only its own ID
  --temperature READING   raw temperature reading reported in the status
                          answer, 0..65535 (default 2627, shown as 40 °C)
  --attenuation DB        attenuation reported in the status answer, 0..255
                          (default 0)
  --temperature-setting N temperature setting step in the settings answer,
                          0..30 (default 15)
  --block FILE            start with the parameter block of this single-group
                          file (default: every output at 0 dB, filters off,
                          flat EQ, volume 0 dB)
  --delay MS              time from the end of a request to the start of its
                          answer (default 20)
  --fast                  send answers at once instead of at 9600 baud
                          (about 1.04 ms per byte)
  --log FILE              write the frame log to FILE instead of standard error
  --quiet                 no frame log
  --dump FILE             keep FILE holding what every amplifier holds (live
                          block, stored groups, names, settings) in hex,
                          rewritten whole (by rename) after each change
  --force                 replace an existing link even if it leads to a device

Faults (CMD is a command code in hex, e.g. 2B or 0x28):
  --silent-after MS       stop answering MS milliseconds after the start
  --drop-command CMD      apply frames with command CMD but never answer them
  --forget-command CMD    hear writes with command CMD but keep nothing of them
  --fault-command CMD     the faults below apply only to answers to CMD
                          (default: to every answer)
  --late MS               start answers MS milliseconds after the request
                          instead of --delay (e.g. 2000)
  --chunk BYTES           send answers in pieces of BYTES bytes, each piece
                          arriving at once
  --chunk-gap MS          extra silence between two pieces (default 0)
  --noise BYTES           send BYTES bytes of noise right before each answer
  --corrupt-check         send answers with a wrong check byte

  -h, --help              show this text

Every frame heard and sent is logged on one line: time in seconds, RX or TX,
shown ID and wire ID, kind, command, group, section, payload length and
whether the check byte is right. Frames with a wrong check or end byte and
unknown commands are ignored (and logged).

Exit status: 0 after SIGTERM or SIGINT, 1 when the pseudo-terminal, the link,
the listening socket or the dump file cannot be made, 2 for a bad command line.
)";
}

}  // namespace ampdesk

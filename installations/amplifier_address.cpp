/*
 * Turns the text a user writes for a line or an amplifier into a checked value, or into a sentence
 * that says what is wrong with it. parseAmplifierName() splits off the ID and hands the rest to
 * parseLineName(), which sorts it into network address, COM port or device path. Parsing does not
 * look for the device; lineTarget() does that for COM ports, when the line is to be opened.
 */
#include "amplifier_address.h"

#include <charconv>

#include "network_address.h"
#include "port_list.h"

namespace ampdesk {

namespace {

// The whole text must be a number: "4x", " 4", "+4", an empty text and a value too large for int
// give nullopt. A minus sign is accepted, so callers check the lower bound.
std::optional<int> decimal(std::string_view s) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::string problemText(AddressProblem problem, std::string_view text) {
    const std::string quoted = "\"" + std::string(text) + "\"";
    switch (problem) {
        case AddressProblem::NotNetwork:
            return quoted + " is not a network address";
        case AddressProblem::MissingHost:
            return quoted + ": the host is missing";
        case AddressProblem::BadHost:
            return quoted + ": the host is not a name or an address";
        case AddressProblem::MissingPort:
            return quoted + ": the TCP port is missing (host:port)";
        case AddressProblem::BadPort:
            return quoted + ": the TCP port must be a number from 1 to 65535";
    }
    return quoted + " is not a network address";
}

}  // namespace

std::variant<LineName, std::string> parseLineName(std::string_view text) {
    if (isNetworkAddressText(text)) {
        const auto parsed = parseNetworkAddress(text);
        if (const auto* problem = std::get_if<AddressProblem>(&parsed))
            return problemText(*problem, text);
        return LineName{LineName::Kind::Network, std::get<NetworkAddress>(parsed).text(), 0};
    }
    if (text.substr(0, 3) == "COM") {
        const auto n = decimal(text.substr(3));
        // COM04 is refused, so a port has one spelling. Once a number was parsed, text[3] is sure
        // to exist.
        if (!n || *n < 1 || text[3] == '0')
            return "\"" + std::string(text) + "\" is not a port: COM and a number, as COM4";
        return LineName{LineName::Kind::ListedPort, std::string(text), *n};
    }
    if (!text.empty() && text.front() == '/')
        return LineName{LineName::Kind::DevicePath, std::string(text), 0};
    return "\"" + std::string(text) +
           "\" is not a line: write a port as COM4, a device as /dev/ttyUSB0, or an address "
           "as tcp://host:port or rfc2217://host:port";
}

std::variant<AmplifierName, std::string> parseAmplifierName(std::string_view text) {
    // The last # divides, so an earlier one stays in the line's part.
    const auto hash = text.rfind('#');
    if (hash == std::string_view::npos)
        return "\"" + std::string(text) + "\" names no amplifier: write LINE#ID, as COM4#3";
    auto line = parseLineName(text.substr(0, hash));
    if (auto* why = std::get_if<std::string>(&line)) return *why;
    // Leading zeros pass here: COM4#03 gives ID 3, which text() writes as COM4#3.
    const auto id = decimal(text.substr(hash + 1));
    if (!id || *id < 1 || *id > 255)
        return "\"" + std::string(text) + "\": the ID after # must be a number from 1 to 255";
    return AmplifierName{std::get<LineName>(line), *id};
}

std::optional<std::string> lineTarget(const LineName& line, const std::string& devRoot,
                                      const std::string& sysRoot) {
    // Looked up anew at each call, since the ports present may change. The two roots matter only
    // here.
    if (line.kind == LineName::Kind::ListedPort)
        return PortList::devicePathForPort(line.portNumber, devRoot, sysRoot);
    return line.text;
}

}  // namespace ampdesk

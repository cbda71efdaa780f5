/*
 * Converts between address text and its parts. The parser takes off the scheme, then the host,
 * then the port, and returns the first problem it meets. It shares its prefix test with
 * isNetworkAddressText(), so a text accepted there never comes back as NotNetwork.
 */
#include "network_address.h"

#include <algorithm>
#include <cctype>

namespace ampdesk {

namespace {

constexpr std::string_view kTcp = "tcp://";
constexpr std::string_view kRfc2217 = "rfc2217://";

// Only the text is lowered, so the prefix must be given in lower case. The cast matters because
// std::tolower is undefined for negative char values.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}

bool isIpv6Char(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
}

}  // namespace

std::string NetworkAddress::text() const {
    std::string out(scheme == NetworkScheme::RawTcp ? kTcp : kRfc2217);
    if (host.find(':') != std::string::npos)
        out += "[" + host + "]";
    else
        out += host;
    return out + ":" + std::to_string(port);
}

bool isNetworkAddressText(std::string_view text) {
    return startsWithNoCase(text, kTcp) || startsWithNoCase(text, kRfc2217);
}

std::variant<NetworkAddress, AddressProblem> parseNetworkAddress(std::string_view text) {
    NetworkAddress address;
    if (startsWithNoCase(text, kTcp)) {
        address.scheme = NetworkScheme::RawTcp;
        text.remove_prefix(kTcp.size());
    } else if (startsWithNoCase(text, kRfc2217)) {
        address.scheme = NetworkScheme::Rfc2217;
        text.remove_prefix(kRfc2217.size());
    } else {
        return AddressProblem::NotNetwork;
    }

    std::string_view rest;
    if (!text.empty() && text.front() == '[') {
        const auto close = text.find(']');
        if (close == std::string_view::npos) return AddressProblem::BadHost;
        const auto host = text.substr(1, close - 1);
        if (host.empty()) return AddressProblem::MissingHost;
        // Brackets are for IPv6 only, so "[myhost]" is refused for want of a colon.
        if (host.find(':') == std::string_view::npos ||
            !std::all_of(host.begin(), host.end(), isIpv6Char))
            return AddressProblem::BadHost;
        address.host = std::string(host);
        rest = text.substr(close + 1);
    } else {
        // Splits at the first colon, so a bare "::1" has an empty host and gives MissingHost.
        const auto colon = text.find(':');
        const auto host = text.substr(0, colon);
        if (host.empty()) return AddressProblem::MissingHost;
        if (!std::all_of(host.begin(), host.end(), isNameChar)) return AddressProblem::BadHost;
        address.host = std::string(host);
        // Keeps the colon in rest, so both branches go through the same port checks.
        rest = colon == std::string_view::npos ? std::string_view() : text.substr(colon);
    }

    if (rest.empty() || rest == ":") return AddressProblem::MissingPort;
    // Only the bracketed form gets here, as with "[::1]4001".
    if (rest.front() != ':') return AddressProblem::BadHost;
    rest.remove_prefix(1);
    // At most five digits, and at least one by now, so std::stoi cannot throw; 99999 still fits an
    // int and falls to the range check.
    if (rest.size() > 5 || !std::all_of(rest.begin(), rest.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        }))
        return AddressProblem::BadPort;
    const int port = std::stoi(std::string(rest));
    if (port < 1 || port > 65535) return AddressProblem::BadPort;
    address.port = static_cast<std::uint16_t>(port);
    return address;
}

}  // namespace ampdesk

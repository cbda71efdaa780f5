#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace ampdesk {

// An amplifier line behind a device server: raw bytes over TCP, or Telnet
// with the COM port option.
enum class NetworkScheme { RawTcp, Rfc2217 };

struct NetworkAddress {
    NetworkScheme scheme = NetworkScheme::RawTcp;
    std::string host;  // a name, an IPv4 address, or an IPv6 address without brackets
    std::uint16_t port = 0;

    // The address written back the canonical way: "tcp://host:port",
    // "rfc2217://[::1]:port".
    std::string text() const;
    bool operator==(const NetworkAddress&) const = default;
};

// Why a text is not a usable network address.
enum class AddressProblem {
    NotNetwork,   // no "tcp://" or "rfc2217://" in front: a serial port, perhaps
    MissingHost,  // "tcp://" or "tcp://:4001"
    BadHost,      // characters no host name or address has, or an unclosed '['
    MissingPort,  // "tcp://host"
    BadPort,      // not a number from 1 to 65535
};

// True when the text is meant as a network address (its scheme is ours),
// well formed or not.
bool isNetworkAddressText(std::string_view text);

std::variant<NetworkAddress, AddressProblem> parseNetworkAddress(std::string_view text);

}  // namespace ampdesk

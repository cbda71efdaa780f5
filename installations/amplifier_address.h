#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace ampdesk {

// A line as the command line names it: a port as the window lists it
// ("COM4"), a device path ("/dev/ttyUSB0"), or a network address
// ("tcp://rack2:4001", "rfc2217://10.0.0.7:4002").
struct LineName {
    enum class Kind { ListedPort, DevicePath, Network };
    Kind kind = Kind::ListedPort;
    std::string text;    // as written; a network address in its canonical form
    int portNumber = 0;  // ListedPort: n of "COMn"

    bool operator==(const LineName&) const = default;
};

// An amplifier: a line and an ID as the window shows IDs (1..255), written
// "LINE#ID" ("COM4#3", "tcp://rack2:4001#12").
struct AmplifierName {
    LineName line;
    int shownId = 0;

    std::string text() const { return line.text + "#" + std::to_string(shownId); }
    bool operator==(const AmplifierName&) const = default;
};

// The text, or why it is not one (a sentence for the user).
std::variant<LineName, std::string> parseLineName(std::string_view text);
std::variant<AmplifierName, std::string> parseAmplifierName(std::string_view text);

// The device path or network address to open for a line: "COMn" is looked up
// among the ports present now (see PortList); nullopt when it is not there.
std::optional<std::string> lineTarget(const LineName& line, const std::string& devRoot = "/dev",
                                      const std::string& sysRoot = "/sys");

}  // namespace ampdesk

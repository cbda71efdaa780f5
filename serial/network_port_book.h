#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "network_address.h"
#include "port_list.h"

namespace ampdesk {

// An amplifier line reached through a device server, under a name the user
// chose.
struct NetworkPort {
    std::string name;
    std::string address;  // canonical, as NetworkAddress::text() writes it

    bool operator==(const NetworkPort&) const = default;
};

// The network ports of this run, as the port list shows them after the
// serial ports: "NET1 rack2", "NET2 tcp://10.0.0.7:4001" (the address when
// there is no name). NETk is port number 1000 + k, so the list's number rule
// (PortList::numberFromName asks numberFromListName) and the link's resolver
// work on them as on COM ports.
class NetworkPortBook {
public:
    static constexpr int kNumberBase = PortList::kNetworkNumberBase;
    static constexpr int kMaxPorts = 99;
    static constexpr std::string_view kListPrefix = "NET";

    enum class Refusal { None, BadAddress, SameAddress, Full };

    const std::vector<NetworkPort>& ports() const { return m_ports; }
    // Adds a port, or replaces the one at index; the address is kept in its
    // canonical form. A bad address, one another entry has or a full book
    // is refused, and nothing changes.
    Refusal add(const std::string& name, const std::string& address);
    Refusal replace(std::size_t index, const std::string& name, const std::string& address);
    void remove(std::size_t index);

    // The entries of the port list, numbered.
    std::vector<PortList::Entry> entries() const;
    // The address of port number, if it is one of ours.
    std::optional<std::string> addressFor(int number) const;

    static std::string listName(int k, const NetworkPort& port);
    // The port number of a list entry listName wrote (1000 + k); 0 for any
    // other text.
    static int numberFromListName(const std::string& name);

private:
    Refusal check(std::optional<std::size_t> index, const std::string& address,
                  std::string& canonical) const;

    std::vector<NetworkPort> m_ports;
};

}  // namespace ampdesk

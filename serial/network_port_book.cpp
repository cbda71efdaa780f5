/*
 * Keeps the run's network ports in a vector and translates between an entry's position, its port
 * number and its text in the port list. Adding and replacing both go through check, which also
 * yields the canonical address that gets stored. Numbers come from positions alone, the first
 * entry being 1001, so they hold only until an earlier entry is removed.
 */
#include "network_port_book.h"

#include <cctype>

#include <variant>

namespace ampdesk {

// index names the entry about to be replaced and is left out of the duplicate search, so a port
// can be renamed while it keeps its address. canonical is also filled when the answer is
// SameAddress.
NetworkPortBook::Refusal NetworkPortBook::check(std::optional<std::size_t> index,
                                                const std::string& address,
                                                std::string& canonical) const {
    const auto parsed = parseNetworkAddress(address);
    const auto* good = std::get_if<NetworkAddress>(&parsed);
    if (!good) return Refusal::BadAddress;
    canonical = good->text();
    for (std::size_t i = 0; i < m_ports.size(); ++i)
        if (m_ports[i].address == canonical && (!index || *index != i)) return Refusal::SameAddress;
    return Refusal::None;
}

NetworkPortBook::Refusal NetworkPortBook::add(const std::string& name, const std::string& address) {
    if (m_ports.size() >= kMaxPorts) return Refusal::Full;
    std::string canonical;
    const auto refusal = check(std::nullopt, address, canonical);
    if (refusal == Refusal::None) m_ports.push_back({name, canonical});
    return refusal;
}

NetworkPortBook::Refusal NetworkPortBook::replace(std::size_t index, const std::string& name,
                                                  const std::string& address) {
    if (index >= m_ports.size()) return Refusal::BadAddress;
    std::string canonical;
    const auto refusal = check(index, address, canonical);
    if (refusal == Refusal::None) m_ports[index] = {name, canonical};
    return refusal;
}

void NetworkPortBook::remove(std::size_t index) {
    // Later entries move down one place: with index 0 removed, the port numbered 1002 becomes
    // 1001.
    if (index < m_ports.size()) m_ports.erase(m_ports.begin() + static_cast<std::ptrdiff_t>(index));
}

std::string NetworkPortBook::listName(int k, const NetworkPort& port) {
    // The space ends the number for numberFromListName, so a name that starts with a digit cannot
    // run into it.
    return std::string(kListPrefix) + std::to_string(k) + " " +
           (port.name.empty() ? port.address : port.name);
}

int NetworkPortBook::numberFromListName(const std::string& name) {
    const std::size_t digits = kListPrefix.size();
    if (name.rfind(kListPrefix, 0) != 0) return 0;
    std::size_t end = digits;
    // At most three digits are read, which keeps stoi in range. "NET12 rack" gives 1012; "NET1234"
    // stops at the 4, which is no space, and gives 0.
    while (end < name.size() && end < digits + 3 &&
           std::isdigit(static_cast<unsigned char>(name[end])))
        ++end;
    if (end == digits || name[digits] == '0' || (end < name.size() && name[end] != ' ')) return 0;
    return kNumberBase + std::stoi(name.substr(digits, end - digits));
}

std::vector<PortList::Entry> NetworkPortBook::entries() const {
    std::vector<PortList::Entry> out;
    for (std::size_t i = 0; i < m_ports.size(); ++i) {
        const int k = static_cast<int>(i) + 1;
        out.push_back({listName(k, m_ports[i]), kNumberBase + k, m_ports[i].address});
    }
    return out;
}

std::optional<std::string> NetworkPortBook::addressFor(int number) const {
    const int k = number - kNumberBase;
    if (k < 1 || k > static_cast<int>(m_ports.size())) return std::nullopt;
    return m_ports[static_cast<std::size_t>(k - 1)].address;
}

}  // namespace ampdesk

#pragma once

#include <QString>
#include <set>
#include <string>
#include <vector>

#include "network_port_book.h"

namespace ampdesk {

// The network ports of the port list as the user keeps them: the book the
// list shows, which of its ports were given on the command line for this run
// only, and the user's configuration (QSettings, shared by both editions)
// where the others are kept from one start to the next.
class NetworkPortStore {
public:
    static constexpr const char* kOrganisation = "AmpDesk";
    static constexpr const char* kApplication = "ampdesk";

    explicit NetworkPortStore(NetworkPortBook& book) : m_book(book) {}

    const NetworkPortBook& book() const { return m_book; }

    // At most this many entries are read: a list spoilt by hand to claim
    // millions costs a line, not the start.
    static constexpr int kMaxKeptPorts = 256;

    // Adds the kept ports to the book. An entry the book refuses (an address
    // spoilt by hand, a duplicate) is skipped and its address returned; an
    // index that holds nothing at all is passed over.
    std::vector<std::string> load();
    // How many entries the list claimed past kMaxKeptPorts at the last load.
    long long skippedPastLimit() const { return m_skippedPastLimit; }
    // Writes the kept ports, in the book's order; false when the
    // configuration cannot be written.
    bool save() const;
    // The file the ports are kept in.
    static QString fileName();

    // A port of this run only: listed, never changed, removed or kept.
    NetworkPortBook::Refusal addForThisRun(const std::string& address);
    bool isForThisRunOnly(std::size_t index) const;

    // Changes, kept by the next save(); a port of this run stays one.
    NetworkPortBook::Refusal add(const std::string& name, const std::string& address);
    NetworkPortBook::Refusal replace(std::size_t index, const std::string& name,
                                     const std::string& address);
    void remove(std::size_t index);

private:
    NetworkPortBook& m_book;
    std::set<std::string> m_thisRunOnly;  // canonical addresses
    long long m_skippedPastLimit = 0;
};

}  // namespace ampdesk

/*
 * Compares a fresh port scan with what is shown and returns the action for the caller to carry
 * out; nothing is changed here.
 */
#include "port_watch.h"

#include <algorithm>

#include "port_listing.h"

namespace ampdesk {

PortWatch::Action PortWatch::refurbish(bool portOpen, const std::vector<std::string>& shownNames,
                                       const std::vector<PortList::Entry>& fresh) {
    if (portOpen) return Action::None;
    // The shown names must be in sortedNames order too, or an unchanged set of ports would ask for
    // a refill.
    return PortListing::sortedNames(fresh) == shownNames ? Action::None : Action::RefillPortList;
}

PortWatch::Action PortWatch::brocar1(bool portOpen, const std::string& selectedName,
                                     const std::vector<PortList::Entry>& fresh) {
    if (!portOpen) return Action::None;
    const bool present = std::any_of(fresh.begin(), fresh.end(), [&](const PortList::Entry& e) {
        return e.name == selectedName;
    });
    return present ? Action::None : Action::Disconnect;
}

}  // namespace ampdesk

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "port_list.h"

namespace ampdesk {

// The contents of the port list RzComboBox1 as built from the system's
// ports: the names, sorted case-insensitively as text (COM1, COM10, COM2),
// PortNumbers in the same order, and the entry selected after a fill (the
// last one).
struct PortListing {
    std::vector<std::string> names;
    std::vector<int> PortNumbers;
    int selectedIndex = -1;  // -1: empty list, nothing selected

    // Sorts whatever order the entries come in.
    static PortListing fromEntries(const std::vector<PortList::Entry>& entries);
    // The names only, sorted as the port list shows them.
    static std::vector<std::string> sortedNames(const std::vector<PortList::Entry>& entries);
    // The number of a list entry: its text after the first three characters
    // ("COM12" gives 12), 0 when that is not a number.
    static int portNumber(const std::string& name) { return PortList::numberFromName(name); }

    bool empty() const { return names.empty(); }
    // CurrentPort for a connect; nullopt when nothing is selected.
    std::optional<int> selectedPortNumber() const;
    // The text of the selected entry; empty when nothing is selected.
    std::string selectedName() const;
};

}  // namespace ampdesk

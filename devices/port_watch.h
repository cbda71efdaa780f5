#pragma once

#include <string>
#include <vector>

#include "port_list.h"

namespace ampdesk {

// What the two 3-second port watches conclude from a fresh look at the
// system's ports. refurbish runs while disconnected and refills the port list
// when it differs; brocar1 runs while a port is open and drops the connection
// when the selected port has gone.
class PortWatch {
public:
    enum class Action { None, RefillPortList, Disconnect };

    // refurbish: RefillPortList when no port is open and the fresh list
    // differs from the shown one in count or in any entry (exact,
    // case-sensitive, index by index).
    static Action refurbish(bool portOpen, const std::vector<std::string>& shownNames,
                            const std::vector<PortList::Entry>& fresh);
    // brocar1: Disconnect (then "无端口。") when a port is open and the
    // selected entry's text is not among the fresh names, also when the
    // fresh list is empty or nothing is selected.
    static Action brocar1(bool portOpen, const std::string& selectedName,
                          const std::vector<PortList::Entry>& fresh);
};

}  // namespace ampdesk

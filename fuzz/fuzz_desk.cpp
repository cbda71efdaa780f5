#include "fuzz_desk.h"

#include <string>
#include <vector>

namespace ampdesk::fuzz {

FuzzDesk::FuzzDesk(Edition edition, int portNumber)
    : CoreRig(edition, {portNumber}, test::PortListAtStart::Unfilled), m_port(portNumber) {
    // No port listed until openLink: the start-up search ends at once and
    // leaves the line alone.
    portNames = std::vector<std::string>{};
    finishStartup();
    // Its "no port" message is not the input's doing.
    dialogs.clear();
}

void FuzzDesk::openLink() {
    // Listed and chosen, or the port watch would take the port away.
    portNames = std::vector<std::string>{listName(m_port)};
    core->connection().fillPortList();
    link.CurrentPort = m_port;
    link.Open();
    link.StartWatcher();
}

void FuzzDesk::receive(std::span<const std::uint8_t> bytes, int ms) {
    port.inject(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    clock.advance(ms);
}

}  // namespace ampdesk::fuzz

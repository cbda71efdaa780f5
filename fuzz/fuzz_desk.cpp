#include "fuzz_desk.h"

#include <vector>

namespace ampdesk::fuzz {

FuzzDesk::FuzzDesk(Edition edition)
    : core(edition,
           // No port listed until openLink: the start-up search ends at once
           // and leaves the line alone.
           CoreServices{clock, dialogs, link, files, [this] { return std::optional(m_ports); }},
           CoreViews{views, views, views, views, views, views, views, views, views}) {
    port.addDevice(kDevice);
    link.setPortResolver([](int n) -> std::optional<std::string> {
        if (n == kPort) return kDevice;
        return std::nullopt;
    });
    test::finishStartupSearch(clock, core);
    // Its "no port" message is not the input's doing.
    dialogs.clear();
}

void FuzzDesk::openLink() {
    // Listed and chosen, or the port watch would take the port away.
    m_ports = {"COM" + std::to_string(kPort)};
    core.connection().fillPortList();
    link.CurrentPort = kPort;
    link.Open();
    link.StartWatcher();
}

void FuzzDesk::receive(std::span<const std::uint8_t> bytes, int ms) {
    port.inject(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    clock.advance(ms);
}

}  // namespace ampdesk::fuzz

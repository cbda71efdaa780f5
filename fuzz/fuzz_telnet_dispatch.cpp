// What a device server sends, Telnet with the COM port option, read in
// arbitrary pieces by the program's half of the negotiation (as after its
// opening); the line's bytes of each read go as one batch through the
// network port's link into the receive dispatcher and on to the
// controllers, with the operations chosen by the input as for the link.
//
// Input: the control bytes of LinkScenario (link_scenario.h), then the
// server's bytes; each split is one read from the socket.
#include <cstddef>
#include <cstdint>

#include "fuzz_desk.h"
#include "fuzz_input.h"
#include "link_scenario.h"
#include "telnet_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using ampdesk::fuzz::LinkScenario;
    ampdesk::fuzz::FuzzInput in(data, size);
    const auto scenario = LinkScenario::read(in);

    ampdesk::fuzz::FuzzDesk desk(scenario.edition(), ampdesk::fuzz::FuzzDesk::kNetworkPort);
    desk.openLink();
    scenario.start(desk);

    ampdesk::fuzz::CheckedNegotiation telnet;
    for (const auto& s : scenario.splits) desk.receive(telnet.receive(in.take(s.length)), s.ms);
    desk.receive(telnet.receive(in.rest()), LinkScenario::kSettleMs);
    telnet.checkControls();
    return 0;
}

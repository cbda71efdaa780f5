// Received bytes in arbitrary batches through the serial link into the
// receive dispatcher and on to the controllers, with the operations whose
// routing flags decide where answers go chosen by the input.
//
// Input: the control bytes of LinkScenario (link_scenario.h), then the
// received bytes.
#include <cstddef>
#include <cstdint>

#include "fuzz_desk.h"
#include "fuzz_input.h"
#include "link_scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using ampdesk::fuzz::LinkScenario;
    ampdesk::fuzz::FuzzInput in(data, size);
    const auto scenario = LinkScenario::read(in);

    ampdesk::fuzz::FuzzDesk desk(scenario.edition());
    desk.openLink();
    scenario.start(desk);

    for (const auto& s : scenario.splits) desk.receive(in.take(s.length), s.ms);
    desk.receive(in.rest(), LinkScenario::kSettleMs);
    return 0;
}

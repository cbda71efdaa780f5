/*
 * Compares the link's generation number rather than its open state alone, so a link closed and
 * reopened meanwhile is not mistaken for the earlier one.
 */
#include "link_pause.h"

namespace ampdesk {

bool pauseOnSameLink(ProtocolEngine& engine, int ms) {
    const auto generation = engine.link().generation();
    engine.scheduler().pumpWait(ms);
    return engine.link().generation() == generation;
}

bool laterConnectionOwns(ProtocolEngine& engine, std::uint64_t generation) {
    const auto& link = engine.link();
    return link.generation() != generation && link.PortOpen();
}

}  // namespace ampdesk

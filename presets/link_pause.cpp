#include "link_pause.h"

namespace ampdesk {

bool pauseOnSameLink(ProtocolEngine& engine, int ms) {
    const auto generation = engine.link().generation();
    engine.scheduler().pumpWait(ms);
    return engine.link().generation() == generation;
}

}  // namespace ampdesk

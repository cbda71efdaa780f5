#include "initial_data_controller.h"

namespace ampdesk {

InitialDataController::InitialDataController(ProtocolEngine& engine) : m_engine(engine) {
    m_trunon1 = engine.scheduler().createTimer("trunon1", 10, [this] {
        m_trunon1->stop();
        copyHeldBlock();
    });
}

void InitialDataController::heldBlockReady() {
    m_engine.flags().setInitialData(false);
    m_trunon1->start();
}

void InitialDataController::copyHeldBlock() {
    // The broadcast copy of the held block comes with the initial-data box.
}

}  // namespace ampdesk

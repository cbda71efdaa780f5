#pragma once

#include <memory>

#include "scheduler.h"

namespace ampdesk {

// The protocol's window timers. Other operations start and stop them only
// through the engine's operations (every transfer pauses polling and the send
// scheduler). Each is created with its handler by the part that owns it: the
// poller Timer1, intimer and chcon; the send scheduler sendTimer, Timer7 and
// Timer4.
struct ProtocolTimers {
    // Polling and watchdog.
    std::unique_ptr<Timer> Timer1;   // 500 ms poll
    std::unique_ptr<Timer> intimer;  // 2000 ms watchdog, one-shot
    std::unique_ptr<Timer> chcon;    // 800 ms: no byte after a connect request
    // Send scheduler.
    std::unique_ptr<Timer> sendTimer;  // 10 ms scan
    std::unique_ptr<Timer> Timer7;     // 200 ms send
    std::unique_ptr<Timer> Timer4;     // 300 ms restart

    // Polling and the whole send cycle, as disconnects and transfers stop
    // them: a send or restart left pending would write a section frame or
    // restart polling in the middle of whatever follows.
    void stopPollingAndScan() {
        Timer1->stop();
        sendTimer->stop();
        intimer->stop();
        Timer7->stop();
        Timer4->stop();
    }
    void stopPolling() {
        Timer1->stop();
        intimer->stop();
    }
    void startPollingAndScan() {
        Timer1->start();
        sendTimer->start();
    }
};

}  // namespace ampdesk

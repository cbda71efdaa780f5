#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <functional>

namespace ampdesk::bench {

// Runs the event loop until done() holds or timeoutMs pass; checks every
// millisecond. Returns whether done() held.
inline bool waitFor(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QTest::qWait(0);
    }
    return true;
}

}  // namespace ampdesk::bench

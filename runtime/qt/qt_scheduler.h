/*
 * Timers, pauses and posted calls all share the Qt event loop, so they progress only while that
 * loop is being run.
 */
#pragma once

#include <QObject>

#include "scheduler.h"

namespace ampdesk {

// Scheduler on Qt's event loop, for the programs.
class QtScheduler : public Scheduler {
public:
    QtScheduler();
    ~QtScheduler() override;

    std::unique_ptr<Timer> createTimer(std::string name, int intervalMs,
                                       std::function<void()> handler = {}) override;
    std::uint32_t tickCount() const override;
    void pumpWait(int ms) override;
    void processPending() override;
    void post(std::function<void()> fn) override;

private:
    // Receiver of the posted calls: they run on its thread, and those still queued when it is
    // destroyed are dropped.
    QObject m_context;
};

}  // namespace ampdesk

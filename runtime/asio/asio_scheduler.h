#pragma once

#include <asio/io_context.hpp>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "scheduler.h"

namespace ampdesk {

// Scheduler on an Asio event loop, for the command-line program. Timer ticks
// and posted calls wait in one queue of the scheduler's own and run in the
// order they fell due, one pass at a time, as window events do; the loop's
// other handlers (the ports' reads) run as Asio hands them out.
//
// Single-threaded: the context is run on one thread only, which is the one
// that calls the scheduler. The context must outlive the scheduler and every
// timer made by it. A pause (pumpWait, processPending) restarts a context that
// has run out of work or was stopped, so that a pause never spins.
class AsioScheduler : public Scheduler {
public:
    explicit AsioScheduler(asio::io_context& context);
    ~AsioScheduler() override;

    AsioScheduler(const AsioScheduler&) = delete;
    AsioScheduler& operator=(const AsioScheduler&) = delete;

    asio::io_context& context() { return m_context; }

    std::unique_ptr<Timer> createTimer(std::string name, int intervalMs,
                                       std::function<void()> handler = {}) override;
    std::uint32_t tickCount() const override;
    void pumpWait(int ms) override;
    void processPending() override;
    void post(std::function<void()> fn) override;

    // Handles events until done() holds or ms milliseconds have passed;
    // true when done() held. What opens a port waits with it.
    bool waitUntil(const std::function<bool()>& done, int ms);

    // The scheduler's queue; shared with the timers, which may outlive it.
    struct Queue;

private:
    asio::io_context& m_context;
    std::shared_ptr<Queue> m_queue;
};

}  // namespace ampdesk

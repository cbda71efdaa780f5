#pragma once

// Cases every Scheduler passes alike, so that a pause behaves in the program
// as it does on the virtual clock. A test program includes this header once,
// defines makeSchedulerRig() for its scheduler and instantiates the suites
// with kPendingPasses and kInnerPauses (named by pauseParamName).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "scheduler.h"

namespace ampdesk::contract {

class SchedulerRig {
public:
    virtual ~SchedulerRig() = default;
    virtual Scheduler& scheduler() = 0;
    // The thread stays busy for ms (a blocking write, a long computation):
    // time passes and nothing is handled.
    virtual void busy(int ms) = 0;
};

std::unique_ptr<SchedulerRig> makeSchedulerRig();

enum class Pause { ProcessPending, PumpWaitZero, PumpWaitShort };

inline void pause(Scheduler& scheduler, Pause how) {
    switch (how) {
        case Pause::ProcessPending:
            scheduler.processPending();
            break;
        case Pause::PumpWaitZero:
            scheduler.pumpWait(0);
            break;
        case Pause::PumpWaitShort:
            scheduler.pumpWait(20);
            break;
    }
}

// A pause after timers have come due: it runs them. Windows' Asio learns
// that a timer has expired from a thread of its own, which a busy program
// may keep from running: a pass right after may come before it has, and the
// timers then run with a later pass. There, the pause is made again (a pass
// at a time, a millisecond apart) until `ran` says what was due has run.
template <typename Ran>
void pauseAfterDue(SchedulerRig& rig, Scheduler& scheduler, Pause how, Ran ran) {
    pause(scheduler, how);
#ifdef _WIN32
    for (int waited = 0; !ran() && waited < 100; ++waited) {
        rig.busy(1);
        pause(scheduler, how);
    }
#else
    (void)rig;
    (void)ran;
#endif
}

inline std::string pauseName(Pause how) {
    switch (how) {
        case Pause::ProcessPending:
            return "ProcessPending";
        case Pause::PumpWaitZero:
            return "PumpWaitZero";
        case Pause::PumpWaitShort:
            return "PumpWaitShort";
    }
    return "Unknown";
}

inline std::string pauseParamName(const ::testing::TestParamInfo<Pause>& info) {
    return pauseName(info.param);
}

inline void PrintTo(Pause how, std::ostream* os) {
    *os << pauseName(how);
}

// The one-pass pauses: pumpWait(0) must be exactly processPending().
inline const auto kPendingPasses = ::testing::Values(Pause::ProcessPending, Pause::PumpWaitZero);
// Pauses a handler may make inside itself.
inline const auto kInnerPauses =
    ::testing::Values(Pause::ProcessPending, Pause::PumpWaitZero, Pause::PumpWaitShort);

class SchedulerPendingPass : public ::testing::TestWithParam<Pause> {
protected:
    std::unique_ptr<SchedulerRig> rig = makeSchedulerRig();
    Scheduler& scheduler = rig->scheduler();
};

TEST_P(SchedulerPendingPass, RunsTimersAlreadyDueAndLeavesTheOthers) {
    struct Case {
        const char* what;
        int intervalMs;
        int busyMs;
        int ticks;
    };
    const Case cases[] = {
        {"due while the thread was busy", 1, 5, 1},
        {"not due yet", 10, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int ticks = 0;
        auto timer = scheduler.createTimer("t", c.intervalMs, [&] { ++ticks; });
        timer->start();
        rig->busy(c.busyMs);
        // Passes stop at the first tick: the timer keeps its 1 ms period.
        pauseAfterDue(*rig, scheduler, GetParam(), [&] { return c.ticks == 0 || ticks > 0; });
        EXPECT_EQ(ticks, c.ticks);
    }
}

TEST_P(SchedulerPendingPass, RunsPostedCallsButWhatTheyPostWaitsForTheNextPass) {
    // Otherwise a call that posts itself again would hold the pass forever.
    std::vector<std::string> log;
    scheduler.post([&] {
        log.push_back("first");
        scheduler.post([&] { log.push_back("second"); });
    });
    pause(scheduler, GetParam());
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    pause(scheduler, GetParam());
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

class SchedulerInnerPause : public SchedulerPendingPass {};

TEST_P(SchedulerInnerPause, AHandlerIsNotReenteredButOtherTimersRun) {
    int calls = 0, depth = 0, maxDepth = 0;
    bool otherInside = false;
    std::unique_ptr<Timer> other = scheduler.createTimer("Timer1", 1, [&] {
        if (depth == 1) otherInside = true;
    });
    std::unique_ptr<Timer> own = scheduler.createTimer("sendTimer", 1, [&] {
        ++calls;
        maxDepth = std::max(maxDepth, ++depth);
        if (calls == 1) {
            other->start();
            rig->busy(5);  // its own next tick and the other's first are due now
            pauseAfterDue(*rig, scheduler, GetParam(), [&] { return otherInside; });
        }
        --depth;
    });
    own->start();
    rig->busy(5);
    pauseAfterDue(*rig, scheduler, Pause::ProcessPending, [&] { return calls > 0; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(maxDepth, 1);
    EXPECT_TRUE(otherInside);
}

}  // namespace ampdesk::contract

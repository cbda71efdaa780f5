/*
 * Runs the shared scheduler cases against VirtualClock, then pins down behaviour that only exact
 * times can show. Time moves only when a test advances the clock, pumps it or keeps it busy, so
 * expectations are exact milliseconds instead of bounds. Most tests start a timer, move the clock
 * and compare the log, whose entries carry the time at which each handler ran.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scheduler_contract.h"
#include "virtual_clock.h"

namespace ampdesk {

namespace contract {

class VirtualClockRig : public SchedulerRig {
public:
    Scheduler& scheduler() override { return m_clock; }
    void busy(int ms) override { m_clock.busyFor(ms); }

private:
    VirtualClock m_clock;
};

std::unique_ptr<SchedulerRig> makeSchedulerRig() {
    return std::make_unique<VirtualClockRig>();
}

INSTANTIATE_TEST_SUITE_P(VirtualClock, SchedulerPendingPass, kPendingPasses, pauseParamName);
INSTANTIATE_TEST_SUITE_P(VirtualClock, SchedulerInnerPause, kInnerPauses, pauseParamName);

}  // namespace contract

namespace {

class VirtualClockTest : public ::testing::Test {
protected:
    VirtualClock clock;
    std::vector<std::string> log;

    // The time is read when the returned function runs, not when it is made. The function takes
    // its own copy of the text but refers to the fixture's clock and log.
    std::function<void()> note(const std::string& what) {
        return [this, what] { log.push_back(what + "@" + std::to_string(clock.now())); };
    }
};

TEST_F(VirtualClockTest, PeriodicTimerTicksEveryIntervalUntilStopped) {
    auto t = clock.createTimer("Timer1", 500, note("tick"));
    t->start();
    // This covers ticks at 500, 1000 and 1500. The next would come at 2000, inside the second
    // advance, so only the stop keeps it out of the log.
    clock.advance(1600);
    t->stop();
    clock.advance(2000);
    EXPECT_EQ(log, (std::vector<std::string>{"tick@500", "tick@1000", "tick@1500"}));
}

TEST_F(VirtualClockTest, EnablingARunningTimerKeepsItsPeriod) {
    // The watchdog relies on this: re-enabling it on every poll must not
    // push its deadline back.
    auto t = clock.createTimer("intimer", 2000, note("expired"));
    t->start();
    for (int i = 0; i < 3; ++i) {
        clock.advance(500);
        t->start();
    }
    // The starts came at 500, 1000 and 1500, and this reaches 2000. Had each start begun a new
    // period, the timer would now be due at 3500 and the log would be empty.
    clock.advance(500);
    EXPECT_EQ(log, (std::vector<std::string>{"expired@2000"}));
}

TEST_F(VirtualClockTest, StopThenStartRestartsThePeriod) {
    auto t = clock.createTimer("intimer", 2000, note("expired"));
    t->start();
    clock.advance(1500);
    t->stop();
    t->start();
    // The restart at 1500 moves the deadline to 3500. This stops at 3499, one millisecond short,
    // so the next step shows the exact moment.
    clock.advance(1999);
    EXPECT_TRUE(log.empty());
    clock.advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"expired@3500"}));
}

TEST_F(VirtualClockTest, ChangingTheIntervalOfARunningTimerRestartsIt) {
    auto t = clock.createTimer("t", 1000, note("tick"));
    t->start();
    clock.advance(700);
    t->setInterval(400);
    // The new period counts from the change: 700 + 400 = 1100. The clock stops at 1200, before
    // another tick at 1500; the old period would have given a tick at 1000.
    clock.advance(500);
    EXPECT_EQ(log, (std::vector<std::string>{"tick@1100"}));
}

TEST_F(VirtualClockTest, OneShotTimerStopsItselfInItsFirstTick) {
    // Declared before it is assigned, because the handler refers to the variable and needs it
    // filled only when it runs.
    std::unique_ptr<Timer> t;
    t = clock.createTimer("Timer124", 10, [&] {
        t->stop();
        log.push_back("once@" + std::to_string(clock.now()));
    });
    t->start();
    clock.advance(100);
    EXPECT_EQ(log, (std::vector<std::string>{"once@10"}));
    EXPECT_FALSE(t->enabled());
}

TEST_F(VirtualClockTest, HandlerIsNotReenteredByAPauseInsideItself) {
    int depth = 0, maxDepth = 0, calls = 0;
    std::vector<std::int64_t> at;
    std::unique_ptr<Timer> t;
    t = clock.createTimer("sendTimer", 10, [&] {
        ++calls;
        at.push_back(clock.now());
        maxDepth = std::max(maxDepth, ++depth);
        // The pause runs from 10 to 110 inside the first tick. Only the first call pauses, so the
        // tick at 120 returns at once and the outer advance ends at 125, before the one due at
        // 130.
        if (calls == 1) clock.pumpWait(100);  // ten periods pass inside
        --depth;
    });
    auto other = clock.createTimer("Timer1", 30, note("other"));
    t->start();
    other->start();
    clock.advance(125);
    EXPECT_EQ(maxDepth, 1);
    // Other timers keep running during the pause.
    EXPECT_EQ(log.front(), "other@30");
    // The ticks that fell due during the pause were dropped; afterwards the
    // timer goes on at its period.
    EXPECT_EQ(at, (std::vector<std::int64_t>{10, 120}));
}

TEST_F(VirtualClockTest, PumpWaitRunsPostedCallsAndTimersThenReturnsAfterTheTime) {
    auto t = clock.createTimer("t", 40, note("tick"));
    t->start();
    clock.post(note("posted"));
    // The posted call runs before time moves, hence posted@0. The pump ends at 100, between the
    // ticks at 80 and 120.
    clock.pumpWait(100);
    EXPECT_EQ(clock.now(), 100);
    EXPECT_EQ(log, (std::vector<std::string>{"posted@0", "tick@40", "tick@80"}));
}

TEST_F(VirtualClockTest, AOnePassPauseRunsWhatIsOverdueWithoutMovingTime) {
    clock.callAfter(1, note("call"));
    auto t = clock.createTimer("t", 1, note("tick"));
    t->start();
    // Both the call and the timer are due at 1, but busy time runs no handler. They run in the
    // next pass and see the time as 3, not 1.
    clock.busyFor(3);
    EXPECT_TRUE(log.empty());
    clock.processPending();
    clock.pumpWait(0);
    EXPECT_EQ(clock.now(), 3);
    // The timer's next period starts when it fired, so it is not due yet.
    EXPECT_EQ(log, (std::vector<std::string>{"call@3", "tick@3"}));
}

TEST_F(VirtualClockTest, PumpWaitReturnsWithNoEventAfterTheTime) {
    clock.pumpWait(100);
    EXPECT_EQ(clock.now(), 100);
}

TEST(VirtualClockWrap, PumpWaitEndsAtOnceWhenTheTickCounterWraps) {
    VirtualClock clock(0xFFFFFFFFu - 29);  // wraps 30 ms from now
    int ticks = 0;
    auto t = clock.createTimer("t", 10, [&] { ++ticks; });
    t->start();
    // The counter reaches zero after 30 ms, and the pump returns there instead of at 100. The tick
    // due at that same moment still runs, which makes three: 10, 20 and 30.
    clock.pumpWait(100);
    EXPECT_EQ(clock.now(), 30);
    EXPECT_LT(clock.tickCount(), 100u);
    EXPECT_EQ(ticks, 3);
}

TEST_F(VirtualClockTest, TimersFireInTimeOrderAndTiesInSchedulingOrder) {
    auto a = clock.createTimer("a", 30, note("a"));
    auto b = clock.createTimer("b", 20, note("b"));
    auto c = clock.createTimer("c", 30, note("c"));
    a->start();
    b->start();
    c->start();
    // Each tick schedules the next one. For the tie at 60, a and c were scheduled at 30 and b only
    // at 40, so b comes last although it was started before c.
    clock.advance(60);
    EXPECT_EQ(log,
              (std::vector<std::string>{"b@20", "a@30", "c@30", "b@40", "a@60", "c@60", "b@60"}));
}

TEST_F(VirtualClockTest, DestroyingARunningTimerCancelsIt) {
    auto t = clock.createTimer("t", 10, note("tick"));
    t->start();
    t.reset();
    clock.advance(50);
    EXPECT_TRUE(log.empty());
}

TEST_F(VirtualClockTest, AHandlerMayDestroyItsOwnTimer) {
    std::unique_ptr<Timer> t;
    t = clock.createTimer("Timer22", 10, [&] {
        log.push_back("expired@" + std::to_string(clock.now()));
        // The reset comes last, since it destroys the timer whose handler is still running.
        t.reset();
    });
    t->start();
    clock.advance(100);
    EXPECT_EQ(log, (std::vector<std::string>{"expired@10"}));
    EXPECT_FALSE(t);
}

TEST(VirtualClockLifetime, ATimerMayOutliveItsClock) {
    std::unique_ptr<Timer> t;
    {
        VirtualClock clock;
        t = clock.createTimer("t", 10, [] {});
        // Started, so that the clock goes away while a tick is still pending.
        t->start();
    }
    // Nothing of the clock is touched any more.
    t->stop();
    t->start();
    t->setInterval(20);
    // The enabled state belongs to the timer and follows start and stop even with no clock left to
    // tick it.
    EXPECT_TRUE(t->enabled());
    t.reset();
}

TEST_F(VirtualClockTest, ReportsRunningTimersByName) {
    auto t1 = clock.createTimer("Timer1", 500);
    auto t2 = clock.createTimer("intimer", 2000);
    t1->start();
    EXPECT_TRUE(clock.isRunning("Timer1"));
    EXPECT_FALSE(clock.isRunning("intimer"));
    EXPECT_EQ(clock.runningTimers(), (std::vector<std::string>{"Timer1"}));
}

TEST_F(VirtualClockTest, FindsATimerByName) {
    auto t1 = clock.createTimer("Timer1", 500);
    auto t2 = clock.createTimer("intimer", 2000);
    // A timer is found whether or not it runs; neither has been started here. The clock hands out
    // the very object the caller owns, so the pointer is good only until the owner lets go of it.
    EXPECT_EQ(clock.timer("intimer"), t2.get());
    EXPECT_EQ(clock.timer("Timer1"), t1.get());
    EXPECT_EQ(clock.timer("Timer9"), nullptr);
    t2.reset();
    EXPECT_EQ(clock.timer("intimer"), nullptr);
}

}  // namespace
}  // namespace ampdesk

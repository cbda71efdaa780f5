#include "asio_scheduler.h"

#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>
#include <chrono>
#include <string>
#include <vector>

#include "../runtime/scheduler_contract.h"

namespace ampdesk {

namespace contract {

class AsioSchedulerRig : public SchedulerRig {
public:
    Scheduler& scheduler() override { return m_scheduler; }
    void busy(int ms) override {
        // Spins rather than sleeps: the point is a thread that handles nothing.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
        }
    }

private:
    asio::io_context m_context;
    AsioScheduler m_scheduler{m_context};
};

std::unique_ptr<SchedulerRig> makeSchedulerRig() {
    return std::make_unique<AsioSchedulerRig>();
}

INSTANTIATE_TEST_SUITE_P(AsioScheduler, SchedulerPendingPass, kPendingPasses, pauseParamName);
INSTANTIATE_TEST_SUITE_P(AsioScheduler, SchedulerInnerPause, kInnerPauses, pauseParamName);

}  // namespace contract

namespace {

// Real time: counts are bounded loosely and nothing is asserted about when.
class AsioSchedulerTest : public ::testing::Test {
protected:
    asio::io_context context;
    AsioScheduler scheduler{context};
};

TEST_F(AsioSchedulerTest, AOneShotTimerFiresOnceAndAStartWhileRunningDoesNotRestartIt) {
    int fired = 0;
    std::unique_ptr<Timer> t;
    t = scheduler.createTimer("once", 20, [&] {
        t->stop();
        ++fired;
    });
    t->start();
    t->start();
    scheduler.pumpWait(200);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(t->enabled());
}

// A watchdog pushed back by a new interval: with the period restarted at
// each change, it never comes due while the changes keep coming.
TEST_F(AsioSchedulerTest, ChangingTheIntervalRestartsThePeriod) {
    int fired = 0;
    auto t = scheduler.createTimer("chcon", 400, [&] { ++fired; });
    t->start();
    for (int i = 0; i < 6; ++i) {
        scheduler.pumpWait(50);
        t->setInterval(i % 2 ? 400 : 410);
    }
    EXPECT_EQ(fired, 0);
    scheduler.pumpWait(1000);
    EXPECT_GE(fired, 1);
}

TEST_F(AsioSchedulerTest, PostedCallsRunInOrderWithTheTicksThatFellDueBeforeThem) {
    std::vector<std::string> log;
    auto t = scheduler.createTimer("Timer1", 1, [&] { log.push_back("tick"); });
    t->start();
    scheduler.pumpWait(20);  // the tick falls due and runs
    t->stop();
    log.clear();
    for (const char* name : {"a", "b", "c"}) scheduler.post([&log, name] { log.push_back(name); });
    scheduler.processPending();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(AsioSchedulerTest, AHandlerMayDestroyItsOwnTimer) {
    int fired = 0;
    std::unique_ptr<Timer> t;
    t = scheduler.createTimer("Timer22", 5, [&] {
        ++fired;
        t.reset();
    });
    t->start();
    scheduler.pumpWait(100);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(t);
}

// The command-line program only runs the context; timers and posted calls
// come through it without any pause being made.
TEST_F(AsioSchedulerTest, RunningTheContextAloneRunsTimersAndPostedCalls) {
    int ticks = 0;
    bool posted = false;
    std::unique_ptr<Timer> t = scheduler.createTimer("Timer7", 5, [&] {
        if (++ticks == 3) {
            t->stop();
            scheduler.post([&] {
                posted = true;
                context.stop();
            });
        }
    });
    t->start();
    asio::steady_timer guard(context, std::chrono::seconds(5));
    guard.async_wait([&](const std::error_code&) { context.stop(); });
    context.run();
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(posted);
}

// An idle timer stops waking the loop but stays enabled; a wake brings its
// ticks back, and ticks that find work keep it awake.
TEST_F(AsioSchedulerTest, AnIdleTimerSleepsUntilWoken) {
    int work = 0;
    int ticks = 0;
    auto t = scheduler.createTimer("sendTimer", 10, [&] {
        ++ticks;
        if (work > 0) --work;
    });
    t->setIdleWhile([&] { return work == 0; });
    t->start();
    scheduler.pumpWait(150);
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(t->enabled());
    work = 3;
    t->wake();
    scheduler.pumpWait(200);
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(work, 0);
}

TEST_F(AsioSchedulerTest, TimersOutliveTheScheduler) {
    auto other = std::make_unique<AsioScheduler>(context);
    auto t = other->createTimer("intimer", 1, [] {});
    t->start();
    other.reset();
    scheduler.pumpWait(20);
    t->stop();
    t.reset();
    SUCCEED();
}

}  // namespace
}  // namespace ampdesk

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include "../runtime/scheduler_contract.h"
#include "qt_scheduler.h"

namespace ampdesk {

namespace contract {

class QtSchedulerRig : public SchedulerRig {
public:
    Scheduler& scheduler() override { return m_scheduler; }
    void busy(int ms) override {
        // Spins rather than sleeps: the point is a thread that handles nothing.
        QElapsedTimer elapsed;
        elapsed.start();
        while (elapsed.elapsed() < ms) {
        }
    }

private:
    QtScheduler m_scheduler;
};

std::unique_ptr<SchedulerRig> makeSchedulerRig() {
    return std::make_unique<QtSchedulerRig>();
}

INSTANTIATE_TEST_SUITE_P(QtScheduler, SchedulerPendingPass, kPendingPasses, pauseParamName);
INSTANTIATE_TEST_SUITE_P(QtScheduler, SchedulerInnerPause, kInnerPauses, pauseParamName);

}  // namespace contract

namespace {

// Real time, so the bounds are generous.
TEST(QtScheduler, PumpWaitReturnsAfterTheTimeAlsoWithoutEvents) {
    QtScheduler scheduler;
    QElapsedTimer elapsed;
    elapsed.start();
    scheduler.pumpWait(100);
    EXPECT_GE(elapsed.elapsed(), 95);
    EXPECT_LT(elapsed.elapsed(), 2000);
}

TEST(QtScheduler, PumpWaitHandlesTimersAndPostedCalls) {
    QtScheduler scheduler;
    int ticks = 0;
    bool posted = false;
    auto t = scheduler.createTimer("t", 10, [&] { ++ticks; });
    t->start();
    scheduler.post([&] { posted = true; });
    scheduler.pumpWait(200);
    EXPECT_TRUE(posted);
    EXPECT_GE(ticks, 3);
}

TEST(QtScheduler, TimerKeepsVclSemantics) {
    QtScheduler scheduler;
    int fired = 0;
    std::unique_ptr<Timer> t;
    t = scheduler.createTimer("once", 20, [&] {
        t->stop();
        ++fired;
        scheduler.pumpWait(60);  // not re-entered
    });
    t->start();
    t->start();  // still running: no restart
    scheduler.pumpWait(300);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(t->enabled());
}

// An idle timer stops waking the program but stays enabled; a wake brings
// its ticks back, and ticks that find work keep it awake.
TEST(QtScheduler, AnIdleTimerSleepsUntilWoken) {
    QtScheduler scheduler;
    int work = 0;
    int ticks = 0;
    auto t = scheduler.createTimer("sendTimer", 10, [&] {
        ++ticks;
        if (work > 0) --work;
    });
    t->setIdleWhile([&] { return work == 0; });
    t->start();
    scheduler.pumpWait(150);
    EXPECT_EQ(ticks, 1);  // the first tick finds nothing and sleeps
    EXPECT_TRUE(t->enabled());
    work = 3;
    t->wake();
    scheduler.pumpWait(200);
    EXPECT_EQ(ticks, 4);  // three ticks of work, then asleep again
    EXPECT_EQ(work, 0);
    // Stopped and started again, it ticks as any timer does.
    t->stop();
    t->wake();
    scheduler.pumpWait(60);
    EXPECT_EQ(ticks, 4);
    t->start();
    scheduler.pumpWait(60);
    EXPECT_EQ(ticks, 5);
}

TEST(QtScheduler, AHandlerMayDestroyItsOwnTimer) {
    QtScheduler scheduler;
    int fired = 0;
    std::unique_ptr<Timer> t;
    t = scheduler.createTimer("Timer22", 10, [&] {
        ++fired;
        t.reset();
    });
    t->start();
    scheduler.pumpWait(100);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(t);
}

}  // namespace
}  // namespace ampdesk

#include "qt_scheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <chrono>

namespace ampdesk {

namespace {

class QtTimer : public TimerBase {
public:
    QtTimer(std::string name, int interval, std::function<void()> handler)
        : TimerBase(std::move(name), interval, std::move(handler)) {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { tick(); });
        m_sinceTick.start();
    }

    void setIdleWhile(std::function<bool()> idle) override { m_idle = std::move(idle); }

    void wake() override {
        if (!m_asleep || !enabled()) return;
        m_asleep = false;
        // Back on the grid of the ticks that were let pass.
        const qint64 period = periodMs();
        m_timer.start(static_cast<int>(period - m_sinceTick.elapsed() % period));
    }

protected:
    void arm() override {
        m_asleep = false;
        m_sinceTick.restart();
        m_timer.start(periodMs());
    }
    void disarm() override {
        m_asleep = false;
        m_timer.stop();
    }

private:
    int periodMs() const { return std::max(interval(), 1); }

    void tick() {
        m_sinceTick.restart();
        // The first tick after a wake may have been short; the period resumes.
        if (m_timer.interval() != periodMs()) m_timer.start(periodMs());
        if (!fire()) return;  // the handler destroyed the timer
        if (enabled() && m_idle && m_idle()) {
            m_timer.stop();
            m_asleep = true;
        }
    }

    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    std::function<bool()> m_idle;
    bool m_asleep = false;
};

}  // namespace

QtScheduler::QtScheduler() = default;
QtScheduler::~QtScheduler() = default;

std::unique_ptr<Timer> QtScheduler::createTimer(std::string name, int intervalMs,
                                                std::function<void()> handler) {
    return std::make_unique<QtTimer>(std::move(name), intervalMs, std::move(handler));
}

std::uint32_t QtScheduler::tickCount() const {
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<std::uint32_t>(ms);
}

void QtScheduler::pumpWait(int ms) {
    const std::uint32_t start = tickCount();
    // A zero pause is exactly this one pass.
    processPending();
    if (ms <= 0) return;
    QEventLoop loop;
    QTimer wake;
    wake.setTimerType(Qt::PreciseTimer);
    QObject::connect(&wake, &QTimer::timeout, &loop, &QEventLoop::quit);
    for (;;) {
        const std::uint32_t now = tickCount();
        if (now < start) return;  // the counter wrapped
        const std::uint32_t elapsed = now - start;
        if (elapsed >= static_cast<std::uint32_t>(ms)) return;
        // Sleep in the event loop until an event arrives or the time is up.
        wake.start(static_cast<int>(static_cast<std::uint32_t>(ms) - elapsed));
        loop.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
        wake.stop();
    }
}

void QtScheduler::processPending() {
    // One pass of the event loop without waiting: posted events and timers due
    // now; what they post in turn is left for the next pass.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtScheduler::post(std::function<void()> fn) {
    QMetaObject::invokeMethod(&m_context, std::move(fn), Qt::QueuedConnection);
}

}  // namespace ampdesk

#include "asio_scheduler.h"

#include <algorithm>
#include <asio/executor_work_guard.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <chrono>
#include <utility>

namespace ampdesk {

using Clock = std::chrono::steady_clock;

// Posted calls and timer ticks in the order they fell due. A pass runs what
// was queued when it began; what that posts waits for the next pass, so a
// call that posts itself again cannot hold the loop.
struct AsioScheduler::Queue : std::enable_shared_from_this<Queue> {
    struct Item {
        std::uint64_t seq;
        std::function<void()> fn;
    };

    explicit Queue(asio::io_context& c) : context(c) {}

    void push(std::function<void()> fn) {
        items.push_back({nextSeq++, std::move(fn)});
        requestPass();
    }

    // One Asio handler at a time stands for the queue in the event loop, so
    // that a program running the context alone (context.run()) runs it too.
    void requestPass() {
        if (passPosted || items.empty()) return;
        passPosted = true;
        asio::post(context, [weak = weak_from_this()] {
            auto self = weak.lock();
            if (!self) return;
            self->passPosted = false;
            // Inside processPending the pass comes after the poll, bounded.
            if (self->polling > 0) return;
            self->runPass();
        });
    }

    void runPass() {
        const std::uint64_t limit = nextSeq;
        // Items are taken out before they run: a pause inside one may run
        // the ones after it.
        while (!items.empty() && items.front().seq < limit) {
            auto fn = std::move(items.front().fn);
            items.pop_front();
            fn();
        }
        requestPass();
    }

    asio::io_context& context;
    std::deque<Item> items;
    std::uint64_t nextSeq = 0;
    bool passPosted = false;
    int polling = 0;
};

namespace {

class AsioTimer : public TimerBase {
public:
    AsioTimer(asio::io_context& context, std::weak_ptr<AsioScheduler::Queue> queue,
              std::string name, int interval, std::function<void()> handler)
        : TimerBase(std::move(name), interval, std::move(handler)),
          m_timer(context),
          m_queue(std::move(queue)) {}

    ~AsioTimer() override {
        // Waits and queued ticks still out see the token gone.
        m_alive.reset();
    }

    void setIdleWhile(std::function<bool()> idle) override { m_idle = std::move(idle); }

    void wake() override {
        if (!m_asleep || !enabled()) return;
        m_asleep = false;
        // Back on the grid of the ticks that were let pass.
        const auto period = periodOf();
        const auto since = Clock::now() - m_lastTick;
        waitUntil(Clock::now() + (period - since % period));
    }

protected:
    void arm() override {
        m_asleep = false;
        m_lastTick = Clock::now();
        waitUntil(m_lastTick + periodOf());
    }
    void disarm() override {
        m_asleep = false;
        ++m_generation;
        m_timer.cancel();
    }

private:
    std::chrono::milliseconds periodOf() const {
        return std::chrono::milliseconds(std::max(interval(), 1));
    }

    void waitUntil(Clock::time_point at) {
        const auto generation = ++m_generation;
        m_timer.expires_at(at);
        m_timer.async_wait(
            [this, token = std::weak_ptr<int>(m_alive), generation](const std::error_code& error) {
                if (error || token.expired() || generation != m_generation) return;
                // The tick takes its place in the scheduler's queue behind what
                // fell due before it.
                auto queue = m_queue.lock();
                if (!queue) return;
                queue->push([this, token, generation] {
                    if (token.expired() || generation != m_generation) return;
                    tick();
                });
            });
    }

    void tick() {
        m_lastTick = Clock::now();
        // The next period starts before the handler runs, so a pause inside
        // the handler sees (and drops) the next tick as a window timer would.
        // It stays on the grid unless the loop fell a whole period behind.
        auto next = m_timer.expiry() + periodOf();
        if (next <= m_lastTick) next = m_lastTick + periodOf();
        waitUntil(next);
        if (!fire()) return;  // the handler destroyed the timer
        if (enabled() && m_idle && m_idle()) {
            ++m_generation;
            m_timer.cancel();
            m_asleep = true;
        }
    }

    asio::steady_timer m_timer;
    std::weak_ptr<AsioScheduler::Queue> m_queue;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    std::uint64_t m_generation = 0;
    Clock::time_point m_lastTick = Clock::now();
    std::function<bool()> m_idle;
    bool m_asleep = false;
};

}  // namespace

AsioScheduler::AsioScheduler(asio::io_context& context)
    : m_context(context), m_queue(std::make_shared<Queue>(context)) {}

AsioScheduler::~AsioScheduler() = default;

std::unique_ptr<Timer> AsioScheduler::createTimer(std::string name, int intervalMs,
                                                  std::function<void()> handler) {
    return std::make_unique<AsioTimer>(m_context, m_queue, std::move(name), intervalMs,
                                       std::move(handler));
}

std::uint32_t AsioScheduler::tickCount() const {
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(Clock::now().time_since_epoch()).count();
    return static_cast<std::uint32_t>(ms);
}

void AsioScheduler::pumpWait(int ms) {
    const std::uint32_t start = tickCount();
    // A zero pause is exactly this one pass.
    processPending();
    if (ms <= 0) return;
    waitUntil(
        [&] {
            const std::uint32_t now = tickCount();
            // A wrap of the counter ends the pause, as it does on the window.
            return now < start || now - start >= static_cast<std::uint32_t>(ms);
        },
        ms);
}

bool AsioScheduler::waitUntil(const std::function<bool()>& done, int ms) {
    // A pause inside processPending's poll is a pause of its own: the queue
    // runs in it as anywhere else.
    const int polling = std::exchange(m_queue->polling, 0);
    if (m_context.stopped()) m_context.restart();
    // Without work the context would return at once and the loop would spin.
    auto work = asio::make_work_guard(m_context);
    m_queue->requestPass();
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(ms, 0));
    bool met = done();
    while (!met && Clock::now() < deadline) {
        // Wake at least every 10 ms to look at done() and the tick counter
        // even when nothing happens.
        const auto until = std::min(deadline, Clock::now() + std::chrono::milliseconds(10));
        m_context.run_one_until(until);
        if (m_context.stopped()) m_context.restart();
        met = done();
    }
    m_queue->polling = polling;
    return met;
}

void AsioScheduler::processPending() {
    if (m_context.stopped()) m_context.restart();
    // The poll collects what is due (expired timers queue their ticks, reads
    // that completed hand over their bytes); the queue then runs one pass.
    ++m_queue->polling;
    m_context.poll();
    --m_queue->polling;
    if (m_context.stopped()) m_context.restart();
    m_queue->runPass();
}

void AsioScheduler::post(std::function<void()> fn) {
    m_queue->push(std::move(fn));
}

}  // namespace ampdesk

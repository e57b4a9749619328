/*
 * Runs timers, deferred calls and frame ticks on a time that moves only in advance(). Timers wait
 * in a map ordered by due time and then by sequence number, with a second map from id to key for
 * cancelling; the two must change together. The frame tick is itself an ordinary timer that
 * re-arms while listeners remain. ScheduledCall ties one timer to the lifetime of a handle.
 */
#include "platform/timing/Clock.h"

#include "platform/log/Log.h"

#include <chrono>
#include <ctime>
#include <exception>
#include <string>
#include <utility>

namespace platform {

namespace {
// Errors escaping a timer or a deferred call are logged; the loop goes on.
void guarded(const char* what, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& ex) {
        Log::error("clock", std::string(what) + " failed: " + ex.what());
    } catch (...) {
        Log::error("clock", std::string(what) + " failed");
    }
}

std::shared_ptr<Clock>& currentSlot() {
    static std::shared_ptr<Clock> clock = std::make_shared<Clock>();
    return clock;
}
} // namespace

// The clock is the sole owner of m_self, so weak references to it expire with the clock. Frame
// connections use this to notice that it is gone.
Clock::Clock(TimeMs wallBaseMs) : m_wallBase(wallBaseMs), m_self(std::make_shared<Clock*>(this)) {}

void Clock::followRealTime(TimeMs realSinceStart) {
    // Only ever forward: the loop's own sampling jitter must not make the real time go back.
    if (realSinceStart - m_now > m_unseen) m_unseen = realSinceStart - m_now;
}

TimeMs Clock::systemRealTimeMs() {
#ifdef CLOCK_BOOTTIME
    // Preferred because it keeps counting during sleep; the steady clock below is the fallback.
    timespec ts{};
    if (clock_gettime(CLOCK_BOOTTIME, &ts) == 0)
        return static_cast<TimeMs>(ts.tv_sec) * 1000 + static_cast<TimeMs>(ts.tv_nsec / 1000000);
#endif
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::shared_ptr<Clock> Clock::createReal() {
    auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::system_clock::now().time_since_epoch())
                    .count();
    return std::make_shared<Clock>(static_cast<TimeMs>(wall));
}

Clock& Clock::current() {
    return *currentSlot();
}
std::shared_ptr<Clock> Clock::currentShared() {
    return currentSlot();
}
void Clock::setCurrent(std::shared_ptr<Clock> clock) {
    // Null installs a fresh manual clock, so the slot is never empty.
    currentSlot() = clock ? std::move(clock) : std::make_shared<Clock>();
}

Clock::TaskId Clock::schedule(TimeMs delay, std::function<void()> fn) {
    if (delay < 0) delay = 0;
    // The sequence number makes calls due at the same time run in the order they were scheduled.
    // It starts at 1 and doubles as the id, which leaves 0 free to mean no task.
    Key key{m_now + delay, m_seq++};
    TaskId id = key.seq;
    m_tasks.emplace(key, std::make_pair(id, std::move(fn)));
    m_index.emplace(id, key);
    return id;
}

void Clock::cancel(TaskId id) {
    auto it = m_index.find(id);
    // Ids that have already run or been cancelled are ignored.
    if (it == m_index.end()) return;
    m_tasks.erase(it->second);
    m_index.erase(it);
}

bool Clock::isScheduled(TaskId id) const {
    return m_index.count(id) != 0;
}

void Clock::callLater(std::function<void()> fn) {
    m_deferred.push_back(std::move(fn));
}

Connection Clock::onFrame(std::function<void()> fn) {
    auto listener = std::make_shared<FrameListener>();
    listener->id = m_seq++;
    listener->fn = std::move(fn);
    m_frameListeners.push_back(listener);
    if (m_frameTask == 0) scheduleNextFrame();
    std::weak_ptr<FrameListener> weak = listener;
    std::weak_ptr<Clock*> self = m_self;
    return Connection([weak, self] {
        auto l = weak.lock();
        if (!l) return;
        // The tick walks a copy of the list, so erasing alone would not stop a listener removed
        // during that tick; the flag does.
        l->removed = true;
        auto s = self.lock();
        if (!s || !*s) return;
        auto& list = (*s)->m_frameListeners;
        std::erase_if(list, [&](const auto& e) { return e.get() == l.get(); });
    });
}

void Clock::scheduleNextFrame() {
    // Frame n is due at n * 1000 / FRAME_RATE ms, so 30 ticks make exactly one second.
    ++m_frameCount;
    // Computed from the frame number so that rounding does not add up: frames 1, 2 and 3 fall at
    // 33, 66 and 100 ms.
    TimeMs next = static_cast<TimeMs>(m_frameCount * 1000 / FRAME_RATE);
    // After a pause without listeners the count lags behind. At 1050 ms it jumps to 31 + 1 = 32,
    // due at 1066, instead of replaying missed frames.
    if (next < m_now) {
        m_frameCount = static_cast<std::uint64_t>(m_now * FRAME_RATE / 1000) + 1;
        next = static_cast<TimeMs>(m_frameCount * 1000 / FRAME_RATE);
    }
    m_frameTask = schedule(next - m_now, [this] {
        m_frameTask = 0;
        // A copy, because listeners may connect or disconnect while it is walked; one added now
        // first runs at the next frame.
        auto snapshot = m_frameListeners;
        for (auto& l : snapshot)
            if (!l->removed) guarded("frame tick", l->fn);
        // A listener that called onFrame() may have armed the next frame already; a second arming
        // would double the ticks.
        if (!m_frameListeners.empty() && m_frameTask == 0) scheduleNextFrame();
    });
}

void Clock::advance(TimeMs ms) {
    runDeferred();
    TimeMs target = m_now + (ms < 0 ? 0 : ms);
    while (!m_tasks.empty()) {
        // Looked up afresh each round, since a callback may add or cancel timers. In advance(100)
        // from 0, a timer at 40 that schedules another 30 later gets that one run at 70 as well.
        auto it = m_tasks.begin();
        if (it->first.due > target) break;
        m_now = it->first.due;
        auto fn = std::move(it->second.second);
        // Both entries go before the call, so inside its own callback a timer is no longer
        // scheduled and cancelling it does nothing.
        m_index.erase(it->second.first);
        m_tasks.erase(it);
        guarded("timer", fn);
    }
    m_now = target;
    runDeferred();
}

void Clock::runDeferred() {
    if (m_deferred.empty()) return;
    // Calls queued by this batch land in the emptied list and wait for the next run, so a call
    // that re-queues itself cannot loop here.
    auto batch = std::move(m_deferred);
    m_deferred.clear();
    for (auto& fn : batch)
        guarded("deferred call", fn);
}

// Keeps the clock it was scheduled on, so cancelling still reaches the right one after
// setCurrent().
ScheduledCall::ScheduledCall(TimeMs delay, std::function<void()> fn) : m_clock(Clock::currentShared()) {
    m_id = m_clock->schedule(delay, std::move(fn));
}

// Zeroing the source's id keeps its destructor from cancelling the call that moved here.
ScheduledCall::ScheduledCall(ScheduledCall&& o) noexcept
    : m_clock(std::move(o.m_clock)), m_id(std::exchange(o.m_id, 0)) {}

ScheduledCall& ScheduledCall::operator=(ScheduledCall&& o) noexcept {
    if (this != &o) {
        // Cancels the call held so far before its id is overwritten.
        reset();
        m_clock = std::move(o.m_clock);
        m_id = std::exchange(o.m_id, 0);
    }
    return *this;
}

void ScheduledCall::reset() {
    if (m_clock && m_id) m_clock->cancel(m_id);
    m_id = 0;
}

bool ScheduledCall::pending() const {
    return m_clock && m_id && m_clock->isScheduled(m_id);
}

} // namespace platform

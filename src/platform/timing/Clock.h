#pragma once
// The only source of time: monotonic milliseconds, wall time, timers, next-turn calls, the frame tick.
// Tests drive it by hand with advance(); the main loop drives it with the real elapsed time.

#include "platform/events/Connection.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace platform {

using TimeMs = std::int64_t;

class Clock {
public:
    static constexpr int FRAME_RATE = 30;
    using TaskId = std::uint64_t;

    // A clock starting at 0 whose wall time starts at wallBaseMs (ms since 1970).
    explicit Clock(TimeMs wallBaseMs = DEFAULT_WALL_BASE);
    // A clock whose wall time follows the system's wall time at creation.
    static std::shared_ptr<Clock> createReal();

    // The process-wide clock (a manual one until the runtime or a test installs another). It stays
    // process-wide on purpose: it is the loop's one time source, and the display tree, effects and
    // timers, most of them no beans, all run on it.
    static Clock& current();
    static std::shared_ptr<Clock> currentShared();
    static void setCurrent(std::shared_ptr<Clock> clock);

    TimeMs now() const { return m_now; }
    // Real time since the clock started, suspension included: now() plus the time that passed while
    // the game clock did not follow (a stopped or suspended process, a turn longer than the loop
    // replays). Never goes back. What measures a player's absence reads this, not now().
    TimeMs realNow() const { return m_now + m_unseen; }
    // Tells the clock how much real time has passed since it started; whatever the game clock did
    // not advance is counted by realNow() only (timers and frames are untouched).
    void followRealTime(TimeMs realSinceStart);
    // The system's monotonic time in ms that also counts while the device sleeps.
    static TimeMs systemRealTimeMs();
    TimeMs wallTimeMs() const { return m_wallBase + m_now; }
    void setWallTimeMs(TimeMs wall) { m_wallBase = wall - m_now; }

    // One-shot call at now + delay (delay < 0 counts as 0). Returns an id for cancel().
    TaskId schedule(TimeMs delay, std::function<void()> fn);
    void cancel(TaskId id);
    bool isScheduled(TaskId id) const;

    // Runs fn on the next loop turn (the deferred-actions step), never inside the current call.
    void callLater(std::function<void()> fn);

    // The display-frame tick, FRAME_RATE times a second of clock time.
    [[nodiscard]] Connection onFrame(std::function<void()> fn);

    // Moves time forward by ms: runs deferred calls, then every timer and frame tick due up to the
    // new time in time order (each sees now() at its own due time), then deferred calls queued meanwhile.
    void advance(TimeMs ms);
    // Runs the deferred calls queued so far (the loop's deferred-actions step).
    void runDeferred();
    bool hasDeferred() const { return !m_deferred.empty(); }

    static constexpr TimeMs DEFAULT_WALL_BASE = 1798761600000; // 2027-01-01T00:00:00Z

private:
    struct Key {
        TimeMs due;
        std::uint64_t seq;
        bool operator<(const Key& o) const { return due != o.due ? due < o.due : seq < o.seq; }
    };
    void scheduleNextFrame();

    TimeMs m_now = 0;
    TimeMs m_unseen = 0;
    TimeMs m_wallBase;
    std::uint64_t m_seq = 1;
    std::map<Key, std::pair<TaskId, std::function<void()>>> m_tasks;
    std::map<TaskId, Key> m_index;
    std::vector<std::function<void()>> m_deferred;

    struct FrameListener {
        std::uint64_t id;
        std::function<void()> fn;
        bool removed = false;
    };
    std::vector<std::shared_ptr<FrameListener>> m_frameListeners;
    std::uint64_t m_frameCount = 0;
    TaskId m_frameTask = 0;
    std::shared_ptr<Clock*> m_self;
};

// A one-shot call that is cancelled when this handle is reset or destroyed.
class ScheduledCall {
public:
    ScheduledCall() = default;
    ScheduledCall(TimeMs delay, std::function<void()> fn);
    ScheduledCall(const ScheduledCall&) = delete;
    ScheduledCall& operator=(const ScheduledCall&) = delete;
    ScheduledCall(ScheduledCall&& o) noexcept;
    ScheduledCall& operator=(ScheduledCall&& o) noexcept;
    ~ScheduledCall() { reset(); }
    void reset();
    bool pending() const;

private:
    std::shared_ptr<Clock> m_clock;
    Clock::TaskId m_id = 0;
};

} // namespace platform

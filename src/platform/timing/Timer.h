#pragma once
// A repeating timer on the clock: delay, repeat count (0 = forever), start/stop/reset, tick notices.

#include "platform/events/EventDispatcher.h"
#include "platform/timing/Clock.h"

#include <memory>

namespace platform {

class TimerEvent : public Event {
public:
    static constexpr const char* TIMER = "timer";
    static constexpr const char* TIMER_COMPLETE = "timerComplete";
    using Event::Event;
};

class Timer : public EventDispatcher {
public:
    explicit Timer(TimeMs delay, int repeatCount = 0);
    ~Timer() override;

    void start();
    void stop();
    // Stops and sets the count back to 0.
    void reset();
    bool running() const { return m_running; }
    int currentCount() const { return m_count; }
    TimeMs delay() const { return m_delay; }
    int repeatCount() const { return m_repeatCount; }
    void setRepeatCount(int n) { m_repeatCount = n; }

private:
    void arm();
    void tick();

    std::shared_ptr<Clock> m_clock;
    TimeMs m_delay;
    int m_repeatCount;
    int m_count = 0;
    bool m_running = false;
    Clock::TaskId m_task = 0;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace platform

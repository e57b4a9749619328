#include "platform/timing/Timer.h"

namespace platform {

Timer::Timer(TimeMs delay, int repeatCount)
    : m_clock(Clock::currentShared()), m_delay(delay < 1 ? 1 : delay), m_repeatCount(repeatCount) {}

Timer::~Timer() { stop(); }

void Timer::start() {
    if (m_running) return;
    if (m_repeatCount > 0 && m_count >= m_repeatCount) return;
    m_running = true;
    arm();
}

void Timer::stop() {
    if (m_task) m_clock->cancel(m_task);
    m_task = 0;
    m_running = false;
}

void Timer::reset() {
    stop();
    m_count = 0;
}

void Timer::arm() {
    m_task = m_clock->schedule(m_delay, [this] { tick(); });
}

void Timer::tick() {
    m_task = 0;
    ++m_count;
    bool last = m_repeatCount > 0 && m_count >= m_repeatCount;
    if (!last) arm();
    else m_running = false;
    // The listener may stop, restart or even destroy this timer; touch nothing after a dispatch
    // unless it is still alive (the destructor cancels the pending tick).
    auto alive = std::weak_ptr<int>(m_alive);
    TimerEvent tickEvent(TimerEvent::TIMER);
    dispatchEvent(tickEvent);
    if (last && !alive.expired()) {
        TimerEvent done(TimerEvent::TIMER_COMPLETE);
        dispatchEvent(done);
    }
}

} // namespace platform

/*
 * Runs an effect along a timeline of start delay, repetitions and gaps. play() rewinds the run
 * state and drives position 0; after that, frame callbacks and a task set for the next boundary
 * both lead to tick(), which adds the elapsed clock time to m_position and passes it to driveTo().
 * That method sends the start notice, picks the repetition, shows the local time and finishes the
 * run. Listeners may stop, restart or destroy the effect during these calls, so the code tests a
 * weak copy of m_alive before it reads members such as m_generation again.
 */
#include "platform/effects/Effect.h"

#include <algorithm>

namespace platform {

Effect::Effect() = default;

Effect::~Effect() {
    detachClock();
}

int Effect::effectiveRepeatCount() const {
    // An endless repetition of nothing would never let time pass.
    if (m_repeatCount == 0 && duration() + m_repeatDelay <= 0) return 1;
    return m_repeatCount;
}

TimeMs Effect::activeDuration() const {
    int reps = effectiveRepeatCount();
    TimeMs d = duration();
    if (reps == 0 || d >= FOREVER) return FOREVER;
    // Gaps lie between repetitions only: 3 runs of 500 ms with a repeat delay of 100 take 1500 +
    // 200 = 1700 ms.
    TimeMs total = reps * d + (reps - 1) * m_repeatDelay;
    return std::min(total, FOREVER);
}

TimeMs Effect::totalDuration() const {
    TimeMs active = activeDuration();
    if (active >= FOREVER) return FOREVER;
    return std::min(m_startDelay + active, FOREVER);
}

void Effect::notify(const char* type) {
    EffectEvent event(type, this);
    dispatchEvent(event);
}

void Effect::applyLocal(TimeMs local) {
    TimeMs d = duration();
    // A zero-length effect shows its final value at once, which also avoids a division by zero.
    double fraction = d > 0 ? static_cast<double>(local) / static_cast<double>(d) : 1.0;
    update(m_easer(std::clamp(fraction, 0.0, 1.0)));
}

void Effect::driveTo(TimeMs p, bool mayFinish) {
    if (m_finished || p < m_startDelay) return;
    std::weak_ptr<int> alive = m_alive;
    if (!m_started) {
        m_started = true;
        m_iteration = -1;
        unsigned gen = m_generation;
        started();
        notify(EffectEvent::EFFECT_START);
        // A start listener may have stopped, restarted or dropped this effect.
        if (alive.expired() || gen != m_generation || m_finished) return;
    }
    unsigned gen = m_generation;
    TimeMs d = duration();
    TimeMs local = p - m_startDelay;
    TimeMs active = activeDuration();
    bool done = active < FOREVER && local >= active;
    TimeMs period = d + m_repeatDelay;
    long long k = 0;
    TimeMs within = local;
    // The end needs its own case, because dividing would name a repetition that does not exist: 2
    // runs of 500 ms at local 1000 would give k = 2, while the last index is 1.
    if (done) {
        k = effectiveRepeatCount() - 1;
        within = d;
    } else if (period > 0) {
        // With d = 500 and a repeat delay of 100, local 1300 gives k = 2 and within = 100.
        k = local / period;
        within = local - k * period;
    }
    if (k != m_iteration) {
        // At -1 no repetition has been shown since the start or a rewind, so there is none to
        // close.
        if (m_iteration >= 0) {
            // Close the previous repetition, then let the children run again.
            applyLocal(d);
            if (alive.expired() || gen != m_generation) return;
            rewindChildren();
        }
        m_iteration = k;
    }
    // In the gap after a repetition, within exceeds d, and the cap holds the final value.
    applyLocal(std::min(within, d));
    if (alive.expired() || gen != m_generation || m_finished) return;
    if (done && mayFinish) finishRun();
}

TimeMs Effect::nextBoundary(TimeMs p) const {
    if (m_finished) return FOREVER;
    if (p < m_startDelay) return m_startDelay;
    TimeMs local = p - m_startDelay;
    TimeMs active = activeDuration();
    if (active < FOREVER && local >= active) return FOREVER;
    TimeMs d = duration();
    TimeMs period = d + m_repeatDelay;
    long long k = period > 0 ? local / period : 0;
    TimeMs begin = m_startDelay + k * period;
    TimeMs within = local - k * period;
    // During a repetition the next boundary is its end, unless a child's comes sooner; in the gap
    // it is the start of the next repetition.
    TimeMs next = within < d ? begin + d : begin + period;
    if (within < d) {
        TimeMs inner = nextLocalBoundary(within);
        if (inner < FOREVER) next = std::min(next, begin + inner);
    }
    return next;
}

void Effect::rewind() {
    // Calls still on the stack compare this number with their saved one and give up when it has
    // moved.
    ++m_generation;
    m_started = false;
    m_finished = false;
    m_iteration = -1;
    rewindChildren();
}

void Effect::abortRun() {
    if (!m_started || m_finished) return;
    ++m_generation;
    // Children send their end notices before the parent sends its own.
    abortChildren();
    m_finished = true;
    notify(EffectEvent::EFFECT_END);
}

void Effect::finishRun() {
    m_finished = true;
    // Only the effect that was played holds the clock; a driven child just marks itself finished.
    // This state is settled before the notice, so a listener can call play() without having its
    // new run undone.
    if (m_active) {
        m_active = false;
        m_paused = false;
        m_position = totalDuration();
        detachClock();
    }
    notify(EffectEvent::EFFECT_END);
}

void Effect::attachClock() {
    if (!m_clock) m_clock = Clock::currentShared();
    m_baseTime = m_clock->now();
    // The frame subscription lasts across ticks; only the boundary task is replaced each time,
    // since the next boundary moves.
    if (!m_frame.connected()) {
        std::weak_ptr<int> alive = m_alive;
        m_frame = m_clock->onFrame([this, alive] {
            if (!alive.expired()) tick();
        });
    }
    if (m_boundaryTask) m_clock->cancel(m_boundaryTask);
    m_boundaryTask = 0;
    TimeMs next = nextBoundary(m_position);
    if (next < FOREVER && next > m_position) {
        std::weak_ptr<int> alive = m_alive;
        m_boundaryTask = m_clock->schedule(next - m_position, [this, alive] {
            if (alive.expired()) return;
            // The task has fired, so its id must not be cancelled later.
            m_boundaryTask = 0;
            tick();
        });
    }
}

void Effect::detachClock() {
    m_frame.reset();
    if (m_clock && m_boundaryTask) m_clock->cancel(m_boundaryTask);
    m_boundaryTask = 0;
}

void Effect::tick() {
    if (!m_active || m_paused) return;
    // Keeps an effect owned by a shared pointer alive while its own listeners run.
    auto self = weak_from_this().lock();
    std::weak_ptr<int> alive = m_alive;
    TimeMs now = m_clock->now();
    // Adds only the time since the last base, which then moves to now, so no span counts twice.
    m_position = std::min(m_position + (now - m_baseTime), totalDuration());
    m_baseTime = now;
    if (targetGone()) {
        stop();
        return;
    }
    unsigned gen = m_generation;
    driveTo(m_position, true);
    if (alive.expired() || gen != m_generation || !m_active || m_paused) return;
    attachClock();
}

void Effect::play() {
    auto self = weak_from_this().lock();
    std::weak_ptr<int> alive = m_alive;
    // Must come before m_clock changes, because the task id belongs to the clock that issued it.
    detachClock();
    m_clock = Clock::currentShared();
    rewind();
    m_active = true;
    m_paused = false;
    m_position = 0;
    m_baseTime = m_clock->now();
    unsigned gen = m_generation;
    driveTo(0, true);
    if (alive.expired() || gen != m_generation || !m_active) return;
    attachClock();
}

void Effect::stop() {
    if (!m_active) return;
    auto self = weak_from_this().lock();
    m_active = false;
    m_paused = false;
    detachClock();
    if (m_started) {
        abortRun();
    } else {
        // Stopped during its start delay: the end notice still goes out.
        ++m_generation;
        m_finished = true;
        notify(EffectEvent::EFFECT_END);
    }
}

void Effect::end() {
    if (!m_active) return;
    auto self = weak_from_this().lock();
    std::weak_ptr<int> alive = m_alive;
    TimeMs total = totalDuration();
    if (total >= FOREVER) {
        // An endless effect ends at the close of its current repetition.
        if (!m_started) driveTo(m_startDelay, false);
        if (alive.expired() || !m_active) return;
        applyLocal(duration());
        if (alive.expired() || !m_active) return;
        finishRun();
        return;
    }
    m_position = total;
    driveTo(total, true);
}

void Effect::pause() {
    if (!m_active || m_paused) return;
    if (m_clock) {
        TimeMs now = m_clock->now();
        // Banks the time since the last tick, so the position is that of the pause and not of the
        // last frame.
        m_position = std::min(m_position + (now - m_baseTime), totalDuration());
        m_baseTime = now;
    }
    m_paused = true;
    detachClock();
}

void Effect::resume() {
    if (!m_active || !m_paused) return;
    m_paused = false;
    // Takes a new base time, so the paused span is not counted.
    attachClock();
}

void Effect::seek(TimeMs position) {
    auto self = weak_from_this().lock();
    std::weak_ptr<int> alive = m_alive;
    if (!m_active) {
        m_clock = Clock::currentShared();
        rewind();
        m_active = true;
        m_paused = true;
        m_position = 0;
    }
    TimeMs total = totalDuration();
    position = std::clamp<TimeMs>(position, 0, total);
    if (position < m_position) {
        // Going back: children run again from where the playhead lands; this effect keeps its start.
        ++m_generation;
        m_iteration = -1;
        m_finished = false;
        rewindChildren();
    }
    m_position = position;
    if (m_clock) m_baseTime = m_clock->now();
    // Read after the increment above, so a difference below means that a listener intervened.
    unsigned gen = m_generation;
    // A paused effect holds at its end; it finishes when resumed.
    driveTo(position, !m_paused);
    if (alive.expired() || gen != m_generation || !m_active || m_paused) return;
    attachClock();
}

TimeMs Effect::playheadTime() const {
    // m_position is only as fresh as the last tick, so a running effect adds the time since then.
    if (m_active && !m_paused && m_clock)
        return std::min(m_position + (m_clock->now() - m_baseTime), totalDuration());
    return m_position;
}

} // namespace platform

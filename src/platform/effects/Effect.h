#pragma once
// Base of the timed effects: a timeline (start delay, duration, repeats) driven by the clock, with
// play, stop, end, pause, resume and seek, and "effectStart"/"effectEnd" notices on itself.

#include "platform/effects/Easing.h"
#include "platform/effects/EffectEvent.h"
#include "platform/events/EventDispatcher.h"
#include "platform/timing/Clock.h"

#include <limits>
#include <memory>

namespace platform {

class CompositeEffect;

class Effect : public EventDispatcher, public std::enable_shared_from_this<Effect> {
public:
    // Length of an endless timeline.
    static constexpr TimeMs FOREVER = std::numeric_limits<TimeMs>::max() / 4;

    Effect();
    ~Effect() override;

    // Length of one repetition (composites reckon theirs from their children).
    virtual TimeMs duration() const { return m_duration; }
    void setDuration(TimeMs ms) { m_duration = ms < 0 ? 0 : ms; }
    TimeMs startDelay() const { return m_startDelay; }
    void setStartDelay(TimeMs ms) { m_startDelay = ms < 0 ? 0 : ms; }
    // Repetitions of the run; 0 repeats until stopped. Default 1.
    int repeatCount() const { return m_repeatCount; }
    void setRepeatCount(int n) { m_repeatCount = n < 0 ? 1 : n; }
    void setRepeatDelay(TimeMs ms) { m_repeatDelay = ms < 0 ? 0 : ms; }
    // Easing of a leaf effect's fraction (default linear); composites pass time on unchanged.
    void setEaser(Easer easer) { m_easer = easer ? std::move(easer) : Easing::linear(); }
    const Easer& easer() const { return m_easer; }

    // The whole timeline from play(): delay, repetitions and the gaps between them; FOREVER if endless.
    TimeMs totalDuration() const;

    // Starts from the beginning; an effect already playing restarts (its abandoned run sends no end).
    void play();
    // Stops where it is and sends "effectEnd" (also to children that had started).
    void stop();
    // Jumps to the final values and sends the remaining notices, "effectEnd" last.
    void end();
    void pause();
    void resume();
    // Moves the playhead (clamped to the timeline). An idle effect starts, paused, at that position.
    void seek(TimeMs position);
    // Milliseconds since play(), the start delay included.
    TimeMs playheadTime() const;
    // From play() until the end notice; a paused effect is still playing.
    bool isPlaying() const { return m_active; }
    bool isPaused() const { return m_active && m_paused; }

protected:
    // Leaf effects: show the eased fraction (0..1) of the current repetition.
    virtual void update(double fraction) { (void)fraction; }
    // Runs when the start delay has passed, before "effectStart": leaf effects take their start values.
    virtual void started() {}
    // Shows local time (0..duration) of the current repetition; leaves ease it and call update().
    virtual void applyLocal(TimeMs local);
    // Composites: forget the children's run state so that they can run again.
    virtual void rewindChildren() {}
    // Composites: send the end notice of children that started and did not end.
    virtual void abortChildren() {}
    // The earliest moment after local time t (within one repetition) when something starts or ends.
    virtual TimeMs nextLocalBoundary(TimeMs t) const {
        (void)t;
        return FOREVER;
    }
    // A leaf whose target is gone; the effect it drives on its own then stops.
    virtual bool targetGone() const { return false; }

    // Run-state generation: changes on every restart or abort, so a loop can tell it was overtaken.
    unsigned generation() const { return m_generation; }

private:
    friend class CompositeEffect;

    int effectiveRepeatCount() const;
    TimeMs activeDuration() const;
    // Drives this effect to position p of its own timeline, sending start and end notices on the way.
    void driveTo(TimeMs p, bool mayFinish);
    TimeMs nextBoundary(TimeMs p) const;
    void rewind();
    void abortRun();
    void finishRun();
    void attachClock();
    void detachClock();
    void tick();
    void notify(const char* type);

    TimeMs m_duration = 500;
    TimeMs m_startDelay = 0;
    int m_repeatCount = 1;
    TimeMs m_repeatDelay = 0;
    Easer m_easer = Easing::linear();

    // Run state of this node.
    bool m_started = false;
    bool m_finished = false;
    long long m_iteration = -1;
    unsigned m_generation = 0;

    // Set only on the effect that was played itself (the root of a running tree).
    bool m_active = false;
    bool m_paused = false;
    TimeMs m_position = 0;
    TimeMs m_baseTime = 0;
    std::shared_ptr<Clock> m_clock;
    Connection m_frame;
    Clock::TaskId m_boundaryTask = 0;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace platform

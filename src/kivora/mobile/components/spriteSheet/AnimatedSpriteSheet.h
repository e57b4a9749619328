#pragma once
// A view that plays every frame of its sprite sheet in atlas order, one per display frame.

#include "kivora/mobile/components/spriteSheet/BaseSpriteSheet.h"
#include "platform/timing/Clock.h"

#include <functional>
#include <map>

namespace kivora::mobile {

class AnimatedSpriteSheet : public BaseSpriteSheet {
public:
    static constexpr const char* ANIM_START = "animStart";
    static constexpr const char* ANIM_END = "animEnd";
    static constexpr const char* AUTO_PLAY_CHANGE = "autoPlayChange";
    static constexpr const char* START_DELAY_CHANGE = "startDelayChange";
    static constexpr const char* REPEAT_COUNT_CHANGE = "repeatCountChange";

    AnimatedSpriteSheet();
    ~AnimatedSpriteSheet() override;

    // Starts now, or after startDelay ms; nothing while playing or while a start is pending.
    void play();
    // Cancels a pending start and stops; the frame index stays.
    void stop();
    // Stops and rewinds to frame 0.
    void reset();
    // Drops the frame scripts, stops, forgets the frame drawn last, frees a disposable sheet.
    void dispose() override;

    bool playing() const { return m_playing; }
    bool startPending() const { return m_pendingStart.pending(); }
    unsigned currentFrame() const { return m_index; }

    // Play whenever the view takes a new sheet or scale.
    bool autoPlay() const { return m_autoPlay; }
    void setAutoPlay(bool on);
    unsigned startDelay() const { return m_startDelay; }
    void setStartDelay(unsigned ms);
    // 0 loops for ever; any other value ends after one pass.
    unsigned repeatCount() const { return m_repeatCount; }
    void setRepeatCount(unsigned count);

    // Called each time the frame of that index is about to be drawn by a frame step; an empty
    // function removes it.
    void setFrameScript(unsigned index, std::function<void()> script);

protected:
    void measure() override;
    void updateSpriteSheet() override;

private:
    void start();
    void frameStep();
    void drawIndex(unsigned index);

    bool m_playing = false;
    platform::ScheduledCall m_pendingStart;
    platform::Connection m_frameListener;
    unsigned m_index = 0;
    SheetFramePtr m_lastDrawn;
    std::map<unsigned, std::function<void()>> m_frameScripts;
    bool m_autoPlay = false;
    unsigned m_startDelay = 0;
    unsigned m_repeatCount = 0;
};

} // namespace kivora::mobile

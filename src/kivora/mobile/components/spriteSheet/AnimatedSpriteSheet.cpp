#include "kivora/mobile/components/spriteSheet/AnimatedSpriteSheet.h"

namespace kivora::mobile {

AnimatedSpriteSheet::AnimatedSpriteSheet() = default;
AnimatedSpriteSheet::~AnimatedSpriteSheet() = default;

void AnimatedSpriteSheet::play() {
    if (m_playing || m_pendingStart.pending()) return;
    if (m_startDelay > 0) {
        std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
        m_pendingStart = platform::ScheduledCall(m_startDelay, [weak] {
            if (auto self = std::static_pointer_cast<AnimatedSpriteSheet>(weak.lock())) self->start();
        });
        return;
    }
    start();
}

void AnimatedSpriteSheet::start() {
    m_pendingStart.reset();
    m_playing = true;
    invalidateProperties();
    invalidateDisplayList();
    platform::Event e(ANIM_START);
    dispatchEvent(e);
}

void AnimatedSpriteSheet::stop() {
    m_pendingStart.reset();
    m_frameListener.reset();
    m_playing = false;
}

void AnimatedSpriteSheet::reset() {
    stop();
    m_index = 0;
}

void AnimatedSpriteSheet::dispose() {
    m_frameScripts.clear();
    stop();
    m_lastDrawn = nullptr;
    BaseSpriteSheet::dispose();
}

void AnimatedSpriteSheet::setAutoPlay(bool on) {
    if (on == m_autoPlay) return;
    m_autoPlay = on;
    platform::Event e(AUTO_PLAY_CHANGE);
    dispatchEvent(e);
}

void AnimatedSpriteSheet::setStartDelay(unsigned ms) {
    if (ms == m_startDelay) return;
    m_startDelay = ms;
    platform::Event e(START_DELAY_CHANGE);
    dispatchEvent(e);
}

void AnimatedSpriteSheet::setRepeatCount(unsigned count) {
    if (count == m_repeatCount) return;
    m_repeatCount = count;
    platform::Event e(REPEAT_COUNT_CHANGE);
    dispatchEvent(e);
}

void AnimatedSpriteSheet::setFrameScript(unsigned index, std::function<void()> script) {
    if (script)
        m_frameScripts[index] = std::move(script);
    else
        m_frameScripts.erase(index);
}

void AnimatedSpriteSheet::measure() {
    if (m_spriteSheetDirty || m_ratioChanged)
        setMeasuredSize(maxSymbolWidth() * scaleX(), maxSymbolHeight() * scaleY());
}

void AnimatedSpriteSheet::updateSpriteSheet() {
    if (m_spriteSheetDirty) {
        if (!m_playing && !m_pendingStart.pending()) {
            stop();
            m_lastDrawn = nullptr;
        }
        m_index = 0;
        if (m_autoPlay) {
            play();
            // Shown from the first drawing on, not from the first frame step: that step then finds
            // this frame drawn and only moves on, so the steps keep their times.
            if (!m_lastDrawn) drawIndex(0);
        } else {
            drawIndex(0);
        }
    }
    if (m_playing) {
        if (!m_frameListener.connected()) {
            std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
            m_frameListener = platform::Clock::current().onFrame([weak] {
                if (auto self = std::static_pointer_cast<AnimatedSpriteSheet>(weak.lock())) self->frameStep();
            });
        }
    } else {
        m_frameListener.reset();
    }
}

void AnimatedSpriteSheet::drawIndex(unsigned index) {
    SheetFramePtr frame = data() ? data()->frameAt(index) : nullptr;
    // No sheet, no such frame (an atlas without frames) or no bitmap: nothing is shown.
    if (!frame || !data()->bitmapData()) {
        clearDrawing();
        return;
    }
    drawFrame(*frame);
    m_lastDrawn = std::move(frame);
}

void AnimatedSpriteSheet::frameStep() {
    if (!m_playing) {
        stop();
        return;
    }
    unsigned total = data() ? data()->totalFrames() : 0;
    if (total == 0) return; // nothing to play until a sheet with frames arrives
    // A shorter sheet taken since the last update must not leave the index past its end.
    if (m_index >= total) m_index = 0;

    auto script = m_frameScripts.find(m_index);
    if (script != m_frameScripts.end()) {
        // A copy: the script may replace or drop itself, or change the sheet.
        auto fn = script->second;
        fn();
        total = data() ? data()->totalFrames() : 0;
        if (total == 0) return;
        if (m_index >= total) m_index = 0;
    }

    SheetFramePtr frame = data()->frameAt(m_index);
    // Equal frames in a run share one object and are drawn once; the held pointer keeps the
    // identity test sound even if the sheet re-parsed meanwhile.
    if (data()->bitmapData() && frame && frame != m_lastDrawn) {
        drawFrame(*frame);
        m_lastDrawn = frame;
    }

    if (++m_index >= total) {
        m_index = 0;
        if (m_repeatCount != 0) {
            stop();
            platform::Event e(ANIM_END);
            dispatchEvent(e);
        }
    }
}

} // namespace kivora::mobile

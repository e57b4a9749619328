#pragma once
// The found-word popup: shows the found object's word in large letters over the running level for
// three seconds, without pausing it (an edition feature, off in this build).

#include "kivora/lumenfind/popups/TwinScenePopup.h"
#include "platform/timing/Clock.h"

#include <memory>
#include <string>

namespace platform {
class Bitmap;
class Timer;
} // namespace platform

namespace kivora::mobile {
class SpriteSheetButton;
}

namespace kivora::lumenfind {

class WordLabel;

class WordPopup : public TwinScenePopup {
public:
    // The dialogue picture's width, and the room kept on each side of the word.
    static constexpr float DIALOGUE_WIDTH = 720;
    static constexpr float DIALOGUE_HEIGHT = 250;
    static constexpr float WORD_MARGIN = 40;
    static constexpr platform::TimeMs TIMER_DELAY = 3000;

    WordPopup();
    ~WordPopup() override;

    void postConstruct() override;

    void onClose();
    void onTimerComplete();
    void onLevelComplete();
    // Drops the level listeners and the timer and clears the popping word.
    void reset();
    void fitWord();

    const std::string& word() const { return m_word; }
    const std::shared_ptr<WordLabel>& text() const { return m_text; }
    const std::shared_ptr<kivora::mobile::SpriteSheetButton>& closebtn() const { return m_closebtn; }

private:
    void onAddedToStage();
    void onRemovedFromStage();

    std::string m_word;
    std::shared_ptr<platform::Bitmap> m_background;
    std::shared_ptr<WordLabel> m_text;
    std::shared_ptr<kivora::mobile::SpriteSheetButton> m_closebtn;
    std::shared_ptr<platform::Timer> m_timer;
    platform::ConnectionBag m_levelListeners;
    platform::ConnectionBag m_listeners;
    platform::Connection m_timerListener;
};

} // namespace kivora::lumenfind

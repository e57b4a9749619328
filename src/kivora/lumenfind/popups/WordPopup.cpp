/*
 * Shows one word over a picture and closes after three seconds, on its button, on a click outside
 * or when the level ends. The constructor builds the elements and both theme looks, postConstruct
 * picks one look and fits the word to it, and arrival on the stage starts the timer and the level
 * listeners. Leaving the stage runs reset(), which undoes what the arrival set up. The word comes
 * in through LMFGlobals::PoppingWord, which reset() empties again.
 */
#include "kivora/lumenfind/popups/WordPopup.h"

#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/components/WordLabel.h"
#include "kivora/lumenfind/events/LevelEvent.h"
#include "kivora/lumenfind/level/ILevel.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Label.h"
#include "platform/display/MouseEvent.h"
#include "platform/timing/Timer.h"

namespace kivora::lumenfind {

// The word is copied here, so the opener must set PoppingWord before it makes the popup; a later
// change does not reach this one.
WordPopup::WordPopup()
    : m_word(LMFGlobals::PoppingWord), m_background(std::make_shared<platform::Bitmap>()),
      m_text(std::make_shared<WordLabel>()),
      m_closebtn(std::make_shared<kivora::mobile::SpriteSheetButton>()) {
    m_background->setBundleSource(SkinAssets::DIALOGUE_BACKGROUND.bundle(),
                                  SkinAssets::DIALOGUE_BACKGROUND.key());
    m_background->setMouseEnabled(false);
    m_background->setSize(DIALOGUE_WIDTH, DIALOGUE_HEIGHT);
    m_text->setName("text");
    m_text->setText(m_word);
    m_text->setMouseEnabled(false);
    m_closebtn->setName("closebtn");
    addElement(m_background);
    addElement(m_text);
    addElement(m_closebtn);

    addState(SkinAssets::SKIN_BLUE);
    addState(SkinAssets::SKIN_STEAMPUNK);
    // Weak pointers, because the state overrides keep copies of this lambda and would otherwise
    // hold the label and button themselves.
    std::weak_ptr<WordLabel> text = m_text;
    std::weak_ptr<kivora::mobile::SpriteSheetButton> close = m_closebtn;
    auto look = [text, close](int size, std::optional<int> spacing, const char* up, const char* down) {
        if (auto t = text.lock()) {
            t->setFontSize(size);
            // No spacing clears the style instead of leaving it alone, so the 150 of "steampunk"
            // cannot linger after a change to "blue".
            if (spacing)
                t->setStyle("letterSpacing", *spacing);
            else
                t->clearStyle("letterSpacing");
        }
        if (auto c = close.lock()) {
            c->setStyle("frameUp", std::string(up));
            c->setStyle("frameDown", std::string(down));
        }
    };
    // The undo step is empty because each look sets every value the other one sets.
    addStateOverride(
        SkinAssets::SKIN_BLUE, [look] { look(140, std::nullopt, "closebig0001", "closebig0002"); }, [] {});
    addStateOverride(
        SkinAssets::SKIN_STEAMPUNK, [look] { look(175, 150, "closespBig0001", "closespBig0002"); }, [] {});

    m_listeners +=
        m_closebtn->addEventListener(platform::MouseEvent::CLICK, [this](platform::Event&) { onClose(); });
    m_listeners += addEventListener(ADDED_TO_STAGE, [this](platform::Event& e) {
        // Only the popup's own arrival counts; acting on an event from a child would start the
        // timer a second time.
        if (e.target() == this) onAddedToStage();
    });
    m_listeners += addEventListener(REMOVED_FROM_STAGE, [this](platform::Event& e) {
        if (e.target() == this) onRemovedFromStage();
    });
}

WordPopup::~WordPopup() = default;

void WordPopup::postConstruct() {
    TwinScenePopup::postConstruct();
    setOutsideClickClose(true);
    // The sheet goes in before fitWord(), which places the button by its preferred size.
    m_closebtn->setData(sheetData());
    // Just two states are registered, so any theme other than "steampunk" takes the "blue" look.
    setCurrentState(SkinAssets::currentSkin() == SkinAssets::SKIN_STEAMPUNK ? SkinAssets::SKIN_STEAMPUNK
                                                                            : SkinAssets::SKIN_BLUE);
    // Last, since it measures the word at the font size the state has just set.
    fitWord();
}

void WordPopup::fitWord() {
    // The theme's size suits a short word; a longer one is drawn smaller to stay on the picture.
    m_text->validateNow();
    // Without a text display the width counts as 0 and the word keeps its size.
    const auto& shown = m_text->textDisplay();
    const float width = shown ? shown->measuredWidth() : 0;
    // 720 - 2 * 40 leaves 640. A word measured 800 wide gives r = 0.8, so size 140 becomes 112,
    // cut down to a whole number.
    const float room = DIALOGUE_WIDTH - 2 * WORD_MARGIN;
    if (width > room && width > 0) {
        const float r = room / width;
        m_text->setFontSize(int(float(m_text->fontSize()) * r));
        // The theme's spacing shrinks with the letters, or it alone would overflow.
        if (const float spacing = shown->format().letterSpacing; spacing > 0)
            m_text->setStyle("letterSpacing", int(spacing * r));
    }
    // The word in the middle of the picture; the close button on its top right corner, off the word.
    m_text->validateNow();
    m_text->setPosition((DIALOGUE_WIDTH - m_text->width()) / 2, (DIALOGUE_HEIGHT - m_text->height()) / 2);
    const float bw = m_closebtn->preferredWidth(), bh = m_closebtn->preferredHeight();
    // A quarter of the button hangs over the right edge and a quarter over the top: at 60 by 60 it
    // sits at (675, -15).
    m_closebtn->setPosition(DIALOGUE_WIDTH - bw * 0.75f, -bh * 0.25f);
}

void WordPopup::onAddedToStage() {
    if (auto level = gameData ? gameData->currentLevel() : nullptr) {
        // shared_from_this() needs the popup to be held by a shared_ptr already, so this cannot
        // move to the constructor.
        auto owner = platform::ListenerOptions::ownedBy(shared_from_this());
        auto end = [this](platform::Event&) { onLevelComplete(); };
        m_levelListeners += level->addEventListener(LevelEvent::LEVEL_COMPLETE, end, owner);
        m_levelListeners += level->addEventListener(LevelEvent::LEVEL_FAILED, end, owner);
    }
    m_timer = std::make_shared<platform::Timer>(TIMER_DELAY);
    m_timerListener = m_timer->addEventListener(platform::TimerEvent::TIMER,
                                                [this](platform::Event&) { onTimerComplete(); });
    m_timer->start();
}

void WordPopup::onRemovedFromStage() {
    reset();
}

void WordPopup::onTimerComplete() {
    close();
}

void WordPopup::onClose() {
    close();
}

void WordPopup::onLevelComplete() {
    reset();
    close();
}

// May run twice, as when the level ends and the popup then leaves the stage; the second pass finds
// empty bags and no timer.
void WordPopup::reset() {
    m_levelListeners.clear();
    LMFGlobals::PoppingWord.clear();
    m_timerListener.reset();
    if (m_timer) m_timer->stop();
    m_timer.reset();
}

} // namespace kivora::lumenfind

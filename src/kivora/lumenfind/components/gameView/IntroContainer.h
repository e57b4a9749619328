/*
 * Declares a box whose state is a page list, an index into it and a flag that is handed back on
 * closing. The child parts are null until createChildren has run, so the methods that can be
 * called earlier check for them or call initialize first.
 */
#pragma once
// The play screen's dialogue box: paged texts with a speaker picture, for a level's intro pages and
// the magnifier instructions; announces its closing on the bus and leaves hiding to the screen.

#include "kivora/lumenfind/components/BeanGroup.h"
#include "kivora/mobile/components/spriteSheet/EmbeddedAsset.h"
#include "platform/events/Connection.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class Bitmap;
class Event;
class Shape;
} // namespace platform

namespace kivora::mobile {
class SpriteSheetButton;
}

namespace kivora::lumenfind {

class IGameData;
class IScaler;
class LMFLabel;

class IntroContainer : public BeanGroup {
public:
    static constexpr const char* LEADING_SPACES = "";
    static constexpr const char* BUTTON_LEFT = "button_left";
    static constexpr const char* BUTTON_RIGHT = "button_right";
    static constexpr const char* CLOSE_BUTTON = "close_button";
    static constexpr std::uint32_t BACKDROP_COLOR = 0x000000;
    static constexpr float BACKDROP_ALPHA = 0.5f;
    static constexpr int TEXT_SIZE = 26;
    // The floor for fitText: a page too long even at this size is still shown at it, not cut or
    // split.
    static constexpr int MIN_TEXT_SIZE = 14;

    IntroContainer();
    ~IntroContainer() override;

    void inject(platform::BeanContext& context) override;

    // Replaces the pages and starts again at the first one. The restart flag does not affect the
    // box; it comes back in the closing event for the listener to act on.
    void showContent(std::vector<std::string> pages, bool restart = true, int promoNum = -1);
    // Brings the box in line with the current page index, and closes it if the index is past the
    // last page.
    void changeText();
    // A tap on one of the page buttons, told by its name.
    void handleButtons(const std::string& buttonId);
    void handleClose();
    void changeImage(int promoNum);

    // Every run of line breaks becomes one empty line between paragraphs.
    static std::string formatPage(const std::string& page);

    const std::vector<std::string>& intro() const { return m_intro; }
    int currentPage() const { return m_currentPage; }
    bool restartNarration() const { return m_restartNarration; }
    const mobile::EmbeddedAsset& dialogueImage() const { return m_dialogueImage; }
    const std::string& rightArrowFrameUp() const { return m_rightArrowFrameUp; }

    const std::shared_ptr<platform::Shape>& backdrop() const { return m_backdrop; }
    const std::shared_ptr<platform::Group>& dialogueContainer() const { return m_dialogueContainer; }
    const std::shared_ptr<LMFLabel>& theText() const { return m_theText; }
    const std::shared_ptr<mobile::SpriteSheetButton>& buttonLeft() const { return m_buttonLeft; }
    const std::shared_ptr<mobile::SpriteSheetButton>& buttonRight() const { return m_buttonRight; }
    const std::shared_ptr<mobile::SpriteSheetButton>& closeButton() const { return m_closeButton; }

    // Filled by inject and null before it; the scaler is passed on to the label once both exist.
    std::shared_ptr<IGameData> gameData;
    std::shared_ptr<IScaler> scaler;

protected:
    void createChildren() override;
    void updateDisplayList(float width, float height) override;

private:
    std::shared_ptr<mobile::SpriteSheetButton> makeButton(const std::string& name, const std::string& up,
                                                          const std::string& down);
    void applyRightFrames();
    void fitText(float width, float height);

    std::vector<std::string> m_intro;
    // Counted from 0. After the right button has closed the box it equals the number of pages,
    // until showContent sets it back, so check it before using it as an index.
    int m_currentPage = 0;
    bool m_restartNarration = true;
    // Kept here as well as in the button's styles, so makeButton can start from them and
    // applyRightFrames can set them again.
    std::string m_rightArrowFrameUp = "dialogue_arrow_up";
    std::string m_rightArrowFrameDown = "dialogue_arrow_down";
    mobile::EmbeddedAsset m_dialogueImage;

    std::shared_ptr<platform::Shape> m_backdrop;
    std::shared_ptr<platform::Group> m_dialogueContainer;
    std::shared_ptr<platform::Bitmap> m_boxPicture;
    std::shared_ptr<platform::Bitmap> m_speaker;
    std::shared_ptr<LMFLabel> m_theText;
    std::shared_ptr<mobile::SpriteSheetButton> m_buttonLeft;
    std::shared_ptr<mobile::SpriteSheetButton> m_buttonRight;
    std::shared_ptr<mobile::SpriteSheetButton> m_closeButton;
    // Holds the connections of the button taps and the speaker's READY notice, whose handler
    // captures a bare this. Being the last member, it is destroyed before the children it listens
    // to.
    platform::ConnectionBag m_listeners;
};

} // namespace kivora::lumenfind

#pragma once
// The popup that asks the player to rate the game: rate now, remind me later or never, each passed on
// as an outside-action event; the answer is stored by the rating controller, not here.

#include "kivora/lumenfind/popups/TwinScenePopup.h"

namespace platform {
class Bitmap;
class NineSlice;
class Group;
} // namespace platform

namespace kivora::mobile {
class SpriteSheetButton;
}

namespace kivora::lumenfind {

class RatePopup : public TwinScenePopup {
public:
    RatePopup();
    ~RatePopup() override;

    void postConstruct() override;

    // Closes the popup, then sends the answer (so that it goes out once, from a popup already gone).
    void answer(const std::string& eventType);

    const std::shared_ptr<kivora::mobile::SpriteSheetButton>& rateNowButton() const {
        return m_rateNowButton;
    }
    const std::shared_ptr<kivora::mobile::SpriteSheetButton>& remindLaterButton() const {
        return m_remindLaterButton;
    }
    const std::shared_ptr<kivora::mobile::SpriteSheetButton>& neverButton() const { return m_neverButton; }
    // The box picture, stretched under the buttons.
    const std::shared_ptr<platform::NineSlice>& background() const { return m_background; }

private:
    std::shared_ptr<platform::Group> m_panel;
    std::shared_ptr<platform::NineSlice> m_background;
    std::shared_ptr<platform::Group> m_buttons;
    std::shared_ptr<kivora::mobile::SpriteSheetButton> m_rateNowButton;
    std::shared_ptr<kivora::mobile::SpriteSheetButton> m_remindLaterButton;
    std::shared_ptr<kivora::mobile::SpriteSheetButton> m_neverButton;
    platform::ConnectionBag m_buttonListeners;
};

} // namespace kivora::lumenfind

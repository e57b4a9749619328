/*
 * Declares the widgets and handlers of the popup; the widgets exist from construction on, but the
 * label has no words until onCreation() and the buttons no sheet until postConstruct().
 */
#pragma once
// The popup that suggests image mode after word mode proved too hard: play the same level in image
// mode, or decline.

#include "kivora/lumenfind/popups/TwinScenePopup.h"

namespace platform {
class Bitmap;
class Group;
class Label;
} // namespace platform

namespace kivora::mobile {
class SpriteSheetButton;
}

namespace kivora::lumenfind {

class ILevelList;
class IScaler;
class PlateBox;

class TooHardPopup : public TwinScenePopup {
public:
    // Wrapping width of the label, which also sets the least width of the column around it.
    static constexpr float TEXT_WIDTH = 480;
    static constexpr const char* TEXT = "Word Mode too hard? Try Our Image Mode!";

    TooHardPopup();
    ~TooHardPopup() override;

    void inject(platform::BeanContext& context) override;
    void postConstruct() override;

    // Sets the words and has the column and the box measured again.
    void onCreation();
    // Handles the left button; closes the popup even when no image level is found.
    void onLevel();
    void onClose();

    const std::shared_ptr<platform::Label>& theText() const { return m_theText; }
    const std::shared_ptr<kivora::mobile::SpriteSheetButton>& buttonLeft() const { return m_buttonLeft; }
    const std::shared_ptr<kivora::mobile::SpriteSheetButton>& buttonRight() const { return m_buttonRight; }
    const std::shared_ptr<kivora::mobile::SpriteSheetButton>& closeButton() const { return m_closeButton; }

    // Set by inject(); onLevel() treats null as having no image level to start.
    std::shared_ptr<ILevelList> levelList;
    std::shared_ptr<IScaler> scaler;

private:
    std::shared_ptr<platform::Group> m_panel; // the column on the box's plate
    std::shared_ptr<PlateBox> m_box;
    std::shared_ptr<platform::Group> m_dialogueContainer;
    std::shared_ptr<platform::Bitmap> m_dialogueImage;
    std::shared_ptr<platform::Label> m_theText;
    std::shared_ptr<platform::Group> m_buttonRow;
    std::shared_ptr<kivora::mobile::SpriteSheetButton> m_buttonLeft;
    std::shared_ptr<kivora::mobile::SpriteSheetButton> m_buttonRight;
    std::shared_ptr<kivora::mobile::SpriteSheetButton> m_closeButton;
    // Declared last, so it is destroyed before the buttons whose listeners it holds.
    platform::ConnectionBag m_buttonListeners;
};

} // namespace kivora::lumenfind

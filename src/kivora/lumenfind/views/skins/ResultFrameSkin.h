#pragma once
// Base of the result screens' frames: the theme's background picture and the content area that holds
// the screen's own children; set up as a bean together with its screen.

#include "platform/inject/Bean.h"
#include "platform/ui/Skin.h"

#include <memory>

namespace platform {
class Bitmap;
class Group;
} // namespace platform

namespace kivora::mobile {
class SpriteSheetButton;
}

namespace kivora::lumenfind {

class IScaler;

class ResultFrameSkin : public platform::Skin, public platform::Bean {
public:
    static constexpr const char* CONTENT_GROUP = "contentGroup";

    ResultFrameSkin();
    ~ResultFrameSkin() override;

    void inject(platform::BeanContext& context) override;

    const std::shared_ptr<platform::Bitmap>& background() const { return m_background; }
    const std::shared_ptr<platform::Group>& contentGroup() const { return m_contentGroup; }
    // The frame's back button (frames that have one): "click" on "fx.click" when pressed,
    // MAIN_MENU_VIEW on the bus when released.
    const std::shared_ptr<kivora::mobile::SpriteSheetButton>& backButton() const { return m_backButton; }
    void onBackClick();

protected:
    void createChildren() override;
    void updateDisplayList(float width, float height) override;
    // Where the content area stands; by default the whole frame.
    virtual void layoutContent(float width, float height);
    // Frames with a back button call this in their constructor.
    void addBackButton();

private:
    std::shared_ptr<platform::Bitmap> m_background;
    std::shared_ptr<platform::Group> m_contentGroup;
    std::shared_ptr<kivora::mobile::SpriteSheetButton> m_backButton;
    std::shared_ptr<IScaler> m_scaler;
    platform::ConnectionBag m_listeners;
};

} // namespace kivora::lumenfind

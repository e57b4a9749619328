#pragma once
// The skin of every game popup: a dimming backdrop, the content centred over it, an opening effect
// with the "whoosh" sound, and closing on a tap outside the content.

#include "platform/display/MouseEvent.h"
#include "platform/inject/Bean.h"
#include "platform/timing/Clock.h"
#include "platform/ui/Skin.h"

#include <cstdint>
#include <memory>

namespace platform {
class Bitmap;
class Group;
class Parallel;
class Shape;
} // namespace platform

namespace kivora::mobile {
class SpriteSheet;
}

namespace kivora::lumenfind {

class IScaler;
class TwinScenePopup;

class PopupSkin : public platform::Skin, public platform::Bean {
public:
    static constexpr const char* POPUP_BACK = "popupBack";
    static constexpr const char* POPUP_CONTENT = "popupContent";
    static constexpr const char* CONTENT_GROUP = "contentGroup";
    static constexpr const char* STARS = "stars";
    static constexpr const char* POPUP_IMAGE = "popupImage";

    // The found-word popup's content stands this far right of the centre.
    static constexpr float WORD_OFFSET_X = 140;
    // The content fades in while it grows (the frame's opening, PopupFrame).
    static constexpr platform::TimeMs FADE_MS = 200;

    PopupSkin();
    ~PopupSkin() override;

    void inject(platform::BeanContext& context) override;
    // Sheet scale, the opening effect, and the found-word popup's look.
    void postConstruct() override;
    void preDestroy() override;

    std::shared_ptr<TwinScenePopup> host() const;
    double sheetScale() const { return m_sheetScale; }
    const std::shared_ptr<platform::Parallel>& completeEffect() const { return m_completeEffect; }

    std::shared_ptr<IScaler> scaler;

protected:
    void createChildren() override;
    void updateDisplayList(float width, float height) override;

private:
    void onTap(platform::MouseEvent& event);

    std::shared_ptr<platform::Shape> m_popupBack;
    std::shared_ptr<platform::Group> m_popupContent;
    std::shared_ptr<platform::Group> m_contentGroup;
    std::shared_ptr<kivora::mobile::SpriteSheet> m_stars;
    std::shared_ptr<platform::Bitmap> m_picture;
    std::shared_ptr<platform::Parallel> m_completeEffect;
    double m_sheetScale = 1;
    float m_contentOffsetX = 0;
    platform::ConnectionBag m_listeners;
};

} // namespace kivora::lumenfind

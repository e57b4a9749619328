#pragma once
// The skin of the alert's box: a light backdrop, the box on a nine-slice background around its
// text, and a close button.

#include "platform/inject/Bean.h"
#include "platform/ui/Skin.h"

#include <cstdint>
#include <memory>

namespace platform {
class Button;
class Group;
class NineSlice;
class Parallel;
class Shape;
} // namespace platform

namespace kivora::lumenfind {

class IScaler;

class AlertPopupSkin : public platform::Skin, public platform::Bean {
public:
    static constexpr const char* POPUP_BACK = "popupBack";
    static constexpr const char* POPUP_CONTENT = "popupContent";
    static constexpr const char* CONTENT_GROUP = "contentGroup";
    static constexpr const char* BACKGROUND_IMAGE = "backgroundImage";
    static constexpr const char* CLOSE_BUTTON = "closeButton";
    // A plain box of its own: a background with a title band would put the band's edge under the text.
    static constexpr const char* BACKGROUND_KEY = "alert_background";

    static constexpr float SIDE_PADDING = 50;
    static constexpr float INNER_PADDING_TOP = 70;
    static constexpr float INNER_PADDING_BOTTOM = 25;
    // The centre slice of the 400 by 200 "alert_background", in the picture's pixels: its rounded
    // corners and rim stay whole.
    static constexpr float GRID_X = 30, GRID_Y = 30, GRID_WIDTH = 340, GRID_HEIGHT = 140;
    static constexpr std::uint32_t BACK_COLOR = 0x000000;
    static constexpr float BACK_ALPHA = 0.4f;
    static constexpr float CLOSE_SIZE = 56;

    AlertPopupSkin();
    ~AlertPopupSkin() override;

    void inject(platform::BeanContext& context) override;

    // The box's opening effect; the game's alert opens without it.
    const std::shared_ptr<platform::Parallel>& completeEffect() const { return m_completeEffect; }
    const std::shared_ptr<platform::NineSlice>& background() const { return m_background; }

    std::shared_ptr<IScaler> scaler;

protected:
    void createChildren() override;
    void updateDisplayList(float width, float height) override;

private:
    void resizeBackground(float width, float height);

    std::shared_ptr<platform::Shape> m_popupBack;
    std::shared_ptr<platform::Group> m_popupContent;
    std::shared_ptr<platform::Group> m_contentGroup;
    std::shared_ptr<platform::Group> m_backgroundImage;
    std::shared_ptr<platform::NineSlice> m_background;
    std::shared_ptr<platform::Button> m_closeButton;
    std::shared_ptr<platform::Parallel> m_completeEffect;
    platform::ConnectionBag m_listeners;
};

} // namespace kivora::lumenfind

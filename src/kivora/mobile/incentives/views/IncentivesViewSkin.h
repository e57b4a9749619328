#pragma once
// The rewards screen's frame: its background picture, action bar, close button, and the vertical
// scroller holding the content group on a background rectangle (content taller than the screen
// scrolls). The content is laid out for a 480 by 800 screen and scaled to fit the application; the
// action bar follows the screen's density.

#include "platform/ui/Skin.h"

#include <memory>

namespace platform {
class Bitmap;
class Button;
class Group;
class UIComponent;
class VScroller;
} // namespace platform

namespace kivora::mobile::incentives {

class IncentivesActionBar;

class IncentivesViewSkin : public platform::Skin {
public:
    static constexpr float DESIGN_WIDTH = 480;
    static constexpr float DESIGN_HEIGHT = 800;
    static constexpr double DEFAULT_ACTION_BAR_DPI = 160;
    static constexpr float CLOSE_SIZE = 56;
    static constexpr float MARGIN = 12;
    static constexpr std::uint32_t RECT_COLOUR = 0xF4E9C8;
    static constexpr float RECT_ALPHA = 0.92f;

    IncentivesViewSkin();
    ~IncentivesViewSkin() override;

    static constexpr const char* SCALE_CHANGE = "scaleChange";

    // The content's scale: the smaller of application width / 480 and height / 800; SCALE_CHANGE
    // on the frame when a layout finds it changed.
    double scale() const { return m_scale; }
    const std::shared_ptr<IncentivesActionBar>& actionBar() const { return m_actionBar; }
    const std::shared_ptr<platform::Button>& closeButton() const { return m_closeButton; }
    const std::shared_ptr<platform::VScroller>& scroller() const { return m_scroller; }
    const std::shared_ptr<platform::Group>& contentGroup() const { return m_contentGroup; }
    const std::shared_ptr<platform::UIComponent>& backgroundRect() const { return m_backgroundRect; }

protected:
    void createChildren() override;
    void updateDisplayList(float width, float height) override;

private:
    void fitBackgroundRect();

    double m_scale = 1;
    std::shared_ptr<platform::Bitmap> m_background;
    std::shared_ptr<IncentivesActionBar> m_actionBar;
    std::shared_ptr<platform::Button> m_closeButton;
    std::shared_ptr<platform::VScroller> m_scroller;
    std::shared_ptr<platform::Group> m_contentGroup;
    std::shared_ptr<platform::UIComponent> m_backgroundRect;
};

} // namespace kivora::mobile::incentives

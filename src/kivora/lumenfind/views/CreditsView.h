#pragma once
// The credits: one tall picture scrolling up through the screen without end; a tap pauses it.

#include "kivora/lumenfind/views/MenuScreenView.h"
#include "platform/render/Mask.h"
#include "platform/timing/Clock.h"

#include <memory>

namespace platform {
class Bitmap;
class Move;
} // namespace platform

namespace kivora::lumenfind {

class CreditsView : public MenuScreenView {
public:
    static constexpr platform::TimeMs DURATION = 20000;
    static constexpr const char* STATE_BLUE = "blue";
    static constexpr const char* STATE_STEAMPUNK = "steampunk";
    // The visible part of the credits area, in design coordinates.
    static constexpr float AREA_WIDTH = 700;
    static constexpr float AREA_HEIGHT = 420;
    // The masks stand this far inside the area: the frame's outer rows, drawn smoothed, could let a
    // sliver of the words through at the very edge.
    static constexpr float MASK_INSET = 4;
    // The frame drawn over the scrolling picture (its opening is the window the credits are read in).
    static constexpr const char* FRAME_NAME = "creditsFrame";

    CreditsView();
    ~CreditsView() override;

    void onViewActivate();
    void onViewDeactivate();
    void onClick();
    void onMoveEnd();

    bool paused() const { return m_paused; }
    const std::shared_ptr<platform::Move>& textMove() const { return m_textMove; }
    // The height of the area the picture scrolls through.
    float contentHeight() const { return AREA_HEIGHT; }

    std::shared_ptr<platform::Bitmap> creditsImage;
    std::shared_ptr<platform::Group> creditsArea;
    platform::Mask ellipseMask;
    platform::Mask rectMask;

protected:
    void fillContent(platform::Group& content) override;
    void updateDisplayList(float width, float height) override;

private:
    // Start and end of one pass: from just below the area to just above it.
    void setPassEnds();
    void onPictureReady();
    float centreX() const;

    // The theme's background of the area: a pane behind the picture and a frame over it.
    std::shared_ptr<platform::Bitmap> m_areaBackground;
    std::shared_ptr<platform::Bitmap> m_areaFrame;
    std::shared_ptr<platform::Move> m_textMove;
    bool m_paused = false;
    platform::Connection m_moveEnd;
    platform::ConnectionBag m_listeners;
};

} // namespace kivora::lumenfind

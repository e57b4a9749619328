#pragma once
// A horizontal scroller: clips a content group to its own size and scrolls it by a finger drag with
// a throw that slows down on the clock; "touchInteractionEnd" once a drag and its throw have settled.

#include "platform/effects/Animate.h"
#include "platform/ui/Group.h"
#include "platform/ui/UIComponent.h"

#include <memory>
#include <vector>

namespace platform {

class HScroller : public UIComponent {
public:
    static constexpr const char* TOUCH_INTERACTION_START = "touchInteractionStart";
    static constexpr const char* TOUCH_INTERACTION_END = "touchInteractionEnd";
    // Pixels a press must travel before it becomes a drag (and no longer a tap).
    static constexpr float DRAG_THRESHOLD = 8;
    // Slowing of a throw, in pixels per ms per ms, and its longest run.
    static constexpr double THROW_DECELERATION = 0.003;
    static constexpr TimeMs MAX_THROW_MS = 2000;

    HScroller();
    ~HScroller() override;

    void setViewport(std::shared_ptr<Group> viewport);
    const std::shared_ptr<Group>& viewport() const { return m_viewport; }

    float horizontalScrollPosition() const { return m_position; }
    // Clamped to 0 .. maxScrollPosition().
    void setHorizontalScrollPosition(float position);
    // The content's laid-out width and the width shown.
    float contentWidth() const;
    float visibleWidth() const { return width(); }
    float maxScrollPosition() const;
    bool inTouchInteraction() const { return m_interacting; }
    bool isThrowing() const { return m_throw && m_throw->isPlaying(); }

protected:
    void measure() override;
    void updateDisplayList(float width, float height) override;

private:
    void onPress(Event& e);
    void onMove(Event& e);
    void onRelease(Event& e);
    void endInteraction();
    float localX(const Event& e) const;

    std::shared_ptr<Group> m_viewport;
    float m_position = 0;
    bool m_tracking = false;
    bool m_dragging = false;
    bool m_interacting = false;
    bool m_swallowClick = false;
    float m_pressX = 0;
    float m_pressPosition = 0;
    struct Sample {
        TimeMs t;
        float x;
    };
    std::vector<Sample> m_samples;
    std::shared_ptr<Animate> m_throw;
    Connection m_throwEnd;
    ConnectionBag m_listeners;
    ConnectionBag m_stageListeners;
};

} // namespace platform

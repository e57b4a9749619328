#pragma once
// A scroller: clips a content group to its own size and scrolls it along one direction by a finger
// drag with a throw that slows down on the clock; "touchInteractionEnd" once a drag and its throw
// have settled. Content that fits does not move.

#include "platform/effects/Animate.h"
#include "platform/ui/Group.h"
#include "platform/ui/UIComponent.h"

#include <memory>
#include <vector>

namespace platform {

enum class ScrollDirection { Horizontal, Vertical };

class Scroller : public UIComponent {
public:
    static constexpr const char* TOUCH_INTERACTION_START = "touchInteractionStart";
    static constexpr const char* TOUCH_INTERACTION_END = "touchInteractionEnd";
    // Pixels a press must travel before it becomes a drag (and no longer a tap).
    static constexpr float DRAG_THRESHOLD = 8;
    // Slowing of a throw, in pixels per ms per ms, and its longest run.
    static constexpr double THROW_DECELERATION = 0.003;
    static constexpr TimeMs MAX_THROW_MS = 2000;

    explicit Scroller(ScrollDirection direction);
    ~Scroller() override;

    ScrollDirection direction() const { return m_direction; }

    void setViewport(std::shared_ptr<Group> viewport);
    const std::shared_ptr<Group>& viewport() const { return m_viewport; }

    // Along the scroll direction: the position, clamped to 0 .. maxScrollPosition().
    float scrollPosition() const { return m_position; }
    void setScrollPosition(float position);
    // The content's laid-out length and the length shown.
    float contentLength() const;
    float visibleLength() const { return m_direction == ScrollDirection::Horizontal ? width() : height(); }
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
    // The pointer's local coordinate along the scroll direction.
    float localAlong(const Event& e) const;
    void placeViewport();

    ScrollDirection m_direction;
    std::shared_ptr<Group> m_viewport;
    float m_position = 0;
    bool m_tracking = false;
    bool m_dragging = false;
    bool m_interacting = false;
    bool m_swallowClick = false;
    float m_pressAt = 0;
    float m_pressPosition = 0;
    struct Sample {
        TimeMs t;
        float at;
    };
    std::vector<Sample> m_samples;
    std::shared_ptr<Animate> m_throw;
    Connection m_throwEnd;
    ConnectionBag m_listeners;
    ConnectionBag m_stageListeners;
};

} // namespace platform

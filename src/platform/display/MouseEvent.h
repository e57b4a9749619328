#pragma once
// A pointer event on the display tree (from the mouse or a finger), with its position on the stage
// and in the target's space.

#include "platform/events/Event.h"
#include "platform/render/Geometry.h"

namespace platform {

class MouseEvent : public Event {
public:
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_UP = "mouseUp";
    // A press and a release on the same object; sent to it after its "mouseUp".
    static constexpr const char* CLICK = "click";
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    // Sent to the object pressed when the release happens elsewhere.
    static constexpr const char* RELEASE_OUTSIDE = "releaseOutside";
    // The pointer entered or left an object (sent to each object entered or left; no bubbling).
    static constexpr const char* ROLL_OVER = "rollOver";
    static constexpr const char* ROLL_OUT = "rollOut";

    MouseEvent(std::string type, Point stagePoint, Point localPoint, bool bubbles = true,
               bool buttonDown = false, bool fromTouch = false)
        : Event(std::move(type), bubbles, false), stageX(stagePoint.x), stageY(stagePoint.y),
          localX(localPoint.x), localY(localPoint.y), buttonDown(buttonDown), fromTouch(fromTouch) {}

    float stageX;
    float stageY;
    // In the space of the object the event was sent to (its target).
    float localX;
    float localY;
    bool buttonDown;
    bool fromTouch;
};

} // namespace platform

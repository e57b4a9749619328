#pragma once
// Base of the layouts a Group delegates to: paddings, the elements taking part, and how an
// element's size is read and set.

#include "platform/display/DisplayObject.h"

#include <memory>
#include <vector>

namespace platform {

class Group;

class LayoutBase {
public:
    virtual ~LayoutBase() = default;

    float paddingLeft() const { return m_paddingLeft; }
    float paddingRight() const { return m_paddingRight; }
    float paddingTop() const { return m_paddingTop; }
    float paddingBottom() const { return m_paddingBottom; }
    void setPadding(float left, float top, float right, float bottom);
    void setPaddingTop(float v) { setPadding(m_paddingLeft, v, m_paddingRight, m_paddingBottom); }
    void setPaddingBottom(float v) { setPadding(m_paddingLeft, m_paddingTop, m_paddingRight, v); }

    // The group's content size for these elements.
    virtual Point measure(const std::vector<std::shared_ptr<DisplayObject>>& elements) const = 0;
    virtual void updateDisplayList(const std::vector<std::shared_ptr<DisplayObject>>& elements, float width,
                                   float height) const = 0;

    void setTarget(const std::shared_ptr<Group>& group) { m_target = group; }

protected:
    // Size taken in the parent: a component's preferred size, else the object's size, times its scale.
    static float elementWidth(const DisplayObject& e);
    static float elementHeight(const DisplayObject& e);
    // Places the element's top-left corner; components also get their preferred size.
    static void placeElement(DisplayObject& e, float x, float y);
    // A layout setting changed: the group measures and lays out again.
    void invalidateTarget() const;

private:
    float m_paddingLeft = 0, m_paddingRight = 0, m_paddingTop = 0, m_paddingBottom = 0;
    std::weak_ptr<Group> m_target;
};

} // namespace platform

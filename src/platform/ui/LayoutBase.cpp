/*
 * Holds the paddings and the size rules that the concrete layouts share. Reading and placing both
 * go by a component's preferred size, so what was measured is what gets placed. A changed setting
 * reaches the group through a weak pointer, so the layout does not keep its group alive.
 */
#include "platform/ui/LayoutBase.h"

#include "platform/ui/Group.h"

namespace platform {

void LayoutBase::setPadding(float left, float top, float right, float bottom) {
    m_paddingLeft = left;
    m_paddingTop = top;
    m_paddingRight = right;
    m_paddingBottom = bottom;
    invalidateTarget();
}

float LayoutBase::elementWidth(const DisplayObject& e) {
    if (auto* c = dynamic_cast<const UIComponent*>(&e)) return c->preferredWidth() * c->scaleX();
    return e.width() * e.scaleX();
}

float LayoutBase::elementHeight(const DisplayObject& e) {
    if (auto* c = dynamic_cast<const UIComponent*>(&e)) return c->preferredHeight() * c->scaleY();
    return e.height() * e.scaleY();
}

void LayoutBase::placeElement(DisplayObject& e, float x, float y) {
    if (auto* c = dynamic_cast<UIComponent*>(&e)) c->setActualSize(c->preferredWidth(), c->preferredHeight());
    e.setPosition(x, y);
}

void LayoutBase::invalidateTarget() const {
    // With no group set, or the group gone, a setting is just stored.
    if (auto g = m_target.lock()) {
        g->invalidateSize();
        g->invalidateDisplayList();
    }
}

} // namespace platform

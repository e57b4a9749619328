/*
 * Hands a container's measuring and placing to an exchangeable layout, and falls back to the plain
 * component measure when none is set. Both passes first make sure the layout knows its group, then
 * give it the same filtered children. The content size that a scroller reads is refreshed by the
 * update pass, or by the measure pass when there is no layout.
 */
#include "platform/ui/Group.h"

namespace platform {

void Group::setLayout(std::shared_ptr<LayoutBase> layout) {
    m_layout = std::move(layout);
    targetLayout();
    invalidateSize();
    invalidateDisplayList();
}

std::vector<std::shared_ptr<DisplayObject>> Group::layoutElements() const {
    std::vector<std::shared_ptr<DisplayObject>> out;
    for (const auto& c : children()) {
        // Only a component can opt out; a plain display object always takes part.
        if (auto ui = std::dynamic_pointer_cast<UIComponent>(c); ui && !ui->includeInLayout()) continue;
        out.push_back(c);
    }
    return out;
}

void Group::targetLayout() {
    // Set in a constructor, before a shared pointer holds the group: the passes point it here later.
    auto self = std::static_pointer_cast<Group>(weak_from_this().lock());
    m_layoutTargeted = m_layout && self;
    if (m_layoutTargeted) m_layout->setTarget(self);
}

void Group::measure() {
    if (m_layout && !m_layoutTargeted) targetLayout();
    if (!m_layout) {
        UIComponent::measure();
        m_contentWidth = measuredWidth();
        m_contentHeight = measuredHeight();
        return;
    }
    Point size = m_layout->measure(layoutElements());
    setMeasuredSize(size.x, size.y);
}

void Group::updateDisplayList(float width, float height) {
    if (m_layout && !m_layoutTargeted) targetLayout();
    if (!m_layout) {
        // Components without a layout keep their place and take their preferred size.
        for (const auto& c : children())
            if (auto ui = std::dynamic_pointer_cast<UIComponent>(c))
                ui->setActualSize(ui->preferredWidth(), ui->preferredHeight());
        return;
    }
    auto elements = layoutElements();
    m_layout->updateDisplayList(elements, width, height);
    // Taken from the elements and not from the width given: with a horizontal layout, a 500 wide
    // row in a 300 wide group still reports 500.
    Point content = m_layout->measure(elements);
    m_contentWidth = content.x;
    m_contentHeight = content.y;
}

void Group::childrenChanged() {
    invalidateSize();
    invalidateDisplayList();
}

} // namespace platform

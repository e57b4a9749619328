/*
 * Gives a panel a single centred column to hold its elements. The group is made in createChildren
 * and set as the "contentGroup" part, which IncentivesPanel fills; measuring and layout then just
 * follow that group.
 */
#include "kivora/mobile/incentives/skins/IncentivesViewScrollingSkin.h"

#include "platform/ui/Group.h"
#include "platform/ui/VerticalLayout.h"

namespace kivora::mobile::incentives {

IncentivesViewScrollingSkin::IncentivesViewScrollingSkin() {
    addState("disabled");
    addState("normal");
}

IncentivesViewScrollingSkin::~IncentivesViewScrollingSkin() = default;

void IncentivesViewScrollingSkin::createChildren() {
    m_contentGroup = std::make_shared<platform::Group>();
    auto column = std::make_shared<platform::VerticalLayout>();
    column->setGap(GAP);
    column->setHorizontalAlign(platform::HorizontalAlign::Center);
    m_contentGroup->setLayout(column);
    addChild(m_contentGroup);
    // Set last, when the group already has its layout and parent.
    setPart("contentGroup", m_contentGroup);
}

void IncentivesViewScrollingSkin::measure() {
    // The skin adds no border, so its size is exactly the column's preferred size.
    setMeasuredSize(m_contentGroup->preferredWidth(), m_contentGroup->preferredHeight());
}

void IncentivesViewScrollingSkin::updateDisplayList(float width, float height) {
    m_contentGroup->setPosition(0, 0);
    // The group gets the whole area, so its elements are centred across the panel's real width.
    m_contentGroup->setActualSize(width, height);
}

} // namespace kivora::mobile::incentives

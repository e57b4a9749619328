/*
 * Keeps the panel's elements in its own list and shows them in the skin's content group. Elements
 * may be added before or after the skin exists: early ones wait in the list until partAdded hands
 * them over, later ones also go straight into the group.
 */
#include "kivora/mobile/incentives/components/IncentivesPanel.h"

#include "kivora/mobile/incentives/skins/IncentivesViewScrollingSkin.h"
#include "platform/ui/Group.h"

namespace kivora::mobile::incentives {

IncentivesPanel::IncentivesPanel() {
    registerSkinPart("contentGroup", true);
    setSkinFactory([] { return std::make_shared<IncentivesViewScrollingSkin>(); });
}

IncentivesPanel::~IncentivesPanel() = default;

void IncentivesPanel::addElement(std::shared_ptr<platform::DisplayObject> element) {
    if (!element) return;
    // Recorded even when a group is there, so that a content group added later gets the full list.
    m_elements.push_back(element);
    if (auto group = skin() ? skin()->partAs<platform::Group>("contentGroup") : nullptr)
        group->addChild(element);
}

void IncentivesPanel::partAdded(const std::string& name,
                                const std::shared_ptr<platform::DisplayObject>& instance) {
    auto group = std::dynamic_pointer_cast<platform::Group>(instance);
    if (name != "contentGroup" || !group) return;
    // List order is the order of adding, and so the order in the column.
    for (const auto& e : m_elements)
        group->addChild(e);
}

} // namespace kivora::mobile::incentives

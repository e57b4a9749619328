#include "kivora/mobile/incentives/components/IncentivesActionBar.h"

#include "kivora/mobile/incentives/skins/Assets.h"
#include "kivora/mobile/incentives/skins/IncentivesActionBarSkin.h"
#include "platform/display/Label.h"
#include "platform/ui/Group.h"

namespace kivora::mobile::incentives {

IncentivesActionBar::IncentivesActionBar() : m_title(std::make_shared<platform::Label>()) {
    m_title->setFontFamily(Assets::TITLE_FONT);
    m_title->setFontSize(TITLE_SIZE);
    m_title->setColor(0xFFF4C0);
    m_title->setMouseEnabled(false);
    registerSkinPart("navigationGroup");
    // The only part registered with the extra true flag; the title is shown in this group.
    registerSkinPart("titleGroup", true);
    registerSkinPart("actionGroup");
    setSkinFactory([] { return std::make_shared<IncentivesActionBarSkin>(); });
}

IncentivesActionBar::~IncentivesActionBar() = default;

void IncentivesActionBar::setTitle(const std::string& title) {
    m_title->setText(title);
    // A new text can change the label's width, and with it the size the bar needs.
    invalidateSize();
}

// Joins a title word and a suffix for the other two lists. With no title content but some
// navigation content the result is "titleWithNavigation". The results must match the names in
// IncentivesActionBarSkin::STATES.
std::string IncentivesActionBar::getCurrentSkinState() const {
    std::string state = m_titleContent.empty() ? "title" : "titleContent";
    const bool action = !m_actionContent.empty(), navigation = !m_navigationContent.empty();
    // Both lists are tested first; otherwise a bar with action and navigation content would get
    // the name for just one of them.
    if (action && navigation) return state + "WithActionAndNavigation";
    if (navigation) return state + "WithNavigation";
    if (action) return state + "WithAction";
    return state;
}

void IncentivesActionBar::partAdded(const std::string& name,
                                    const std::shared_ptr<platform::DisplayObject>& instance) {
    (void)instance;
    if (name == "titleGroup") fill(name, m_titleContent);
    if (name == "navigationGroup") fill(name, m_navigationContent);
    if (name == "actionGroup") fill(name, m_actionContent);
}

// The group is looked up by part name in the current skin, so without a skin or that part only the
// state is invalidated.
void IncentivesActionBar::fill(const std::string& part, const Content& content) {
    invalidateSkinState();
    auto group = skin() ? skin()->partAs<platform::Group>(part) : nullptr;
    if (!group) return;
    // Emptying the group first lets a repeated fill replace the content instead of adding to it.
    group->removeChildren();
    // The plain title stands where no title content is given.
    if (part == "titleGroup" && content.empty()) group->addChild(m_title);
    for (const auto& c : content)
        group->addChild(c);
}

} // namespace kivora::mobile::incentives

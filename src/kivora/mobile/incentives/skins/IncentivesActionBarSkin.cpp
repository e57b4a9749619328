#include "kivora/mobile/incentives/skins/IncentivesActionBarSkin.h"

#include "kivora/mobile/incentives/skins/Assets.h"
#include "platform/display/Bitmap.h"
#include "platform/ui/Group.h"
#include "platform/ui/HorizontalLayout.h"

#include <algorithm>

namespace kivora::mobile::incentives {

IncentivesActionBarSkin::IncentivesActionBarSkin() {
    for (const char* state : STATES)
        addState(state);
}

IncentivesActionBarSkin::~IncentivesActionBarSkin() = default;

void IncentivesActionBarSkin::createChildren() {
    m_background = Assets::getImage("TopBarImage").instantiateBitmap();
    // Added before the row, so it is drawn behind the groups. Without the picture the bar still
    // works.
    if (m_background) addChild(m_background);
    m_row = std::make_shared<platform::Group>();
    auto row = std::make_shared<platform::HorizontalLayout>();
    row->setGap(GAP);
    row->setVerticalAlign(platform::VerticalAlign::Middle);
    m_row->setLayout(row);
    addChild(m_row);
    m_navigationGroup = std::make_shared<platform::Group>();
    m_titleGroup = std::make_shared<platform::Group>();
    m_actionGroup = std::make_shared<platform::Group>();
    // The list order is the order on screen: navigation at the left, then title, then action.
    for (const auto& g : {m_navigationGroup, m_titleGroup, m_actionGroup}) {
        g->setLayout(std::make_shared<platform::HorizontalLayout>());
        m_row->addChild(g);
    }
    // The part names must equal those IncentivesActionBar registers and tests in partAdded.
    setPart("navigationGroup", m_navigationGroup);
    setPart("titleGroup", m_titleGroup);
    setPart("actionGroup", m_actionGroup);
}

void IncentivesActionBarSkin::measure() {
    // The row is brought up to date first; otherwise its preferred width could predate the latest
    // content.
    m_row->validateNow();
    // A row 300 wide gives 300 + 2 * 10 = 320 by 80.
    setMeasuredSize(m_row->preferredWidth() + 2 * GAP, BAR_HEIGHT);
}

void IncentivesActionBarSkin::updateDisplayList(float width, float height) {
    if (m_background) {
        m_background->setPosition(0, 0);
        m_background->setSize(width, height);
    }
    // A bar 480 wide leaves the row 460, starting at 10. Below a width of 20 the row gets 0, not a
    // negative size.
    m_row->setActualSize(std::max(0.0f, width - 2 * GAP), height);
    m_row->setPosition(GAP, 0);
}

} // namespace kivora::mobile::incentives

/*
 * Holds the action bar's state names, measures and child groups. The constructor registers only
 * the states; createChildren makes the groups and must run before measure or updateDisplayList,
 * which use the row unchecked.
 */
#pragma once
// The rewards screen's action bar: its background picture and one row of the navigation, title and
// action groups. Its eight states look alike.

#include "platform/ui/Skin.h"

#include <memory>

namespace platform {
class Bitmap;
class Group;
} // namespace platform

namespace kivora::mobile::incentives {

class IncentivesActionBarSkin : public platform::Skin {
public:
    // These must match letter for letter what IncentivesActionBar::getCurrentSkinState builds:
    // "title" or "titleContent", alone or with one of three suffixes, 2 * 4 = 8 names.
    static constexpr const char* STATES[] = {"titleContentWithActionAndNavigation",
                                             "titleContentWithNavigation",
                                             "titleContentWithAction",
                                             "titleContent",
                                             "titleWithActionAndNavigation",
                                             "titleWithNavigation",
                                             "titleWithAction",
                                             "title"};
    static constexpr float BAR_HEIGHT = 80;
    // Serves both as the space between the groups and as the inset at each end of the row.
    static constexpr float GAP = 10;

    IncentivesActionBarSkin();
    ~IncentivesActionBarSkin() override;

    // The three group getters return null until createChildren has run.
    const std::shared_ptr<platform::Group>& navigationGroup() const { return m_navigationGroup; }
    const std::shared_ptr<platform::Group>& titleGroup() const { return m_titleGroup; }
    const std::shared_ptr<platform::Group>& actionGroup() const { return m_actionGroup; }

protected:
    void createChildren() override;
    void measure() override;
    void updateDisplayList(float width, float height) override;

private:
    // Can be null after createChildren, so it is checked before use.
    std::shared_ptr<platform::Bitmap> m_background;
    // Parent of the three groups; its preferred width decides the bar's measured width.
    std::shared_ptr<platform::Group> m_row;
    std::shared_ptr<platform::Group> m_navigationGroup;
    std::shared_ptr<platform::Group> m_titleGroup;
    std::shared_ptr<platform::Group> m_actionGroup;
};

} // namespace kivora::mobile::incentives

#pragma once
// The skin of the rewards screen's state panels: one vertical group, centred, as content group.

#include "platform/ui/Skin.h"

#include <memory>

namespace platform {
class Group;
}

namespace kivora::mobile::incentives {

class IncentivesViewScrollingSkin : public platform::Skin {
public:
    static constexpr float GAP = 14;

    IncentivesViewScrollingSkin();
    ~IncentivesViewScrollingSkin() override;

    const std::shared_ptr<platform::Group>& contentGroup() const { return m_contentGroup; }

protected:
    void createChildren() override;
    void measure() override;
    void updateDisplayList(float width, float height) override;

private:
    std::shared_ptr<platform::Group> m_contentGroup;
};

} // namespace kivora::mobile::incentives

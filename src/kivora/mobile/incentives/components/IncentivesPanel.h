#pragma once
// One state panel of the rewards screen: its elements in a column, drawn by IncentivesViewScrollingSkin.

#include "platform/ui/SkinnableComponent.h"

#include <memory>
#include <vector>

namespace kivora::mobile::incentives {

class IncentivesPanel : public platform::SkinnableComponent {
public:
    IncentivesPanel();
    ~IncentivesPanel() override;

    void addElement(std::shared_ptr<platform::DisplayObject> element);
    const std::vector<std::shared_ptr<platform::DisplayObject>>& elements() const { return m_elements; }

protected:
    void partAdded(const std::string& name,
                   const std::shared_ptr<platform::DisplayObject>& instance) override;

private:
    std::vector<std::shared_ptr<platform::DisplayObject>> m_elements;
};

} // namespace kivora::mobile::incentives

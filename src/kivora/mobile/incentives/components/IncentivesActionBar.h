#pragma once
// The rewards screen's action bar: a title (a plain text or content of its own) with optional
// navigation and action content, drawn by IncentivesActionBarSkin in the state that names what it holds.

#include "platform/ui/SkinnableComponent.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class Group;
class Label;
} // namespace platform

namespace kivora::mobile::incentives {

class IncentivesActionBar : public platform::SkinnableComponent {
public:
    using Content = std::vector<std::shared_ptr<platform::DisplayObject>>;
    static constexpr float TITLE_SIZE = 34;

    IncentivesActionBar();
    ~IncentivesActionBar() override;

    void setTitle(const std::string& title);
    const std::shared_ptr<platform::Label>& titleLabel() const { return m_title; }

protected:
    std::string getCurrentSkinState() const override;
    void partAdded(const std::string& name,
                   const std::shared_ptr<platform::DisplayObject>& instance) override;

private:
    void fill(const std::string& part, const Content& content);

    std::shared_ptr<platform::Label> m_title;
    Content m_titleContent;
    Content m_navigationContent;
    Content m_actionContent;
};

} // namespace kivora::mobile::incentives

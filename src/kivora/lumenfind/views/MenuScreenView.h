#pragma once
// Base of the menu screens: its frame is set up as a bean with the screen and torn down with it, and
// the screen's own children go into the frame's content area.

#include "kivora/lumenfind/views/base/BeanView.h"

#include <memory>

namespace platform {
class Group;
}

namespace kivora::lumenfind {

class MenuScreenView : public BeanView {
public:
    MenuScreenView();
    ~MenuScreenView() override;

protected:
    // Called once the frame's content area is known; the screen adds its children there.
    virtual void fillContent(platform::Group& content) { (void)content; }

    void joinedStage() override;
    void leftStage() override;
    void partAdded(const std::string& name,
                   const std::shared_ptr<platform::DisplayObject>& instance) override;

    platform::ConnectionBag m_buttonListeners;

private:
    std::shared_ptr<platform::Group> m_contentArea;
};

} // namespace kivora::lumenfind

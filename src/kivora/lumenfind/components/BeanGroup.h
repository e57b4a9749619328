#pragma once
// A group of the play screen's panels that takes its beans and the bus when it joins the display and
// is torn down when it leaves, so its bus handlers run only while it is shown.

#include "platform/inject/Bean.h"
#include "platform/ui/Group.h"

namespace kivora::lumenfind {

class BeanGroup : public platform::Group, public platform::Bean {
public:
    BeanGroup();
    ~BeanGroup() override;

protected:
    // Hooks after the set-up (beans injected, after-construction step run) and before the tear-down.
    virtual void joinedStage() {}
    virtual void leftStage() {}

private:
    platform::ConnectionBag m_stageListeners;
};

} // namespace kivora::lumenfind

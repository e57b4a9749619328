#pragma once
// A screen that takes its beans and the bus from the application's context each time it joins the
// display and is torn down each time it leaves, so its bus handlers run only while it is shown.

#include "platform/inject/Bean.h"
#include "platform/ui/View.h"

namespace kivora::lumenfind {

class BeanView : public platform::View, public platform::Bean {
public:
    BeanView();
    ~BeanView() override;

protected:
    // Hooks after the set-up (beans injected) and before the tear-down; both may be overridden.
    virtual void joinedStage() {}
    virtual void leftStage() {}

private:
    platform::ConnectionBag m_stageListeners;
};

} // namespace kivora::lumenfind

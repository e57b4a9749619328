#include "kivora/lumenfind/components/gameView/BeanGroup.h"

#include "kivora/lumenfind/popups/PopupBeans.h"

namespace kivora::lumenfind {

BeanGroup::BeanGroup() {
    m_stageListeners += addEventListener(ADDED_TO_STAGE, [this](platform::Event& e) {
        if (e.target() != this) return;
        PopupBeans::setUp(std::dynamic_pointer_cast<platform::Bean>(shared_from_this()));
        joinedStage();
    });
    m_stageListeners += addEventListener(REMOVED_FROM_STAGE, [this](platform::Event& e) {
        if (e.target() != this) return;
        leftStage();
        PopupBeans::tearDown(std::dynamic_pointer_cast<platform::Bean>(shared_from_this()));
    });
}

BeanGroup::~BeanGroup() = default;

} // namespace kivora::lumenfind

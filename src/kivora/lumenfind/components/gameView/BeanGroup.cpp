/*
 * Passes PopupBeans two callbacks at construction, through which stage changes reach joinedStage
 * and leftStage.
 */
#include "kivora/lumenfind/components/gameView/BeanGroup.h"

#include "kivora/lumenfind/popups/PopupBeans.h"

namespace kivora::lumenfind {

BeanGroup::BeanGroup() {
    PopupBeans::bindToDisplay(
        *this, m_stageListeners, [this] { joinedStage(); }, [this] { leftStage(); });
}

BeanGroup::~BeanGroup() = default;

} // namespace kivora::lumenfind

/*
 * Ties set-up and tear-down to joining and leaving the display; the lambdas call the virtual
 * hooks, so subclass overrides run.
 */
#include "kivora/lumenfind/components/BeanGroup.h"

#include "kivora/lumenfind/runtime/RuntimeInjector.h"

namespace kivora::lumenfind {

BeanGroup::BeanGroup() {
    RuntimeInjector::bindToDisplay(
        *this, m_stageListeners, [this] { joinedStage(); }, [this] { leftStage(); });
}

BeanGroup::~BeanGroup() = default;

} // namespace kivora::lumenfind

/*
 * Gives RuntimeInjector lambdas that call the virtual hooks when run, so a derived screen's
 * overrides are reached.
 */
#include "kivora/lumenfind/views/base/BeanView.h"

#include "kivora/lumenfind/runtime/RuntimeInjector.h"

namespace kivora::lumenfind {

BeanView::BeanView() {
    RuntimeInjector::bindToDisplay(
        *this, m_stageListeners, [this] { joinedStage(); }, [this] { leftStage(); });
}

BeanView::~BeanView() = default;

} // namespace kivora::lumenfind

#include "kivora/lumenfind/views/base/BeanView.h"

#include "kivora/lumenfind/popups/PopupBeans.h"

namespace kivora::lumenfind {

BeanView::BeanView() {
    PopupBeans::bindToDisplay(
        *this, m_stageListeners, [this] { joinedStage(); }, [this] { leftStage(); });
}

BeanView::~BeanView() = default;

} // namespace kivora::lumenfind

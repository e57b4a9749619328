/*
 * Announces a change of the active flag; repeated values dispatch nothing.
 */
#include "platform/ui/View.h"

namespace platform {

void View::setActive(bool active) {
    if (active == m_active) return;
    m_active = active;
    Event e(active ? VIEW_ACTIVATE : VIEW_DEACTIVATE);
    dispatchEvent(e);
}

} // namespace platform

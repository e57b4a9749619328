/*
 * Sets up the shared menu frame with a "Credits" title and a back button that dispatches POP_VIEW.
 */
#include "kivora/lumenfind/views/skins/CreditsViewSkin.h"

#include "kivora/lumenfind/events/ViewEvent.h"

namespace kivora::lumenfind {

CreditsViewSkin::CreditsViewSkin()
    : MenuFrameSkin({ViewEvent::POP_VIEW, "creditsLabel", "Credits", "titleImage", false}) {}

} // namespace kivora::lumenfind

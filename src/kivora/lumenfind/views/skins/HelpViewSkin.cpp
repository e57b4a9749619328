/*
 * Sets up the shared menu frame with an "Instructions" title and a back button that dispatches
 * MAIN_MENU_VIEW.
 */
#include "kivora/lumenfind/views/skins/HelpViewSkin.h"

#include "kivora/lumenfind/events/ViewEvent.h"

namespace kivora::lumenfind {

HelpViewSkin::HelpViewSkin()
    : MenuFrameSkin({ViewEvent::MAIN_MENU_VIEW, "instructionsLabel", "Instructions", "titleImage", false}) {}

} // namespace kivora::lumenfind

/*
 * Configures the shared menu frame to pop the view on back and show the star counter.
 */
#include "kivora/lumenfind/views/skins/SettingsViewSkin.h"

#include "kivora/lumenfind/events/ViewEvent.h"

namespace kivora::lumenfind {

SettingsViewSkin::SettingsViewSkin() : MenuFrameSkin({ViewEvent::POP_VIEW, "", "", "", true}) {}

} // namespace kivora::lumenfind

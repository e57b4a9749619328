// Pause, level failed, level complete, promotion end and their popups.
#include "kivora/lumenfind/views/ScreenGroups.h"

#include "platform/ui/ViewNavigator.h"

namespace kivora::lumenfind {

void registerResultScreens(platform::ViewNavigator& navigator) { (void)navigator; }

} // namespace kivora::lumenfind

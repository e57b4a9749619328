// Rewarded-video popups, the rewards screen and the more-games popup.
#include "kivora/lumenfind/views/ScreenGroups.h"

#include "platform/ui/ViewNavigator.h"

namespace kivora::lumenfind {

void registerAdScreens(platform::ViewNavigator& navigator) { (void)navigator; }

} // namespace kivora::lumenfind

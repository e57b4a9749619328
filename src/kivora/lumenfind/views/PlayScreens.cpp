// The play screen and its popups.
#include "kivora/lumenfind/views/ScreenGroups.h"

#include "platform/ui/ViewNavigator.h"

namespace kivora::lumenfind {

void registerPlayScreens(platform::ViewNavigator& navigator) { (void)navigator; }

} // namespace kivora::lumenfind

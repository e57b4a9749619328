// The level select and its tiles' notices.
#include "kivora/lumenfind/views/ScreenGroups.h"

#include "platform/ui/ViewNavigator.h"

namespace kivora::lumenfind {

void registerLevelSelectScreens(platform::ViewNavigator& navigator) { (void)navigator; }

} // namespace kivora::lumenfind

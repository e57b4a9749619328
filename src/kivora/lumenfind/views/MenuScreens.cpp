// Main menu, mode select, settings, credits, help and book.
#include "kivora/lumenfind/views/ScreenGroups.h"

#include "platform/ui/ViewNavigator.h"

namespace kivora::lumenfind {

void registerMenuScreens(platform::ViewNavigator& navigator) { (void)navigator; }

} // namespace kivora::lumenfind

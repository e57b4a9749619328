// The level select and its tiles' notices.
#include "kivora/lumenfind/popups/ComingSoonPopup.h"
#include "kivora/lumenfind/popups/PopupRegistry.h"
#include "kivora/lumenfind/popups/PrevLevelPopup.h"
#include "kivora/lumenfind/views/LevelSelectView.h"
#include "kivora/lumenfind/views/ScreenGroups.h"

#include "platform/ui/ViewNavigator.h"

namespace kivora::lumenfind {

// Ties names to factories, and a name is known here only once this has run. Each factory call
// makes a new object, so no state carries over from an earlier showing. Both popups ignore the
// argument they are opened with.
void registerLevelSelectScreens(platform::ViewNavigator& navigator) {
    navigator.registerView("LevelSelectView", [] { return std::make_shared<LevelSelectView>(); });
    PopupRegistry::registerPopup("PrevLevelPopup",
                                 [](const std::any&) { return std::make_shared<PrevLevelPopup>(); });
    PopupRegistry::registerPopup("ComingSoonPopup",
                                 [](const std::any&) { return std::make_shared<ComingSoonPopup>(); });
}

} // namespace kivora::lumenfind

// The play screen and its popups.
#include "kivora/lumenfind/components/gameView/PanelPopups.h"
#include "kivora/lumenfind/views/GameView.h"
#include "kivora/lumenfind/views/ScreenGroups.h"

#include "platform/ui/ViewNavigator.h"

namespace kivora::lumenfind {

// GameView goes into the navigator, while the popups are registered by a call that does not take
// it, so both steps are needed.
void registerPlayScreens(platform::ViewNavigator& navigator) {
    navigator.registerView("GameView", [] { return std::make_shared<GameView>(); });
    registerPanelPopups();
}

} // namespace kivora::lumenfind

/*
 * Registers the game's screens by area, then walks the list of known class names and gives a
 * placeholder to those the navigator still lacks. The order matters: the placeholder pass has to
 * come last, since it decides by what the areas have registered before it.
 */
#include "kivora/lumenfind/views/Screens.h"

#include "kivora/lumenfind/views/ScreenGroups.h"
#include "kivora/lumenfind/views/base/PlaceholderView.h"
#include "platform/ui/ViewNavigator.h"

namespace kivora::lumenfind {

const std::vector<std::string>& Screens::viewClasses() {
    static const std::vector<std::string> names{
        "MainMenuView",  "ModeSelectView",  "LevelSelectView", "GameView",     "SettingsView",
        "CreditsView",   "LevelCompleteView", "HelpView",      "LevelFailedView", "BookView",
        "PauseView",     "CongratulationsView", "PromoEndView", "IncentivesView"};
    return names;
}

void Screens::registerAll(platform::ViewNavigator& navigator) {
    registerPlayScreens(navigator);
    registerMenuScreens(navigator);
    registerLevelSelectScreens(navigator);
    registerResultScreens(navigator);
    registerAdScreens(navigator);
    for (const auto& name : viewClasses()) {
        // Skipping known names keeps the placeholder from being registered over an area's own
        // screen.
        if (navigator.hasViewClass(name)) continue;
        navigator.registerView(name, [] { return std::make_shared<PlaceholderView>("Lumenfind"); });
    }
}

} // namespace kivora::lumenfind

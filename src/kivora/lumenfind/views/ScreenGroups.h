#pragma once
// Each area of the game registers its screens with the navigator and its popups with the popup
// registry here; Screens::registerAll calls them all, then fills the gaps with placeholders.

namespace platform {
class ViewNavigator;
}

namespace kivora::lumenfind {

// The play screen and its popups.
void registerPlayScreens(platform::ViewNavigator& navigator);
// Main menu, mode select, settings, credits, help, book.
void registerMenuScreens(platform::ViewNavigator& navigator);
// Level select, its tiles' notices.
void registerLevelSelectScreens(platform::ViewNavigator& navigator);
// Pause, level failed, level complete, promotion end, and the result popups.
void registerResultScreens(platform::ViewNavigator& navigator);
// Rewarded-video popups, the rewards screen and the more-games popup.
void registerAdScreens(platform::ViewNavigator& navigator);

} // namespace kivora::lumenfind

// Pause, level failed, level complete, promotion end and their popups.
#include "kivora/lumenfind/views/ScreenGroups.h"

#include "kivora/lumenfind/popups/PopupRegistry.h"
#include "kivora/lumenfind/popups/RatePopup.h"
#include "kivora/lumenfind/popups/TooHardPopup.h"
#include "kivora/lumenfind/views/CongratulationsView.h"
#include "kivora/lumenfind/views/LevelCompleteView.h"
#include "kivora/lumenfind/views/LevelFailedView.h"
#include "kivora/lumenfind/views/PauseView.h"
#include "kivora/lumenfind/views/PromoEndView.h"
#include "platform/ui/ViewNavigator.h"

namespace kivora::lumenfind {

// Factories run when a view is requested, so registering builds nothing and each call gives a
// fresh instance. The names have to match the entries of Screens::viewClasses exactly:
// Screens::registerAll looks them up after this call, and would give a differently spelled screen
// the placeholder under the expected name.
void registerResultScreens(platform::ViewNavigator& navigator) {
    navigator.registerView("PauseView", [] { return std::make_shared<PauseView>(); });
    navigator.registerView("LevelFailedView", [] { return std::make_shared<LevelFailedView>(); });
    navigator.registerView("LevelCompleteView", [] { return std::make_shared<LevelCompleteView>(); });
    navigator.registerView("CongratulationsView", [] { return std::make_shared<CongratulationsView>(); });
    navigator.registerView("PromoEndView", [] { return std::make_shared<PromoEndView>(); });
    // Popup factories receive a std::any argument. TooHardPopup and RatePopup are built without
    // it, so whatever is passed there has no effect on construction.
    PopupRegistry::registerPopup("TooHardPopup",
                                 [](const std::any&) { return std::make_shared<TooHardPopup>(); });
    PopupRegistry::registerPopup("RatePopup", [](const std::any&) { return std::make_shared<RatePopup>(); });
}

} // namespace kivora::lumenfind

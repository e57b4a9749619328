// Rewarded-video popups, the rewards screen and the more-games popup.
#include "kivora/lumenfind/events/ViewData.h"
#include "kivora/lumenfind/popups/HintForWatchPopup.h"
#include "kivora/lumenfind/popups/MoreGamesPopup.h"
#include "kivora/lumenfind/popups/NoAdsPopup.h"
#include "kivora/lumenfind/popups/PayOrWatchPopup.h"
#include "kivora/lumenfind/popups/PopupRegistry.h"
#include "kivora/lumenfind/views/ScreenGroups.h"
#include "kivora/mobile/incentives/views/IncentivesView.h"

#include "platform/ui/ViewNavigator.h"

namespace kivora::lumenfind {

// Ties each name to a function that builds a new object on every call, so nothing is constructed
// here. The navigator is used only during this call and no factory keeps a reference to it.
// Opening code has to use exactly these names.
void registerAdScreens(platform::ViewNavigator& navigator) {
    navigator.registerView("IncentivesView", [] {
        // The rewards screen belongs to the maker's kit; the game hands it the install date of its data.
        return std::make_shared<kivora::mobile::IncentivesView>(
            [](const std::any& data) -> std::optional<std::string> {
                // The pointer form of any_cast gives null instead of throwing when the data is
                // empty or of another type. Only a ViewData held by value matches; a pointer to
                // one would yield no install date.
                if (const auto* viewData = std::any_cast<ViewData>(&data)) return viewData->installDate;
                return std::nullopt;
            });
    });
    // The popup factories ignore the data they are given, so it has no influence on how these
    // popups are built.
    PopupRegistry::registerPopup("PayOrWatchPopup",
                                 [](const std::any&) { return std::make_shared<PayOrWatchPopup>(); });
    PopupRegistry::registerPopup("NoAdsPopup",
                                 [](const std::any&) { return std::make_shared<NoAdsPopup>(); });
    PopupRegistry::registerPopup("HintForWatchPopup",
                                 [](const std::any&) { return std::make_shared<HintForWatchPopup>(); });
    PopupRegistry::registerPopup("MoreGamesPopup",
                                 [](const std::any&) { return std::make_shared<MoreGamesPopup>(); });
}

} // namespace kivora::lumenfind

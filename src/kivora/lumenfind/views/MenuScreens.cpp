// Main menu, mode select, settings, credits, help and book.
#include "kivora/lumenfind/views/BookView.h"
#include "kivora/lumenfind/views/CreditsView.h"
#include "kivora/lumenfind/views/HelpView.h"
#include "kivora/lumenfind/views/MainMenuView.h"
#include "kivora/lumenfind/views/ModeSelectView.h"
#include "kivora/lumenfind/views/ScreenGroups.h"
#include "kivora/lumenfind/views/SettingsView.h"

#include "platform/ui/ViewNavigator.h"

namespace kivora::lumenfind {

// Each name is paired with a factory that builds a new view on every call, so two calls for the
// same name give two separate views with no shared state from the factory. The lambdas capture
// nothing, so they stay valid after this function returns and keep no earlier view alive.
void registerMenuScreens(platform::ViewNavigator& navigator) {
    navigator.registerView("MainMenuView", [] { return std::make_shared<MainMenuView>(); });
    navigator.registerView("ModeSelectView", [] { return std::make_shared<ModeSelectView>(); });
    navigator.registerView("SettingsView", [] { return std::make_shared<SettingsView>(); });
    navigator.registerView("CreditsView", [] { return std::make_shared<CreditsView>(); });
    navigator.registerView("HelpView", [] { return std::make_shared<HelpView>(); });
    navigator.registerView("BookView", [] { return std::make_shared<BookView>(); });
}

} // namespace kivora::lumenfind

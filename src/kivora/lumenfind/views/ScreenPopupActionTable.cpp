/*
 * Holds the tables that tie screens and popups to their ids, requests and factories, so that
 * registration, event types and lookup by name all draw on the same rows. registerAll passes the
 * factories to the navigator and the popup registry, and viewEventTypes gathers the requests from
 * the screen and stack tables. The tables are function-local statics, built at the first call and
 * shared from then on, so the references handed out stay valid.
 */
#include "kivora/lumenfind/views/ScreenPopupActionTable.h"

#include "kivora/lumenfind/events/ActionEvent.h"
#include "kivora/lumenfind/events/ViewData.h"
#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/popups/ComingSoonPopup.h"
#include "kivora/lumenfind/popups/HintForWatchPopup.h"
#include "kivora/lumenfind/popups/MoreGamesPopup.h"
#include "kivora/lumenfind/popups/NoAdsPopup.h"
#include "kivora/lumenfind/popups/PayOrWatchPopup.h"
#include "kivora/lumenfind/popups/PrevLevelPopup.h"
#include "kivora/lumenfind/popups/RatePopup.h"
#include "kivora/lumenfind/popups/TooHardPopup.h"
#include "kivora/lumenfind/popups/WordPopup.h"
#include "kivora/lumenfind/runtime/PopupRegistry.h"
#include "kivora/lumenfind/views/BookView.h"
#include "kivora/lumenfind/views/CongratulationsView.h"
#include "kivora/lumenfind/views/CreditsView.h"
#include "kivora/lumenfind/views/GameView.h"
#include "kivora/lumenfind/views/HelpView.h"
#include "kivora/lumenfind/views/LevelCompleteView.h"
#include "kivora/lumenfind/views/LevelFailedView.h"
#include "kivora/lumenfind/views/LevelSelectView.h"
#include "kivora/lumenfind/views/MainMenuView.h"
#include "kivora/lumenfind/views/ModeSelectView.h"
#include "kivora/lumenfind/views/PauseView.h"
#include "kivora/lumenfind/views/PromoEndView.h"
#include "kivora/lumenfind/views/SettingsView.h"
#include "kivora/mobile/incentives/views/IncentivesView.h"
#include "platform/log/Log.h"
#include "platform/ui/ViewNavigator.h"

namespace kivora::lumenfind {

namespace {
// Gives each screen class a function of the same signature, so that a row can name its factory.
// Every call makes a new screen.
template <class T> std::shared_ptr<platform::View> make() {
    return std::make_shared<T>();
}
// The popup factories must accept a std::any, but the popups made this way do not get it from
// here.
template <class T> std::shared_ptr<platform::DisplayObject> makePopup(const std::any&) {
    return std::make_shared<T>();
}

// The rewards screen belongs to the maker's kit; the game hands it the install date of its data.
std::shared_ptr<platform::View> makeIncentivesView() {
    return std::make_shared<kivora::mobile::IncentivesView>(
        [](const std::any& data) -> std::optional<std::string> {
            // The pointer form of any_cast gives null when the data is of another type or empty,
            // so the answer is then no date instead of an exception.
            if (const auto* viewData = std::any_cast<ViewData>(&data)) return viewData->installDate;
            return std::nullopt;
        });
}
} // namespace

// A row states how its request is to be met, as data for whoever carries it out.
// LEVEL_FAILED_VIEW, for example, replaces the screen, ends the running level first and passes the
// current level's id. The rewards screen is the exception: its request is an ActionEvent and its
// navigation is left to the actions handler. A new screen needs a row here, or it is neither
// registered nor found by name.
const std::vector<ScreenRow>& ScreenPopupActionTable::screens() {
    using N = Navigation;
    using D = ScreenData;
    using V = ViewEvent;
    using A = ActionEvent;
    using S = ScreenId;
    constexpr bool ENDS = true; // the running level ends first
    constexpr bool KEEPS = false;
    // clang-format off
    static const std::vector<ScreenRow> rows{
     // screen                   request                 navigator            level  data               factory
        {S::MainMenuView,       V::MAIN_MENU_VIEW,      N::PopAllThenPush,   KEEPS, D::Nothing,        make<MainMenuView>},
        {S::ModeSelectView,     V::MODE_SELECT_VIEW,    N::Replace,          KEEPS, D::Nothing,        make<ModeSelectView>},
        {S::LevelSelectView,    V::LEVEL_SELECT_VIEW,   N::PopAllThenPush,   ENDS,  D::AsSent,         make<LevelSelectView>},
        {S::GameView,           V::GAME_VIEW,           N::Replace,          KEEPS, D::LevelRecord,    make<GameView>},
        {S::SettingsView,       V::SETTINGS_VIEW,       N::Push,             KEEPS, D::AsSent,         make<SettingsView>},
        {S::CreditsView,        V::CREDITS_VIEW,        N::Push,             KEEPS, D::AsSent,         make<CreditsView>},
        {S::LevelCompleteView,  V::LEVEL_COMPLETE_VIEW, N::Replace,          ENDS,  D::AsSent,         make<LevelCompleteView>},
        {S::HelpView,           V::HELP_VIEW,           N::Push,             KEEPS, D::AsSent,         make<HelpView>},
        {S::LevelFailedView,    V::LEVEL_FAILED_VIEW,   N::Replace,          ENDS,  D::CurrentLevelId, make<LevelFailedView>},
        {S::BookView,           V::BOOK_VIEW,           N::Push,             KEEPS, D::AsSent,         make<BookView>},
        {S::PauseView,          V::PAUSE_VIEW,          N::PushOnce,         KEEPS, D::AsSent,         make<PauseView>},
        {S::CongratulationsView,V::CONGRATS_VIEW,       N::Replace,          KEEPS, D::AsSent,         make<CongratulationsView>},
        {S::PromoEndView,       V::PROMO_END_VIEW,      N::Replace,          KEEPS, D::AsSent,         make<PromoEndView>},
        {S::IncentivesView,     A::GET_REWARD,          N::ByActionsHandler, KEEPS, D::AsSent,         makeIncentivesView},
    };
    // clang-format on
    return rows;
}

// These requests only take screens off the stack, so they have no id, data or factory and stand
// apart from the screen rows. POP_VIEW is the one the pause screen sends to resume.
const std::vector<StackRow>& ScreenPopupActionTable::stackMoves() {
    static const std::vector<StackRow> rows{
        {ViewEvent::POP_TO_FIRST, StackMove::PopToFirst},
        {ViewEvent::POP_VIEW, StackMove::PopOne},
    };
    return rows;
}

// Popups are keyed by id and need only a factory. A popup without a row here is not registered by
// registerPopups and is not found by popupIdNamed.
const std::vector<PopupRow>& ScreenPopupActionTable::popups() {
    static const std::vector<PopupRow> rows{
        {PopupId::PayOrWatchPopup, makePopup<PayOrWatchPopup>},
        {PopupId::NoAdsPopup, makePopup<NoAdsPopup>},
        {PopupId::HintForWatchPopup, makePopup<HintForWatchPopup>},
        {PopupId::TooHardPopup, makePopup<TooHardPopup>},
        {PopupId::RatePopup, makePopup<RatePopup>},
        {PopupId::PrevLevelPopup, makePopup<PrevLevelPopup>},
        {PopupId::ComingSoonPopup, makePopup<ComingSoonPopup>},
        {PopupId::WordPopup, makePopup<WordPopup>},
        // Not a game popup: it opens over the screen it is given and leaves the level alone.
        {PopupId::MoreGamesPopup, makePopup<MoreGamesPopup>},
    };
    return rows;
}

// GET_REWARD stands here as well as in the rewards screen's row. It is an action, so
// viewEventTypes leaves it out and this list carries it.
const std::vector<const char*>& ScreenPopupActionTable::actionTypes() {
    static const std::vector<const char*> types{
        ActionEvent::BUY_BOOK,       ActionEvent::READ_BOOK,   ActionEvent::BUY_FULL_VERSION,
        ActionEvent::GET_MORE_GAMES, ActionEvent::RATE_IT_NOW, ActionEvent::REMIND_ME_LATER,
        ActionEvent::RATE_APP_NEVER, ActionEvent::OPEN_FB,     ActionEvent::GET_REWARD};
    return types;
}

// Collects the request types in table order, screens first and stack moves after. The 14 screen
// rows less the one left to the actions handler give 13, and the 2 stack moves make 15. The vector
// is built anew at each call, so a caller that needs it often should keep it.
std::vector<const char*> ScreenPopupActionTable::viewEventTypes() {
    std::vector<const char*> types;
    for (const auto& row : screens())
        if (row.navigation != Navigation::ByActionsHandler) types.push_back(row.eventType);
    for (const auto& row : stackMoves())
        types.push_back(row.eventType);
    return types;
}

// Screens go to the navigator passed in, while popups go to the static PopupRegistry, which is why
// only the first step takes an argument.
void ScreenPopupActionTable::registerAll(platform::ViewNavigator& navigator) {
    registerScreens(navigator);
    registerPopups();
}

void ScreenPopupActionTable::registerScreens(platform::ViewNavigator& navigator) {
    for (const auto& row : screens())
        navigator.registerView(row.viewClass(), row.make);
}

void ScreenPopupActionTable::registerPopups() {
    for (const auto& row : popups())
        PopupRegistry::registerPopup(row.id, row.make);
}

// Compares the whole name, case included, with each row in turn and answers the first match. An
// unknown name is logged and gives an empty optional, so the caller must check before using the
// id.
std::optional<ScreenId> screenIdNamed(std::string_view name) {
    for (const auto& row : ScreenPopupActionTable::screens())
        if (name == row.viewClass()) return row.id;
    platform::Log::warning("screens", "no screen named " + std::string(name));
    return std::nullopt;
}

// Searches the popup rows alone, so a screen's name finds nothing here. The miss is already logged
// when the empty result comes back.
std::optional<PopupId> popupIdNamed(std::string_view name) {
    for (const auto& row : ScreenPopupActionTable::popups())
        if (name == row.popupClass()) return row.id;
    platform::Log::warning("popups", "no popup named " + std::string(name));
    return std::nullopt;
}

} // namespace kivora::lumenfind

#include "kivora/lumenfind/handler/ViewHandler.h"

#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/level/ILevel.h"
#include "kivora/lumenfind/level/data/ILevelData.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "platform/inject/BeanContext.h"
#include "platform/ui/ViewNavigator.h"

#include <any>

namespace kivora::lumenfind {

namespace {
std::any toAny(const std::optional<ViewData>& data) {
    if (data) return *data;
    return {};
}
} // namespace

void ViewHandler::inject(platform::BeanContext& context) {
    Bean::inject(context);
    navigator = context.get<platform::ViewNavigator>();
    gameData = context.get<IGameData>();
    m_context = context.weak_from_this();
}

void ViewHandler::postConstruct() {
    using Handler = void (ViewHandler::*)(const std::optional<ViewData>&);
    const std::pair<const char*, Handler> table[] = {
        {ViewEvent::MAIN_MENU_VIEW, &ViewHandler::activateMainMenuView},
        {ViewEvent::MODE_SELECT_VIEW, &ViewHandler::activateModeSelectView},
        {ViewEvent::LEVEL_SELECT_VIEW, &ViewHandler::activateLevelSelectView},
        {ViewEvent::GAME_VIEW, &ViewHandler::activateGameView},
        {ViewEvent::SETTINGS_VIEW, &ViewHandler::activateSettingsView},
        {ViewEvent::CREDITS_VIEW, &ViewHandler::activateCreditsView},
        {ViewEvent::LEVEL_COMPLETE_VIEW, &ViewHandler::activateLevelCompleteView},
        {ViewEvent::HELP_VIEW, &ViewHandler::activateHelpView},
        {ViewEvent::LEVEL_FAILED_VIEW, &ViewHandler::activateLevelFailedView},
        {ViewEvent::BOOK_VIEW, &ViewHandler::activateBookView},
        {ViewEvent::PAUSE_VIEW, &ViewHandler::activatePauseView},
        {ViewEvent::CONGRATS_VIEW, &ViewHandler::activateFreeCongratsView},
        {ViewEvent::PROMO_END_VIEW, &ViewHandler::activatePromoEndView},
    };
    for (const auto& [type, method] : table)
        addHandler<ViewEvent>(type, [this, m = method](ViewEvent& e) { (this->*m)(e.viewData); });
    addHandler<ViewEvent>(ViewEvent::POP_TO_FIRST, [this](ViewEvent&) { popToFirstView(); });
    addHandler<ViewEvent>(ViewEvent::POP_VIEW, [this](ViewEvent&) { popCurrentView(); });
}

void ViewHandler::levelTeardown() {
    if (!gameData) return;
    auto level = gameData->currentLevel();
    if (!level) return;
    level->destroy();
    if (auto context = m_context.lock())
        if (auto bean = std::dynamic_pointer_cast<platform::Bean>(level)) context->tearDown(bean);
}

void ViewHandler::activateMainMenuView(const std::optional<ViewData>&) {
    if (!navigator) return;
    navigator->popAll();
    navigator->pushView("MainMenuView");
}

void ViewHandler::activateModeSelectView(const std::optional<ViewData>&) {
    if (navigator) navigator->replaceView("ModeSelectView");
}

void ViewHandler::activateLevelSelectView(const std::optional<ViewData>& viewData) {
    levelTeardown();
    if (!navigator) return;
    navigator->popAll();
    navigator->pushView("LevelSelectView", toAny(viewData));
}

void ViewHandler::activateGameView(const std::optional<ViewData>& viewData) {
    if (!navigator) return;
    if (!viewData || !viewData->levelData) {
        navigator->replaceView("MainMenuView");
        return;
    }
    LMFGlobals::gameViewSkin = viewData->levelData->skinState();
    navigator->replaceView("GameView", toAny(viewData));
}

void ViewHandler::activateSettingsView(const std::optional<ViewData>& viewData) {
    if (navigator) navigator->pushView("SettingsView", toAny(viewData));
}

void ViewHandler::activateCreditsView(const std::optional<ViewData>& viewData) {
    if (navigator) navigator->pushView("CreditsView", toAny(viewData));
}

void ViewHandler::activateLevelCompleteView(const std::optional<ViewData>& viewData) {
    levelTeardown();
    if (navigator) navigator->replaceView("LevelCompleteView", toAny(viewData));
}

void ViewHandler::activateHelpView(const std::optional<ViewData>& viewData) {
    if (navigator) navigator->pushView("HelpView", toAny(viewData));
}

void ViewHandler::activateLevelFailedView(const std::optional<ViewData>& viewData) {
    levelTeardown();
    ViewData data = viewData.value_or(ViewData{});
    // Without a current record there is no id to carry; the screen copes with none.
    auto record = gameData ? gameData->currentLevelData() : nullptr;
    if (record)
        data.id = record->id();
    else
        data.id.reset();
    if (navigator) navigator->replaceView("LevelFailedView", data);
}

void ViewHandler::activateBookView(const std::optional<ViewData>& viewData) {
    if (navigator) navigator->pushView("BookView", toAny(viewData));
}

void ViewHandler::activatePauseView(const std::optional<ViewData>& viewData) {
    if (!navigator || !navigator->activeView()) return;
    if (navigator->activeViewClass() == "PauseView") return;
    navigator->pushView("PauseView", toAny(viewData));
}

void ViewHandler::activateFreeCongratsView(const std::optional<ViewData>& viewData) {
    if (navigator) navigator->replaceView("CongratulationsView", toAny(viewData));
}

void ViewHandler::activatePromoEndView(const std::optional<ViewData>& viewData) {
    if (navigator) navigator->replaceView("PromoEndView", toAny(viewData));
}

void ViewHandler::popToFirstView() {
    if (navigator) navigator->popToFirstView();
}

void ViewHandler::popCurrentView() {
    if (navigator) navigator->popView();
}

} // namespace kivora::lumenfind

/*
 * Registers one bus listener per table row and lets the row decide what happens to the screen
 * stack. A screen request passes through activate, which ends the level if the row says so, builds
 * the data for the new screen and then performs the row's navigation. Stack moves carry no data
 * and go straight to the navigator. The level is ended first, so it is already stopped when the
 * navigator changes screens.
 */
#include "kivora/lumenfind/handler/ViewHandler.h"

#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/level/ILevel.h"
#include "kivora/lumenfind/level/data/ILevelData.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "kivora/lumenfind/views/ScreenPopupActionTable.h"
#include "platform/inject/BeanContext.h"
#include "platform/ui/ViewNavigator.h"

#include <any>

namespace kivora::lumenfind {

void ViewHandler::inject(platform::BeanContext& context) {
    Bean::inject(context);
    navigator = context.get<platform::ViewNavigator>();
    gameData = context.get<IGameData>();
    m_context = context.weak_from_this();
}

void ViewHandler::postConstruct() {
    // The rows live for the whole process, so the handlers may keep them by reference.
    for (const ScreenRow& row : ScreenPopupActionTable::screens()) {
        // These rows get no listener here, which is why activate has nothing to do for
        // ByActionsHandler.
        if (row.navigation == Navigation::ByActionsHandler) continue;
        addHandler<ViewEvent>(row.eventType, [this, &row](ViewEvent& e) { activate(row, e.viewData); });
    }
    for (const StackRow& row : ScreenPopupActionTable::stackMoves())
        addHandler<ViewEvent>(row.eventType, [this, m = row.move](ViewEvent&) { move(m); });
}

void ViewHandler::levelTeardown() {
    if (!gameData) return;
    // The local pointer keeps the level alive through both steps, whatever its other owners do
    // meanwhile.
    auto level = gameData->currentLevel();
    if (!level) return;
    level->destroy();
    // The context is held weakly; if it is gone, or the level is not a bean, destroy alone has to
    // do.
    if (auto context = m_context.lock())
        if (auto bean = std::dynamic_pointer_cast<platform::Bean>(level)) context->tearDown(bean);
}

void ViewHandler::activate(const ScreenRow& row, const std::optional<ViewData>& viewData) {
    // This comes before the navigator check, so the level ends even when there is no screen stack
    // to change.
    if (row.endsLevel) levelTeardown();
    if (!navigator) return;

    std::any data;
    switch (row.data) {
    case ScreenData::Nothing:
        break;
    case ScreenData::AsSent:
        if (viewData) data = *viewData;
        break;
    case ScreenData::LevelRecord:
        // Without a level record the row's own navigation is dropped and the fallback view
        // replaces the current one.
        if (!viewData || !viewData->levelData) {
            navigator->replaceView(nameOf(ScreenPopupActionTable::FALLBACK_VIEW));
            return;
        }
        // The screen takes its skin state from its start.
        LMFGlobals::gameViewSkin = viewData->levelData->skinState();
        data = *viewData;
        break;
    case ScreenData::CurrentLevelId: {
        // The sent data is copied and only its id is overwritten, so its other fields reach the
        // screen unchanged.
        ViewData withId = viewData.value_or(ViewData{});
        // Without a current record there is no id to carry; the screen copes with none.
        auto record = gameData ? gameData->currentLevelData() : nullptr;
        if (record)
            withId.id = record->id();
        else
            withId.id.reset();
        data = std::move(withId);
        break;
    }
    }

    switch (row.navigation) {
    case Navigation::Push:
        navigator->pushView(row.viewClass(), std::move(data));
        break;
    case Navigation::PushOnce:
        // A second request for the screen already on top is ignored, so a double tap does not
        // stack it twice. An empty stack ignores the request too.
        if (!navigator->activeView() || navigator->activeViewClass() == row.viewClass()) return;
        navigator->pushView(row.viewClass(), std::move(data));
        break;
    case Navigation::Replace:
        navigator->replaceView(row.viewClass(), std::move(data));
        break;
    case Navigation::PopAllThenPush:
        // Emptying the stack first leaves no earlier screen to go back to under the new one.
        navigator->popAll();
        navigator->pushView(row.viewClass(), std::move(data));
        break;
    case Navigation::ByActionsHandler:
        break;
    }
}

void ViewHandler::move(StackMove move) {
    if (!navigator) return;
    switch (move) {
    case StackMove::PopOne:
        navigator->popView();
        break;
    case StackMove::PopToFirst:
        navigator->popToFirstView();
        break;
    }
}

} // namespace kivora::lumenfind

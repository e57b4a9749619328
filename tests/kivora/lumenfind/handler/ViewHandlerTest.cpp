/*
 * Sends view events to ViewHandler and compares the navigator's stack of screens before and after.
 * The fixture registers an empty view for each screen of the action table and starts on the main
 * menu. The navigator queues its requests, so the helper that sends an event also runs the clock's
 * next turn to apply them. Further tests follow what goes along with a move: the skin set ahead of
 * the play screen, the level that is destroyed, and the record id given to the failed screen.
 */
#include "kivora/lumenfind/handler/ViewHandler.h"

#include "kivora/lumenfind/beans/GameData.h"
#include "kivora/lumenfind/level/data/LevelData.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "kivora/lumenfind/views/ScreenPopupActionTable.h"
#include "platform/inject/BeanContext.h"
#include "platform/timing/Clock.h"
#include "platform/ui/ViewNavigator.h"
#include "support/FakeLevel.h"
#include "support/ScopedPrivateStorage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

using namespace kivora::lumenfind;
using kivora::lumenfind::test::FakeLevel;
using platform::ViewNavigator;

namespace {

class ViewHandlerTest : public ::testing::Test {
protected:
    // The globals are reset first because the handler writes the play screen's skin there. The
    // navigator is registered before the context is built, so the handler can find it during
    // set-up.
    void SetUp() override {
        LMFGlobals::reset();
        platform::Clock::setCurrent(clock);
        navigator = std::make_shared<ViewNavigator>();
        navigator->setTransitionsEnabled(false);
        // Plain stand-ins for every screen of the table: the handler's moves are what is tested.
        for (const auto& row : ScreenPopupActionTable::screens())
            navigator->registerView(row.viewClass(), [] { return std::make_shared<platform::View>(); });
        context->registerInstance(navigator);
        navigator->setBeanContext(context);
        context->build({{"viewHandler", [] { return std::make_shared<ViewHandler>(); }},
                        {"gameData", [] { return std::make_shared<GameData>(); }}});
        // Asked for by interface, but this is the same bean the handler works with, so what a test
        // sets here is what the handler reads.
        gameData = context->get<IGameData>();
        navigator->pushView("MainMenuView");
        navigator->applyPendingNow();
    }
    void TearDown() override { platform::Clock::setCurrent(nullptr); }

    // Advancing by 0 ms applies the queued requests without letting time pass, so the stack can be
    // checked as soon as this returns.
    void send(const char* type, std::optional<ViewData> data = std::nullopt) {
        ViewEvent e(type, std::move(data));
        context->bus()->dispatch(e);
        clock->advance(0); // navigator requests apply on the next turn
    }

    // The level is set up in the context before it becomes the current one; otherwise the
    // handler's later tear-down would have no set-up bean to act on.
    std::shared_ptr<FakeLevel> startLevel() {
        auto level = std::make_shared<FakeLevel>();
        context->setUp(level);
        gameData->setCurrentLevel(level);
        return level;
    }

    platform::test::ScopedPrivateStorage storage;
    std::shared_ptr<platform::Clock> clock = std::make_shared<platform::Clock>();
    std::shared_ptr<platform::BeanContext> context = std::make_shared<platform::BeanContext>();
    std::shared_ptr<ViewNavigator> navigator;
    std::shared_ptr<IGameData> gameData;
};

using Stack = std::vector<std::string>;

TEST_F(ViewHandlerTest, OperationsTable) {
    // Stacks are listed from bottom to top. Some requests replace the whole stack, such as level
    // select, which turns {ModeSelectView, HelpView} into {LevelSelectView}. Others push one
    // screen, such as settings or help. A pause request with PauseView already on top changes
    // nothing.
    struct Case {
        const char* type;
        Stack before;
        Stack after;
    } cases[] = {
        {ViewEvent::MAIN_MENU_VIEW, {"MainMenuView", "SettingsView"}, {"MainMenuView"}},
        {ViewEvent::MODE_SELECT_VIEW, {"MainMenuView"}, {"ModeSelectView"}},
        {ViewEvent::LEVEL_SELECT_VIEW, {"ModeSelectView", "HelpView"}, {"LevelSelectView"}},
        {ViewEvent::SETTINGS_VIEW, {"MainMenuView"}, {"MainMenuView", "SettingsView"}},
        {ViewEvent::CREDITS_VIEW, {"SettingsView"}, {"SettingsView", "CreditsView"}},
        {ViewEvent::HELP_VIEW, {"MainMenuView"}, {"MainMenuView", "HelpView"}},
        {ViewEvent::BOOK_VIEW, {"MainMenuView"}, {"MainMenuView", "BookView"}},
        {ViewEvent::PAUSE_VIEW, {"GameView"}, {"GameView", "PauseView"}},
        {ViewEvent::PAUSE_VIEW, {"GameView", "PauseView"}, {"GameView", "PauseView"}},
        {ViewEvent::LEVEL_COMPLETE_VIEW, {"GameView"}, {"LevelCompleteView"}},
        {ViewEvent::LEVEL_FAILED_VIEW, {"GameView"}, {"LevelFailedView"}},
        {ViewEvent::PROMO_END_VIEW, {"LevelCompleteView"}, {"PromoEndView"}},
        {ViewEvent::CONGRATS_VIEW, {"LevelCompleteView"}, {"CongratulationsView"}},
        {ViewEvent::POP_VIEW, {"MainMenuView", "SettingsView"}, {"MainMenuView"}},
        {ViewEvent::POP_TO_FIRST, {"MainMenuView", "SettingsView", "CreditsView"}, {"MainMenuView"}},
        {ViewEvent::GAME_VIEW, {"LevelSelectView"}, {"MainMenuView"}}, // no record: the main menu
    };
    // A request added to the table gets its case here.
    for (const char* type : ScreenPopupActionTable::viewEventTypes())
        EXPECT_TRUE(std::any_of(std::begin(cases), std::end(cases),
                                [type](const Case& c) { return std::string(c.type) == type; }))
            << "no case sends " << type;
    // Empties the stack and rebuilds it for each case: the first screen replaces, the others are
    // pushed, and all of it is applied in one go.
    for (const auto& c : cases) {
        navigator->popAll();
        navigator->replaceView(c.before.front());
        for (std::size_t i = 1; i < c.before.size(); ++i)
            navigator->pushView(c.before[i]);
        navigator->applyPendingNow();
        // Checks the starting stack first, so a failure in building it is not mistaken for a wrong
        // move by the handler.
        ASSERT_EQ(navigator->stackClasses(), c.before) << c.type;
        send(c.type);
        EXPECT_EQ(navigator->stackClasses(), c.after) << c.type;
    }
}

TEST_F(ViewHandlerTest, GameViewSetsTheSkinStateBeforeTheScreenIsMade) {
    std::string seen;
    // Registers GameView again with a factory that notes the skin at the moment the screen is
    // made. If the handler set the skin after its request was carried out, the note would not be
    // "wide".
    navigator->registerView("GameView", [&] {
        seen = LMFGlobals::gameViewSkin;
        return std::make_shared<platform::View>();
    });
    auto record = std::make_shared<LevelData>(3, 0, "3", "", "3", 240, std::nullopt, false, false, false,
                                              false, std::string("wide"));
    ViewData data;
    data.levelData = record;
    send(ViewEvent::GAME_VIEW, data);
    EXPECT_EQ(seen, "wide");
    ASSERT_EQ(navigator->activeViewClass(), "GameView");
    auto* passed = navigator->activeView()->dataAs<ViewData>();
    ASSERT_TRUE(passed);
    // Compares pointers: the screen has to receive the very record that was sent, not an equal
    // one.
    EXPECT_EQ(passed->levelData, record);
}

// Level complete and level select each end the current level, and the level stays current in
// between. The second request therefore meets a level that is already destroyed and torn down.
TEST_F(ViewHandlerTest, LevelTeardownIsSafeOnAnAlreadyDestroyedLevel) {
    auto level = startLevel();
    send(ViewEvent::LEVEL_COMPLETE_VIEW);
    send(ViewEvent::LEVEL_SELECT_VIEW);
    // Destroy runs once for each request, so the level has to bear being destroyed twice.
    EXPECT_EQ(level->destroys, 2);
    EXPECT_EQ(level->tearDowns, 1);             // tear-down of a torn-down bean does nothing
    EXPECT_EQ(gameData->currentLevel(), level); // kept after the end
    EXPECT_EQ(navigator->stackClasses(), Stack{"LevelSelectView"});
}

TEST_F(ViewHandlerTest, LevelFailedCarriesTheCurrentRecordIdOrNone) {
    send(ViewEvent::LEVEL_FAILED_VIEW); // no level, no record: no crash
    ASSERT_EQ(navigator->activeViewClass(), "LevelFailedView");
    // The screen gets its data even when no record exists; only the id is left without a value.
    EXPECT_FALSE(navigator->activeView()->dataAs<ViewData>()->id.has_value());

    auto record = std::make_shared<LevelData>(7, 0, "7", "", "7", 240);
    gameData->setCurrentLevelData(record);
    ViewData sent;
    // The handler takes the id from the current record, so the 99 sent with the event has to give
    // way to 7. The failed screen is already active at this point, and it must still end up with
    // the new id.
    sent.id = 99;
    send(ViewEvent::LEVEL_FAILED_VIEW, sent);
    EXPECT_EQ(navigator->activeView()->dataAs<ViewData>()->id, 7);
}

} // namespace

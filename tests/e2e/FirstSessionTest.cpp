// A player's first session through the whole application: real bean list, generated assets, the
// manual clock, taps on the stage.

#include "Lumenfind.h"

#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/components/gameView/IntroContainer.h"
#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/level/Level.h"
#include "kivora/lumenfind/level/data/ILevelData.h"
#include "kivora/lumenfind/level/data/ILevelList.h"
#include "kivora/lumenfind/level/hiddenObject/IHiddenObject.h"
#include "kivora/lumenfind/popups/Alert.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "kivora/lumenfind/views/GameView.h"
#include "kivora/mobile/FGAppNetwork/FGNetworkContext.h"
#include "platform/display/Stage.h"
#include "platform/files/Files.h"
#include "platform/inject/BeanContext.h"
#include "platform/store/LocalStore.h"
#include "platform/timing/Clock.h"
#include "platform/ui/ViewNavigator.h"
#include "support/HeadlessGameTest.h"

#include <gtest/gtest.h>

using namespace kivora::lumenfind;

namespace {

class FirstSessionTest : public test::HeadlessGameTest {
protected:
    // Waits (in clock time) for the level's pictures to load and the level to start.
    bool waitForReady() {
        for (int i = 0; i < 200; ++i) {
            if (level() && level()->active()) return true;
            turns(1);
        }
        return false;
    }
};

TEST_F(FirstSessionTest, PlaysLevelOneByTappingAndTheNextRunSeesTheProgress) {
    launch();
    ASSERT_EQ(game->navigator()->activeViewClass(), "MainMenuView");
    EXPECT_TRUE(LMFGlobals::isFirstTimeUser);

    ViewData select;
    select.mode = 0;
    send(ViewEvent::LEVEL_SELECT_VIEW, select);
    ASSERT_EQ(game->navigator()->activeViewClass(), "LevelSelectView");

    auto record = game->levelList->getLevelData(1, 0);
    ASSERT_TRUE(record);
    ViewData play;
    play.levelData = record;
    send(ViewEvent::GAME_VIEW, play);
    ASSERT_EQ(game->navigator()->activeViewClass(), "GameView");
    auto view = std::dynamic_pointer_cast<GameView>(game->navigator()->activeView());
    ASSERT_TRUE(view);
    ASSERT_TRUE(waitForReady());

    // The intro page holds the clock until the player taps its close button away.
    auto close = findShown(game->stage(), IntroContainer::CLOSE_BUTTON);
    ASSERT_TRUE(close);
    EXPECT_TRUE(level()->isPaused());
    auto box = close->getBounds(nullptr);
    tap({box.x + box.width / 2, box.y + box.height / 2});
    turns(2);
    EXPECT_FALSE(level()->isPaused());

    // Tap the centre of every object in the order the sought set shows them.
    for (int guard = 0; guard < 200 && level() && level()->active(); ++guard) {
        const auto& set = record->currentSet();
        if (!set || set->empty()) break;
        std::shared_ptr<IHiddenObject> target;
        for (const auto& o : *set)
            if (o && !o->found()) {
                target = o;
                break;
            }
        if (!target) {
            turns(10); // the last fades finish
            continue;
        }
        const auto& r = target->rect();
        const double s = level()->backgroundScale();
        tap(view->imageHolder()->localToGlobal(
            {float((r.x + r.width / 2) * s), float((r.y + r.height / 2) * s)}));
        turns(3);
    }
    turns(60);
    EXPECT_EQ(game->navigator()->activeViewClass(), "LevelCompleteView");
    EXPECT_GE(record->starsEarnedHighest(), 1);

    // Progress is kept: the best result of level 1 and the next locked level opened.
    auto store = platform::LocalStore::open("lmfLocal");
    store->flush();
    relaunch();
    auto again = game->levelList->getLevelData(1, 0);
    ASSERT_TRUE(again);
    EXPECT_GE(again->starsEarnedHighest(), 1);
    EXPECT_GT(again->scoreHighest(), 0);
    EXPECT_FALSE(game->levelList->getLevelData(4, 0)->lockedImageMode());
    EXPECT_TRUE(game->levelList->getLevelData(5, 0)->lockedImageMode());
    EXPECT_FALSE(LMFGlobals::isFirstTimeUser);
}

} // namespace

// A player's first session through the whole application: real bean list, generated assets, the
// manual clock, taps on the stage.

#include "Lumenfind.h"

#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/components/gameView/IntroContainer.h"
#include "kivora/lumenfind/level/ILevelList.h"
#include "kivora/lumenfind/level/Level.h"
#include "kivora/lumenfind/level/data/ILevelData.h"
#include "kivora/lumenfind/level/hiddenObject/IHiddenObject.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "kivora/lumenfind/utils/Alert.h"
#include "kivora/lumenfind/views/GameView.h"
#include "kivora/mobile/FGAppNetwork/FGNetworkContext.h"
#include "platform/display/Stage.h"
#include "platform/files/Files.h"
#include "platform/inject/BeanContext.h"
#include "platform/store/LocalStore.h"
#include "platform/timing/Clock.h"
#include "platform/ui/ViewNavigator.h"
#include "support/ScopedPrivateStorage.h"

#include <gtest/gtest.h>

using namespace kivora::lumenfind;

namespace {

class FirstSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        LMFGlobals::reset();
        Alert::reset();
        kivora::mobile::FGNetworkContext::reset();
        platform::Clock::setCurrent(clock);
        platform::Files::setAssetsDir(LUMENFIND_GENERATED_ASSETS_DIR);
    }
    void TearDown() override {
        game.reset();
        Alert::reset();
        kivora::mobile::FGNetworkContext::reset();
        platform::Files::setAssetsDir({});
        platform::Clock::setCurrent(nullptr);
    }

    void launch() {
        game = Lumenfind::create(Lumenfind::Options{true});
        game->begin();
        turns(3);
    }
    void relaunch() {
        game.reset();
        platform::LocalStore::closeAll();
        LMFGlobals::reset();
        launch();
    }
    // Loop turns of one display frame each.
    void turns(int n) {
        for (int i = 0; i < n; ++i) game->turn(34);
    }
    void send(const char* type, std::optional<ViewData> data = std::nullopt) {
        ViewEvent e(type, std::move(data));
        game->context()->bus()->dispatch(e);
        turns(2);
    }
    void tap(platform::Point p) {
        game->stage()->pointerDown(p);
        game->stage()->pointerUp(p);
        turns(1);
    }
    std::shared_ptr<Level> level() const {
        return std::dynamic_pointer_cast<Level>(game->gameData->currentLevel());
    }
    // The first visible object of that name, depth first.
    static std::shared_ptr<platform::DisplayObject> findShown(const std::shared_ptr<platform::DisplayObject>& root,
                                                              const std::string& name) {
        if (!root || !root->visible()) return nullptr;
        if (root->name() == name) return root;
        auto container = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(root);
        if (!container) return nullptr;
        for (int i = 0; i < container->numChildren(); ++i)
            if (auto found = findShown(container->getChildAt(i), name)) return found;
        return nullptr;
    }
    // Waits (in clock time) for the level's pictures to load and the level to start.
    bool waitForReady() {
        for (int i = 0; i < 200; ++i) {
            if (level() && level()->active()) return true;
            turns(1);
        }
        return false;
    }

    platform::test::ScopedPrivateStorage storage;
    std::shared_ptr<platform::Clock> clock = std::make_shared<platform::Clock>();
    std::shared_ptr<Lumenfind> game;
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

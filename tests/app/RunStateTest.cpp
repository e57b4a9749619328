// Two applications in one process, one after the other, as the tests run them: what belongs to a run
// starts again with the second application, from what its storage holds.

#include "Lumenfind.h"

#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/constants/GlobalConstants.h"
#include "kivora/lumenfind/constants/LevelConstants.h"
#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/level/data/ILevelList.h"
#include "kivora/lumenfind/beans/LevelProgressEntry.h"
#include "kivora/lumenfind/level/data/ILevelData.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "kivora/lumenfind/views/LevelSelectView.h"
#include "platform/store/LocalStore.h"
#include "platform/ui/ViewNavigator.h"
#include "support/HeadlessGameTest.h"
#include "support/ScopedPrivateStorage.h"

#include <gtest/gtest.h>

using namespace kivora::lumenfind;

namespace {

class RunStateTest : public test::HeadlessGameTest {
protected:
    static void storeLevelEntry(const std::string& id, const nlohmann::json& entry) {
        auto store = platform::LocalStore::open(GlobalConstants::SO_LOCAL);
        store->set(id, entry);
        ASSERT_TRUE(store->flush());
        platform::LocalStore::closeAll();
    }
    // The last tile of the mode's strip on the level select.
    std::shared_ptr<ILevelData> comingSoonTile(int mode) {
        ViewData select;
        select.mode = mode;
        send(ViewEvent::LEVEL_SELECT_VIEW, select);
        auto view = std::dynamic_pointer_cast<LevelSelectView>(game->navigator()->activeView());
        if (!view || !view->dataProvider() || view->dataProvider()->empty()) return nullptr;
        return view->dataProvider()->back();
    }
    // The application ends; the next one starts as a new process would.
    void endRun() {
        game.reset();
        platform::LocalStore::closeAll();
        LMFGlobals::reset();
    }
};

TEST_F(RunStateTest, ASecondApplicationBuildsItsCatalogueFromWhatItsOwnStorageHolds) {
    storeLevelEntry("5",
                    {{"lockedImageMode", false}, {"0", {{"starsEarnedHighest", 2}, {"scoreHighest", 500}}}});
    launch();
    const auto played = game->levelList->getLevelData(5, LevelConstants::MODE_IMAGE);
    ASSERT_TRUE(played);
    EXPECT_EQ(played->starsEarnedHighest(), 2);
    EXPECT_FALSE(LevelProgressEntry::lockedIn(*played, LevelConstants::MODE_IMAGE));
    EXPECT_EQ(game->gameData->starsEarned(), 2);
    const auto firstComingSoon = comingSoonTile(LevelConstants::MODE_IMAGE);
    ASSERT_TRUE(firstComingSoon && firstComingSoon->fakeButtonForComingSoon());
    endRun();

    {
        platform::test::ScopedPrivateStorage fresh; // a player who has never played
        launch();
        const auto unplayed = game->levelList->getLevelData(5, LevelConstants::MODE_IMAGE);
        ASSERT_TRUE(unplayed);
        EXPECT_NE(unplayed, played) << "the first application's record";
        EXPECT_EQ(unplayed->starsEarnedHighest(), 0);
        EXPECT_EQ(unplayed->scoreHighest(), 0);
        EXPECT_TRUE(LevelProgressEntry::lockedIn(*unplayed, LevelConstants::MODE_IMAGE))
            << "level 5 is locked in its description";
        EXPECT_EQ(game->gameData->starsEarned(), 0);
        // The coming-soon tile copies this run's catalogue, not the first run's.
        const auto comingSoon = comingSoonTile(LevelConstants::MODE_IMAGE);
        ASSERT_TRUE(comingSoon && comingSoon->fakeButtonForComingSoon());
        EXPECT_NE(comingSoon, firstComingSoon);
        endRun();
    }
}

} // namespace

// Game popups over a running level, through the whole game: the level's clock stands still while
// any of them covers it, and runs again only when the last one goes.

#include "kivora/lumenfind/beans/PowerupData.h"
#include "kivora/lumenfind/components/gameView/IntroContainer.h"
#include "kivora/lumenfind/constants/LevelConstants.h"
#include "kivora/lumenfind/level/data/ILevelList.h"
#include "kivora/lumenfind/popups/NoAdsPopup.h"
#include "kivora/lumenfind/popups/PayOrWatchPopup.h"
#include "kivora/lumenfind/popups/TooHardPopup.h"
#include "kivora/lumenfind/runtime/PopupRegistry.h"
#include "platform/ui/PopupManager.h"
#include "platform/ui/ViewNavigator.h"

#include "support/HeadlessGameTest.h"

#include <string>

using namespace kivora::lumenfind;

namespace {

class GamePopupsTest : public test::HeadlessGameTest {
protected:
    void tapOn(const std::shared_ptr<platform::DisplayObject>& root, const std::string& name) {
        auto target = findShown(root, name);
        ASSERT_TRUE(target) << name;
        const auto box = target->getBounds(nullptr);
        tap({box.x + box.width / 2, box.y + box.height / 2});
        turns(20);
    }
    // A running play of level 1 in that mode, its intro closed and every power-up used up.
    void playWithoutPowerups(int mode) {
        launch();
        startLevel(1, mode);
        ASSERT_TRUE(level() && level()->active());
        tapOn(game->stage(), IntroContainer::CLOSE_BUTTON);
        ASSERT_FALSE(level()->isPaused());
        game->powerupData->setFreezeAmount(0);
        game->powerupData->setInstaHintAmount(0);
        game->powerupData->setObjectLocatorAmount(0);
    }
    // Frame turns until the condition holds (at most a minute of clock).
    template <typename F> void turnUntil(F&& condition) {
        for (int i = 0; i < 30 * 60 && !condition(); ++i)
            turns(1);
        ASSERT_TRUE(condition());
    }
    template <typename T> int open() const {
        int n = 0;
        for (const auto& p : popupLayer().popups())
            n += std::dynamic_pointer_cast<T>(p) ? 1 : 0;
        return n;
    }
};

TEST_F(GamePopupsTest, TheLevelNeverRunsUnderTheOfferAfterTheNoVideoNoticeCloses) {
    launch();
    startLevel();
    ASSERT_TRUE(level() && level()->active());
    tapOn(game->stage(), IntroContainer::CLOSE_BUTTON);
    ASSERT_FALSE(level()->isPaused());

    // The offer, as the side panel opens it; its video button finds no video on this machine.
    PopupRegistry::open(PopupId::PayOrWatchPopup);
    turns(30);
    auto offer = popupLayer().popups().back();
    tapOn(offer, PayOrWatchPopup::VUNGLE_POWER);
    ASSERT_EQ(open<NoAdsPopup>(), 1);
    auto notice = popupLayer().popups().back();
    tapOn(notice, NoAdsPopup::CLOSEBTN);
    ASSERT_EQ(open<NoAdsPopup>(), 0);
    ASSERT_EQ(open<PayOrWatchPopup>(), 1);

    // Four minutes under the offer: no time lost, no failure, no second offer.
    const int before = level()->timeCurrent();
    turns(30 * 240);
    EXPECT_TRUE(level()->isPaused());
    EXPECT_TRUE(level()->popupActive());
    EXPECT_EQ(level()->timeCurrent(), before);
    EXPECT_EQ(game->navigator()->activeViewClass(), "GameView");
    EXPECT_EQ(open<PayOrWatchPopup>(), 1);

    tapOn(offer, VideoRewardPopup::CLOSEBTN);
    EXPECT_EQ(open<PayOrWatchPopup>(), 0);
    EXPECT_FALSE(level()->isPaused());
    EXPECT_FALSE(level()->popupActive());
    turns(30 * 5);
    EXPECT_NE(level()->timeCurrent(), before) << "the clock runs again once the last popup is gone";
}

TEST_F(GamePopupsTest, TheOfferOpensOverThePlayAtTheTwentiethIdleTick) {
    playWithoutPowerups(LevelConstants::MODE_IMAGE);
    turnUntil([&] { return level()->popTimer() == 19; });
    EXPECT_EQ(open<PayOrWatchPopup>(), 0);
    turnUntil([&] { return level()->popTimer() != 19; });
    EXPECT_EQ(level()->popTimer(), 0);
    EXPECT_EQ(open<PayOrWatchPopup>(), 1);
    EXPECT_EQ(open<TooHardPopup>(), 0);
    EXPECT_EQ(LMFGlobals::clickedPowerupId, "");
    turns(5);
    EXPECT_TRUE(level()->isPaused()) << "the offer holds the clock";
}

TEST_F(GamePopupsTest, TheTooHardPopupOpensInWordModeAtTheFifthTickAfterTheSecondHint) {
    playWithoutPowerups(LevelConstants::MODE_WORD);
    level()->playState().recordUse(); // the first and the second help of the play
    level()->playState().recordUse();
    turnUntil([&] { return level()->easyTimer() == 4; });
    EXPECT_EQ(open<TooHardPopup>(), 0);
    turnUntil([&] { return level()->easyTimer() == 5; });
    EXPECT_EQ(open<TooHardPopup>(), 1);
    EXPECT_EQ(LMFGlobals::used_power_ups, 3);
    turns(5);
    EXPECT_TRUE(level()->isPaused());
}

} // namespace

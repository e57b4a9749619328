// Game popups over a running level, through the whole game: the level's clock stands still while
// any of them covers it, and runs again only when the last one goes.

#include "kivora/lumenfind/components/gameView/IntroContainer.h"
#include "kivora/lumenfind/level/ILevelList.h"
#include "kivora/lumenfind/popups/NoAdsPopup.h"
#include "kivora/lumenfind/popups/PayOrWatchPopup.h"
#include "kivora/lumenfind/popups/PopupRegistry.h"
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
    PopupRegistry::open("PayOrWatchPopup");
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

} // namespace

/*
 * Tests the offers that give a reward for a watched video: one power-up of each kind, or a ready
 * hint. A press asks the fake service to play, and finishAd ends the video, which rewards the
 * offer that is still listening. An offer stops listening once it is rewarded or closed, and
 * several tests check that no handler outlives its offer. Rewards are read from the shared
 * power-up bean, from the local store and from the bus updates in the log.
 */
#include "AdsFixture.h"

#include "kivora/lumenfind/popups/HintForWatchPopup.h"
#include "kivora/lumenfind/popups/PayOrWatchPopup.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "platform/display/Bitmap.h"

#include <functional>

namespace kivora::lumenfind::test {
namespace {

class PayOrWatchPopupTest : public AdsFixture {
public:
    std::shared_ptr<PayOrWatchPopup> openOffer(const std::string& clickedId = "") {
        // Set before the offer is made, because its text follows this global; the default replaces
        // an id left by an earlier case.
        LMFGlobals::clickedPowerupId = clickedId;
        auto offer = popups().createPopup<PayOrWatchPopup>(nullptr, false);
        turn();
        return offer;
    }
    void setCounts(int freeze, int hint, int locator) {
        powerups->setFreezeAmount(freeze);
        powerups->setInstaHintAmount(hint);
        powerups->setObjectLocatorAmount(locator);
    }
    // In the order freeze, hint, locator, the same as in setCounts, so expected values read alike.
    std::vector<int> counts() const {
        return {powerups->freezeAmount(), powerups->instaHintAmount(), powerups->objectLocatorAmount()};
    }
};

TEST_F(PayOrWatchPopupTest, TheTextPictureFollowsThePowerupPressedLast) {
    // The last two cases have an id that matches no power-up and fall back to the general text.
    const struct {
        const char* clicked;
        const char* key;
    } cases[] = {
        {"freeze_time", "TXT_FREEZE"}, {"instant_hint", "TXT_REVEAL"},    {"object_loc", "TXT_LOCATE"},
        {"", "TXT_GENERAL"},           {"something_else", "TXT_GENERAL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clicked);
        auto offer = openOffer(c.clicked);
        EXPECT_EQ(offer->infoTxtKey(), c.key);
        EXPECT_EQ(offer->infoTxt()->name(), PayOrWatchPopup::INFO_TXT);
        offer->close();
        turn();
    }
}

TEST_F(PayOrWatchPopupTest, AWatchedVideoGivesOneOfEachStoresThemAndClosesTheOffer) {
    // Unequal starting counts show that one is added to each: 0, 2, 0 becomes 1, 3, 1, which fixed
    // values could not give.
    setCounts(0, 2, 0);
    auto offer = openOffer("freeze_time");
    // Drops the entries from opening the offer, so the counts below cover only the video and the
    // close.
    log.clear();
    press(*offer->vunglePower());
    EXPECT_EQ(video->playArguments, std::vector<bool>{false});
    EXPECT_TRUE(offer->listensForVideo());
    EXPECT_TRUE(open<NoAdsPopup>().empty());
    EXPECT_EQ(counts(), (std::vector<int>{0, 2, 0})) << "nothing is granted before the video ends";

    // The reward, the store and the close are all checked before the next turn, so they must
    // happen within this call.
    video->finishAd();
    EXPECT_EQ(counts(), (std::vector<int>{1, 3, 1}));
    EXPECT_EQ(storedCounts(),
              (nlohmann::json{{"freezeAmount", 1}, {"instaHintAmount", 3}, {"objectLocatorAmount", 1}}));
    // One update covers all three counts, not one for each.
    EXPECT_EQ(count("bus.power_update"), 1);
    EXPECT_TRUE(LMFGlobals::adsVungle);
    EXPECT_TRUE(offer->closed());
    EXPECT_FALSE(offer->listensForVideo());
    EXPECT_EQ(count("level.resume"), 1);
    EXPECT_FALSE(level->popupActive());
    turn();
    EXPECT_TRUE(open<PayOrWatchPopup>().empty());

    // A second video rewards nobody.
    video->finishAd();
    EXPECT_EQ(counts(), (std::vector<int>{1, 3, 1}));
    EXPECT_EQ(count("bus.power_update"), 1);
}

TEST_F(PayOrWatchPopupTest, ASecondPressWhileWaitingRegistersNoSecondReward) {
    setCounts(0, 0, 0);
    auto offer = openOffer();
    press(*offer->vunglePower());
    press(*offer->vunglePower());
    // Both presses reach the service, yet only one handler may be held; a second one would make
    // the counts 2, 2, 2.
    EXPECT_EQ(video->playArguments.size(), 2u);
    video->finishAd();
    EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(count("bus.power_update"), 1);
}

TEST_F(PayOrWatchPopupTest, WithoutAVideoTheNoticeOpensOverTheOfferWhichKeepsWaiting) {
    const struct {
        const char* name;
        bool supported;
        bool available;
        // Whether the offer goes on listening after the press: it does when a video may still
        // come, but not when the service is unsupported.
        bool registered;
    } cases[] = {
        {"no video ready", true, false, true},
        {"service not supported", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        video->supported = c.supported;
        video->available = c.available;
        auto offer = openOffer();
        press(*offer->vunglePower());
        turn();
        EXPECT_TRUE(video->playArguments.empty());
        ASSERT_EQ(open<NoAdsPopup>().size(), 1u);
        EXPECT_FALSE(offer->closed());
        EXPECT_EQ(offer->listensForVideo(), c.registered);

        auto notice = open<NoAdsPopup>().front();
        // Closing the notice must take away only the notice; the offer below stays open.
        press(*notice->closebtn());
        turn();
        EXPECT_TRUE(notice->closed());
        EXPECT_TRUE(open<NoAdsPopup>().empty());
        EXPECT_EQ(open<PayOrWatchPopup>().size(), 1u);
        offer->close();
        turn();
    }
}

TEST_F(PayOrWatchPopupTest, EveryWayOfClosingStopsListeningSoOnlyALaterOfferIsRewarded) {
    // Each case closes the first offer while it is still listening, then rewards a second one. A
    // handler left over from the first would give 2, 2, 2 and two updates where 1, 1, 1 and one
    // update are expected.
    const struct {
        const char* name;
        std::function<void(PayOrWatchPopupTest&, PayOrWatchPopup&)> close;
    } cases[] = {
        {"close button", [](PayOrWatchPopupTest&, PayOrWatchPopup& p) { press(*p.closebtn()); }},
        {"back key", [](PayOrWatchPopupTest& t, PayOrWatchPopup&) { t.popups().dispatchBackKey(); }},
        {"tap outside", [](PayOrWatchPopupTest& t, PayOrWatchPopup&) { t.tap(5, 5); }},
        {"taken off the layer",
         [](PayOrWatchPopupTest& t, PayOrWatchPopup& p) { t.popups().removePopup(&p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setCounts(0, 0, 0);
        // With no video ready, the press registers the handler but plays nothing, so the offer
        // stays open and listening until the close under test.
        video->available = false;
        auto first = openOffer();
        press(*first->vunglePower());
        turn();
        // The loop runs over a copy of the list, so closing a notice cannot disturb it.
        for (auto& notice : open<NoAdsPopup>())
            notice->close();
        turn();
        // Without this check the test could pass with an offer that never listened at all.
        ASSERT_TRUE(first->listensForVideo());
        c.close(*this, *first);
        turn();
        EXPECT_FALSE(first->listensForVideo());
        EXPECT_TRUE(open<PayOrWatchPopup>().empty());

        video->available = true;
        auto second = openOffer();
        press(*second->vunglePower());
        log.clear();
        video->finishAd();
        EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1}));
        EXPECT_EQ(count("bus.power_update"), 1);
        EXPECT_TRUE(second->closed());
        turn();
    }
}

TEST_F(PayOrWatchPopupTest, TheBackKeyWithTheNoticeOverTheOfferClosesBoth) {
    video->available = false;
    auto offer = openOffer();
    press(*offer->vunglePower());
    turn();
    ASSERT_EQ(open<NoAdsPopup>().size(), 1u);
    // A single key press has to close the notice and the offer below it.
    popups().dispatchBackKey();
    turn();
    EXPECT_TRUE(popups().popups().empty());
    EXPECT_FALSE(offer->listensForVideo());
}

TEST_F(PayOrWatchPopupTest, TheHintOfferMakesTheHintReadyWithoutTouchingTheCounts) {
    setCounts(0, 0, 0);
    auto popup = popups().createPopup<HintForWatchPopup>(nullptr, false);
    turn();
    log.clear();
    press(*popup->vungleHint());
    video->finishAd();
    // This flag is the whole reward of the hint offer, so the counts stay at zero and no power
    // update is sent.
    EXPECT_TRUE(LMFGlobals::adsVungle);
    EXPECT_EQ(counts(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(count("bus.power_update"), 0);
    EXPECT_TRUE(popup->closed());
    EXPECT_FALSE(popup->listensForVideo());
    EXPECT_EQ(count("level.resume"), 1);
}

} // namespace
} // namespace kivora::lumenfind::test

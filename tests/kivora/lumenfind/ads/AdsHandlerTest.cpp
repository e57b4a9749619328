/*
 * Exercises the ad code from start-up to the full-page popup, with HTTP, video and popups under
 * the test's control. A level start calls prepareFullPageAd, a list event then fills the static
 * holder in FullSizeAdPopup, and a popup built later takes that holder over. Tests feed lists
 * straight to the FGApps dispatcher through announce, while answer and answerPictures release the
 * replies held by the fake client. Holder and dispatcher state is static, so it outlives a single
 * call and a table-driven test has to reset it between rows.
 */
#include "kivora/lumenfind/popups/AdsFixture.h"

#include "kivora/lumenfind/ads/AdContainer.h"
#include "kivora/lumenfind/ads/AdsHandler.h"
#include "kivora/lumenfind/ads/FullPageAdTypes.h"
#include "kivora/lumenfind/popups/FullSizeAdPopup.h"
#include "kivora/mobile/FGAppNetwork/AppInfo.h"
#include "kivora/mobile/FGAppNetwork/BaseRemoteService.h"
#include "kivora/mobile/FGAppNetwork/FGApps.h"
#include "kivora/mobile/FGAppNetwork/JSONRpcProxyImpl.h"
#include "kivora/mobile/FGAppNetwork/events/FGAppListEvent.h"
#include "kivora/mobile/FGAppNetwork/util/NetworkSettings.h"
#include "kivora/mobile/components/spriteSheet/AnimatedSpriteSheet.h"
#include "platform/files/Files.h"
#include "platform/resources/ResourceBundles.h"
#include "support/FakeHttpClient.h"
#include "support/OnePixelPng.h"
#include "support/ScopedEnv.h"

#include <cstdlib>

namespace kivora::lumenfind::test {
namespace {

using json = nlohmann::json;
using kivora::mobile::AppInfo;
using kivora::mobile::FGAppListEvent;
using kivora::mobile::IAppInfo;

constexpr const char* SERVER = "http://maker.test/MobileNetwork/JsonRpcServlet";

class AdsHandlerTest : public AdsFixture {
public:
    void SetUp() override {
        AdsFixture::SetUp();
        http = std::make_shared<platform::test::FakeHttpClient>();
        kivora::mobile::FGNetworkContext::current().setHttpClient(http);
    }

    // Searches the complete request log at each call, so counts add up over the test and include
    // requests already answered.
    std::vector<json> calls(const std::string& method) const {
        std::vector<json> out;
        for (const auto& r : http->requests()) {
            if (r.method != "POST") continue;
            json body = json::parse(r.body, nullptr, false);
            if (body.value("method", "") == method) out.push_back(body);
        }
        return out;
    }
    // Finds the request by comparing whole parsed bodies, so pass a value returned by calls(). The
    // reply repeats the request's id, by which JSON-RPC pairs the two. Pumping delivers the reply,
    // and the deferred work has to run after it because handling the reply may queue more.
    void answer(const json& request, const json& result) {
        for (const auto& r : http->requests())
            if (r.method == "POST" && json::parse(r.body, nullptr, false) == request && !r.answered)
                http->respondOk(r.id,
                                json{{"jsonrpc", "2.0"}, {"id", request["id"]}, {"result", result}}.dump());
        http->pump();
        clock->runDeferred();
    }
    // The id also names the picture's address, so ads with different ids ask for different
    // pictures.
    static std::shared_ptr<AppInfo> ad(const std::string& id, int w, int h) {
        return AppInfo::fromJson({{"id", id},
                                  {"picture_url", "http://pics.test/" + id + ".png"},
                                  {"width", w},
                                  {"height", h},
                                  {"ad_type", 1}});
    }
    // Skips the server: listeners get the list at once, in the order given, marked with the id
    // AdsHandler uses. Without a subscribed listener the list has no effect.
    static void announce(std::vector<std::shared_ptr<IAppInfo>> apps) {
        FGAppListEvent list(std::move(apps), 0, "", AdsHandler::myId);
        kivora::mobile::FGApps::dispatcher().dispatchEvent(list);
    }
    // Every ad picture asked for arrives, as a one-pixel picture.
    void answerPictures() {
        for (const auto& r : http->requests())
            if (r.method == "GET")
                http->respondOk(r.id, std::string(std::begin(platform::test::ONE_PIXEL_PNG),
                                                  std::end(platform::test::ONE_PIXEL_PNG)));
        http->pump();
    }
    // Counts answered pictures too and never goes down, so a test with several rounds must compare
    // with an earlier count.
    int pictureRequests() const {
        int n = 0;
        for (const auto& r : http->requests())
            n += r.method == "GET";
        return n;
    }

    // No network settings but the test's own.
    platform::test::ScopedEnv env{kivora::mobile::NetworkSettings::APP_SECRET,
                                  kivora::mobile::NetworkSettings::SERVER_URL,
                                  kivora::mobile::NetworkSettings::APP_ID};
    std::shared_ptr<platform::test::FakeHttpClient> http;
};

TEST_F(AdsHandlerTest, InitStartsTheNetworkLibraryThenTheVideoServiceWhereItIsSupported) {
    env.set(kivora::mobile::NetworkSettings::APP_SECRET, "S3cretS3cretS3cretS3cretS3cret");
    env.set(kivora::mobile::NetworkSettings::SERVER_URL, "http://maker.test");
    AdsHandler::init(*video);
    EXPECT_TRUE(kivora::mobile::BaseRemoteService::isStarted());
    EXPECT_EQ(kivora::mobile::BaseRemoteService::appId(), 488);
    EXPECT_EQ(calls("Stats.init").size(), 1u);
    EXPECT_EQ(video->createCount, 1);
    // One create call carries two ids, and both are the same value.
    EXPECT_EQ(video->createdWith, (std::vector<std::string>{AdsHandler::vungle_id, AdsHandler::vungle_id}));

    kivora::mobile::FGNetworkContext::reset();
    auto unsupported = std::make_shared<platform::test::FakeVideoAdService>();
    unsupported->supported = false;
    AdsHandler::init(*unsupported);
    EXPECT_EQ(unsupported->createCount, 0);
}

// A missing secret stops just the network library; init must still go on to create the video
// service.
TEST_F(AdsHandlerTest, WithoutASecretTheLibraryStaysIdleAndTheGameGoesOn) {
    AdsHandler::init(*video);
    EXPECT_FALSE(kivora::mobile::BaseRemoteService::isStarted());
    EXPECT_EQ(video->createCount, 1);
}

TEST_F(AdsHandlerTest, ARewardedVideoPlaysWhenOneIsReadyElseTheNoticeOpens) {
    // A video needs both support and availability. The last row has one available but no support,
    // so it must end in the notice.
    const struct {
        const char* name;
        bool supported;
        bool available;
        bool plays;
    } cases[] = {
        {"ready", true, true, true},
        {"none ready", true, false, false},
        {"not supported", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        video->supported = c.supported;
        video->available = c.available;
        video->playArguments.clear();
        AdsHandler::displayIncentivizedVungleAd(video.get());
        turn();
        // A played video leaves exactly one recorded argument, false; otherwise the list must stay
        // empty.
        EXPECT_EQ(video->playArguments, c.plays ? std::vector<bool>{false} : std::vector<bool>{});
        EXPECT_EQ(open<NoAdsPopup>().size(), c.plays ? 0u : 1u);
        // The notice opens without a parent. When the video played there is no notice, and the
        // lookup with nullptr must give nullptr as well.
        EXPECT_EQ(popups().parentOf(open<NoAdsPopup>().empty() ? nullptr : open<NoAdsPopup>().front().get()),
                  nullptr);
        // Notices are closed and a turn is run first, so that the last check of the row can blame
        // a notice on displayVungleAd alone.
        for (auto& notice : open<NoAdsPopup>())
            notice->close();
        turn();

        // The between-level video answers whether it started and opens nothing.
        video->playArguments.clear();
        EXPECT_EQ(AdsHandler::displayVungleAd(*video), c.plays);
        turn();
        EXPECT_TRUE(open<NoAdsPopup>().empty());
    }
}

// The first call is made before any session exists and leads to a connect request. All ten ad
// requests are then expected to carry "s-1", so the first one can go out only after the connect is
// answered. The nine later calls reuse that session, which keeps the connect count at one.
TEST_F(AdsHandlerTest, EachLevelStartAsksForOneFullPageAdAndSubscribesTheHandlerOnce) {
    kivora::mobile::FGNetworkContext::current().proxy().setServerURL(SERVER);
    AdsHandler::prepareFullPageAd(FullPageAdTypes::FPAT_FG_INTERNAL, 1024, 600);
    auto connects = calls("Ads.kivoraConnect");
    ASSERT_EQ(connects.size(), 1u);
    answer(connects[0], {{"sid", "s-1"}, {"un", 7}});
    for (int i = 1; i < 10; ++i)
        AdsHandler::prepareFullPageAd(FullPageAdTypes::FPAT_FG_INTERNAL, 1024, 600);

    auto asks = calls("Ads.getAds");
    ASSERT_EQ(asks.size(), 10u);
    for (const auto& ask : asks) {
        const json& p = ask["params"][0];
        EXPECT_EQ(p["count"], 1);
        EXPECT_EQ(p["ad_type"], 1);
        // The size is packed into one number, height in the upper 16 bits and width in the lower:
        // 600 * 65536 + 1024 = 39322624.
        EXPECT_EQ(p["ad_size"], (600u << 16) | 1024u);
        EXPECT_EQ(p["sessionId"], "s-1");
    }
    EXPECT_EQ(calls("Ads.kivoraConnect").size(), 1u);

    // One empty list removes the one subscription.
    ASSERT_TRUE(FullSizeAdPopup::listHandlerSubscribed());
    announce({});
    EXPECT_FALSE(kivora::mobile::FGApps::dispatcher().hasEventListener(FGAppListEvent::FGAPP_LIST_EVENT));
}

TEST_F(AdsHandlerTest, OnlyTheFirstTwoEntriesTallerThan250AreTaken) {
    // The numbers in taken are indexes into sizes. In the first row the 200-high entry is passed
    // over and entry 1 is taken; in the second the limit of two drops entry 2 although it is tall
    // enough. The limit is strict: 250 fails and 251 passes.
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> sizes;
        std::vector<int> taken;
    } cases[] = {
        {"short then tall", {{320, 200}, {480, 300}}, {1}},
        {"three tall", {{400, 260}, {500, 300}, {600, 700}}, {0, 1}},
        {"exactly 250", {{400, 250}}, {}},
        {"one tall entry", {{700, 251}}, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The holder and its loaded flag are static, so each row has to begin by dropping what the
        // row before left there.
        FullSizeAdPopup::reset();
        const int picturesBefore = pictureRequests();
        std::vector<std::shared_ptr<IAppInfo>> apps;
        for (std::size_t i = 0; i < c.sizes.size(); ++i)
            apps.push_back(ad("ad" + std::to_string(i), c.sizes[i].first, c.sizes[i].second));
        AdsHandler::prepareFullPageAd(FullPageAdTypes::FPAT_FG_INTERNAL, 1024, 600);
        announce(apps);

        const auto& comp = FullSizeAdPopup::comp();
        ASSERT_EQ(comp->numChildren(), int(c.taken.size()));
        EXPECT_EQ(FullSizeAdPopup::adloaded, !c.taken.empty());
        EXPECT_EQ(pictureRequests() - picturesBefore, int(c.taken.size()));
        for (std::size_t i = 0; i < c.taken.size(); ++i) {
            // Taken entries keep their list order in the holder: for "short then tall", child 0 is
            // entry 1.
            EXPECT_EQ(comp->getChildAt(int(i)), apps[std::size_t(c.taken[i])]);
            EXPECT_EQ(apps[std::size_t(c.taken[i])]->context(), "Level Complete");
        }
        // The holder takes the size of the last entry added, not of the largest: "three tall"
        // gives 500 x 300.
        if (!c.taken.empty()) {
            const auto& last = c.sizes[std::size_t(c.taken.back())];
            EXPECT_FLOAT_EQ(comp->width(), float(last.first));
            EXPECT_FLOAT_EQ(comp->height(), float(last.second));
        }
        // Entries passed over must stay untouched, so their context is still empty.
        for (std::size_t i = 0; i < apps.size(); ++i) {
            if (std::find(c.taken.begin(), c.taken.end(), int(i)) == c.taken.end()) {
                EXPECT_EQ(apps[i]->context(), "");
            }
        }
    }
}

TEST_F(AdsHandlerTest, AnEmptyListUnsubscribesUntilTheNextLevelStart) {
    AdsHandler::prepareFullPageAd(FullPageAdTypes::FPAT_FG_INTERNAL, 1024, 600);
    announce({});
    // Nobody listens any more after the empty list, so this ad must not reach the holder even
    // though it is tall enough.
    announce({ad("late", 600, 400)});
    EXPECT_EQ(FullSizeAdPopup::comp()->numChildren(), 0);
    EXPECT_FALSE(FullSizeAdPopup::adloaded);

    AdsHandler::prepareFullPageAd(FullPageAdTypes::FPAT_FG_INTERNAL, 1024, 600);
    announce({ad("next", 600, 400)});
    EXPECT_EQ(FullSizeAdPopup::comp()->numChildren(), 1);
    EXPECT_TRUE(FullSizeAdPopup::adloaded);
}

// Each list empties the holder before filling it. If lists piled up, five rounds of two ads would
// leave ten children instead of two.
TEST_F(AdsHandlerTest, TheHolderKeepsOnlyTheLatestListsPictures) {
    for (int i = 0; i < 5; ++i) {
        AdsHandler::prepareFullPageAd(FullPageAdTypes::FPAT_FG_INTERNAL, 1024, 600);
        announce({ad("a" + std::to_string(i), 600, 400), ad("b" + std::to_string(i), 600, 400)});
    }
    EXPECT_EQ(FullSizeAdPopup::comp()->numChildren(), 2);
}

TEST_F(AdsHandlerTest, TheFullPageAdPopupShowsThePreparedAdAndItsCloseButtonCloses) {
    AdsHandler::prepareFullPageAd(FullPageAdTypes::FPAT_FG_INTERNAL, 1024, 600);
    announce({ad("wide", 600, 400)});
    auto popup = std::make_shared<FullSizeAdPopup>();
    // Its parts were taken in its constructor: they belong to it once it is shared.
    auto holder = popup->getChildByName(FullSizeAdPopup::FULL_AD_HOLDER);
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->parent(), popup);
    ASSERT_EQ(popup->numChildren(), 3);
    auto close = popup->getChildByName(FullSizeAdPopup::CLOSE_BUTTON);
    ASSERT_TRUE(close);
    EXPECT_EQ(close->parent(), popup);
    // The close button is the last child and so is drawn on top, where neither the ad nor the
    // animation can cover it.
    EXPECT_EQ(popup->getChildAt(popup->numChildren() - 1), close);
    popups().addPopup(popup);
    turn();
    // Once shown, the popup has the shared holder as a child of its own. The loaded flag falls at
    // the same time, since the prepared ad is now used up.
    EXPECT_EQ(FullSizeAdPopup::comp()->parent(), holder);
    EXPECT_TRUE(FullSizeAdPopup::comp()->isOnStage());
    EXPECT_FALSE(FullSizeAdPopup::adloaded);
    press(*close);
    turn();
    EXPECT_FALSE(popups().isOpen(popup.get()));
}

// The picture request is left unanswered while the popup opens, which holds the loading state
// still long enough to check it. Answering it afterwards must show the picture and both hide and
// stop the animation.
TEST_F(AdsHandlerTest, TheFullPageAdPopupClipsAndPlaysItsLoadingAnimationUntilThePictureIsIn) {
    // The popup's own clip, from the generated art.
    platform::Files::setAssetsDir(LUMENFIND_GENERATED_ASSETS_DIR);
    platform::ResourceBundles::reload();
    AdsHandler::prepareFullPageAd(FullPageAdTypes::FPAT_FG_INTERNAL, 1024, 600);
    auto big = ad("big", 1400, 900);
    announce({big});
    ASSERT_EQ(pictureRequests(), 1); // held until the test answers it

    auto popup = std::make_shared<FullSizeAdPopup>();
    popups().addPopup(popup);
    turn();
    turn(500);
    ASSERT_EQ(popup->width(), 1024);
    ASSERT_EQ(popup->height(), 600);
    // The picture is larger than the popup: the popup shows only what lies inside it.
    EXPECT_EQ(popup->mask(), platform::Mask::rectangle(0, 0, 1024, 600));
    // A 1400-wide picture centred in 1024 would start at (1024 - 1400) / 2 = -188; the check asks
    // just for a start left of the popup's edge.
    EXPECT_LT(popup->getChildByName(FullSizeAdPopup::FULL_AD_HOLDER)->x(), 0);

    const auto& loading = popup->loadingAnimation();
    ASSERT_TRUE(loading->isOnStage());
    EXPECT_TRUE(loading->visible());
    EXPECT_TRUE(loading->playing());
    // An empty clip placed at the centre would pass the two checks below, so a real width is
    // required first. The centre is half of 1024 x 600, within one pixel.
    ASSERT_GT(loading->width(), 0);
    EXPECT_NEAR(loading->x() + loading->width() / 2, 512, 1);
    EXPECT_NEAR(loading->y() + loading->height() / 2, 300, 1);

    answerPictures();
    turn();
    ASSERT_TRUE(big->isLoaded());
    EXPECT_TRUE(big->isOnStage());
    EXPECT_FALSE(loading->visible());
    EXPECT_FALSE(loading->playing());
}

// Here the picture arrives before the popup is built, so the popup must look at the loaded state
// itself and not wait for a load event that has already passed.
TEST_F(AdsHandlerTest, TheFullPageAdPopupShowsNoLoadingAnimationForAPictureAlreadyIn) {
    AdsHandler::prepareFullPageAd(FullPageAdTypes::FPAT_FG_INTERNAL, 1024, 600);
    auto early = ad("early", 600, 400);
    announce({early});
    answerPictures();
    ASSERT_TRUE(early->isLoaded());
    auto popup = std::make_shared<FullSizeAdPopup>();
    popups().addPopup(popup);
    turn();
    EXPECT_FALSE(popup->loadingAnimation()->visible());
}

// Either argument to fetchAd must leave the slot invisible and childless, and no request of any
// kind may go out.
TEST_F(AdsHandlerTest, TheBannerSlotStaysHiddenAndEmpty) {
    auto slot = std::make_shared<AdContainer>();
    slot->fetchAd(true);
    slot->fetchAd(false);
    EXPECT_FALSE(slot->visible());
    EXPECT_FLOAT_EQ(slot->alpha(), 0);
    EXPECT_EQ(slot->numChildren(), 0);
    EXPECT_TRUE(http->requests().empty());
}

} // namespace
} // namespace kivora::lumenfind::test

/*
 * Runs the more-games popup against a fake HTTP client, from the connect call through the ad list
 * to the single pictures. Nothing is answered by itself: reply answers the newest RPC call of a
 * given name, and answerPicture delivers one picture, so a test decides the order of arrival. The
 * connect call has to be answered before the popup's request for ads can be. What was sent is read
 * from the client's requests, what is shown from the popup's content group.
 */
#include "AdsFixture.h"

#include "kivora/lumenfind/popups/MoreGamesPopup.h"
#include "kivora/lumenfind/popups/MoreGamesPopupSkin.h"
#include "kivora/lumenfind/runtime/PopupRegistry.h"
#include "kivora/lumenfind/views/ScreenPopupActionTable.h"
#include "kivora/mobile/FGAppNetwork/AppInfo.h"
#include "kivora/mobile/FGAppNetwork/FGApps.h"
#include "kivora/mobile/FGAppNetwork/FGNetworkContext.h"
#include "kivora/mobile/FGAppNetwork/IAppInfo.h"
#include "kivora/mobile/FGAppNetwork/JSONRpcProxyImpl.h"
#include "kivora/mobile/FGAppNetwork/events/FGAppListEvent.h"
#include "platform/display/Label.h"
#include "platform/display/NineSlice.h"
#include "platform/effects/Parallel.h"
#include "platform/ui/Group.h"
#include "platform/ui/ViewNavigator.h"
#include "support/FakeHttpClient.h"
#include "support/OnePixelPng.h"

namespace kivora::lumenfind::test {
namespace {

using json = nlohmann::json;

using platform::test::ONE_PIXEL_PNG;

class MoreGamesPopupTest : public AdsFixture {
public:
    void SetUp() override {
        AdsFixture::SetUp();
        http = std::make_shared<platform::test::FakeHttpClient>();
        kivora::mobile::FGNetworkContext::current().setHttpClient(http);
        kivora::mobile::FGNetworkContext::current().proxy().setServerURL("http://maker.test/rpc");
        // The length is given explicitly because PNG data contains zero bytes, at which a plain C
        // string would end.
        picture.assign(reinterpret_cast<const char*>(ONE_PIXEL_PNG), sizeof ONE_PIXEL_PNG);
        for (const char* type : {SoundEvent::EVENT_PLAY})
            sounds += context->bus()->handle<SoundEvent>(
                type, [this](SoundEvent& e) { log.push_back("sound." + e.type() + ":" + e.id); });
    }
    void TearDown() override { AdsFixture::TearDown(); }

    std::optional<std::pair<platform::test::FakeHttpClient::Request, json>>
    lastCall(const std::string& method) {
        // Searches from the newest request back, since requests pile up over a test and the same
        // method may be called again. The POST check comes first for a reason: picture requests
        // carry no JSON object, and value() throws on anything else.
        for (auto it = http->requests().rbegin(); it != http->requests().rend(); ++it) {
            json body = json::parse(it->body, nullptr, false);
            if (it->method == "POST" && body.value("method", "") == method) return std::make_pair(*it, body);
        }
        return std::nullopt;
    }
    void reply(const std::string& method, const json& result) {
        // A failed ASSERT leaves only this helper, not the test that called it. The answer repeats
        // the id of the call, by which JSON-RPC matches the two; pump then delivers it and turn
        // lets the popup react.
        auto call = lastCall(method);
        ASSERT_TRUE(call);
        http->respondOk(call->first.id,
                        json{{"jsonrpc", "2.0"}, {"id", call->second["id"]}, {"result", result}}.dump());
        http->pump();
        turn();
    }
    std::shared_ptr<MoreGamesPopup> openPopup() {
        auto popup = std::dynamic_pointer_cast<MoreGamesPopup>(
            PopupRegistry::open(PopupId::MoreGamesPopup, nullptr, false));
        turn();
        return popup;
    }
    // Six ads; the pictures stay with the client until answered.
    std::shared_ptr<MoreGamesPopup> openWithSixAds() {
        auto popup = openPopup();
        reply("Ads.kivoraConnect", {{"sid", "s"}, {"un", 1}});
        // Each ad gets its own height, 70 to 75, so that an entry can later be recognised in the
        // list by its height alone.
        json ads = json::array();
        for (int i = 0; i < 6; ++i)
            ads.push_back({{"id", std::to_string(i)},
                           {"picture_url", "http://pics.test/" + std::to_string(i)},
                           {"width", 900},
                           {"height", 70 + i}});
        reply("Ads.getAds", ads);
        return popup;
    }
    void answerPicture(int index) {
        // The address is compared whole, so the number at its end picks out exactly one of the
        // ads.
        for (const auto& r : http->requests())
            if (r.method == "GET" && r.url == "http://pics.test/" + std::to_string(index))
                http->respondOk(r.id, picture);
        http->pump();
        turn();
    }
    std::vector<int> shownHeights(const MoreGamesPopup& popup) {
        std::vector<int> out;
        // The loading label may be a child of the same group. The cast skips it and leaves the
        // entries in their display order.
        for (const auto& child : popup.contentGroup()->children())
            if (auto wrapper = std::dynamic_pointer_cast<platform::Group>(child))
                out.push_back(int(wrapper->height()));
        return out;
    }

    std::shared_ptr<platform::test::FakeHttpClient> http;
    std::string picture;
    platform::ViewNavigator navigator;
};

TEST_F(MoreGamesPopupTest, AsksForSixTopPageAdsSizedToTheApplication) {
    const struct {
        double w, h;
        unsigned adW, adH;
    } cases[] = {
        {1024, 600, 954, 79},
        {1280, 800, 1210, 113},
    };
    ScreenPopupActionTable::registerAll(navigator);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w);
        // The reset drops the client and the server address, so both are set again. Each size then
        // starts with its own connect call instead of reusing the session of the one before.
        kivora::mobile::FGNetworkContext::reset();
        kivora::mobile::FGNetworkContext::current().setHttpClient(http);
        kivora::mobile::FGNetworkContext::current().proxy().setServerURL("http://maker.test/rpc");
        scaler->w = c.w;
        scaler->h = c.h;
        auto popup = openPopup();
        ASSERT_TRUE(popup);
        reply("Ads.kivoraConnect", {{"sid", "s"}});
        auto ask = lastCall("Ads.getAds");
        ASSERT_TRUE(ask);
        const json& p = ask->second["params"][0];
        EXPECT_EQ(p["count"], 6);
        EXPECT_EQ(p["ad_type"], 0);
        // Height and width share one number, the height in the upper 16 bits. For 954 x 79 that is
        // 79 * 65536 + 954 = 5178298. The width is the application's less 70: 1024 - 70 = 954 and
        // 1280 - 70 = 1210.
        EXPECT_EQ(p["ad_size"], (c.adH << 16) | c.adW);
        // Closed before the next round, so that the popup of the old size does not take part in
        // the next exchange.
        popup->close();
        turn();
    }
}

TEST_F(MoreGamesPopupTest, OpensWithTheWhooshAndANineSliceBackground) {
    ScreenPopupActionTable::registerAll(navigator);
    auto popup = openPopup();
    ASSERT_TRUE(popup->popupSkin());
    EXPECT_EQ(count("sound.play:fx.popups"), 1);
    EXPECT_TRUE(popup->popupSkin()->completeEffect()->isPlaying());
    auto background = popup->popupSkin()->backgroundImage();
    EXPECT_EQ(background->scaleGrid(), (platform::Rect{25, 60, 600, 280}));
    // The frame is 50 smaller than the application each way, 974 x 550 at 1024 x 600.
    EXPECT_FLOAT_EQ(background->width(), 1024 - 50);
    EXPECT_FLOAT_EQ(background->height(), 600 - 50);
    EXPECT_EQ(level->isPaused(), false) << "the more-games popup leaves the level alone";
}

TEST_F(MoreGamesPopupTest, EntriesAppearInTheOrderTheirPicturesLoad) {
    ScreenPopupActionTable::registerAll(navigator);
    auto popup = openWithSixAds();
    ASSERT_EQ(popup->apps().size(), 6u);
    EXPECT_EQ(popup->loadingLabel()->parent(), popup->contentGroup());
    // Answered out of order on purpose. Heights 73, 71, 72 show that an entry is added when its
    // picture arrives, not at its place in the list, so one slow picture does not hold back the
    // others.
    for (int i : {3, 1, 2})
        answerPicture(i);
    EXPECT_EQ(shownHeights(*popup), (std::vector<int>{73, 71, 72}));
    EXPECT_EQ(popup->loadingLabel()->parent(), nullptr);
    for (int i : {3, 1, 2})
        EXPECT_EQ(popup->apps()[std::size_t(i)]->context(), "More Games");
    // The picture of ad 0 was never answered. Its context stays empty, because the context is set
    // when an entry is shown and not when the list arrives.
    EXPECT_EQ(popup->apps()[0]->context(), "");
    // Shown entries report their display with their context.
    turn();
    auto display = lastCall("Ads.onDisplayAds");
    ASSERT_TRUE(display);
    EXPECT_EQ(display->second["params"][0]["ctx"], "More Games");
}

TEST_F(MoreGamesPopupTest, ClosingCancelsThePendingPicturesSoNothingArrivesLater) {
    ScreenPopupActionTable::registerAll(navigator);
    auto popup = openWithSixAds();
    answerPicture(0);
    popup->close();
    turn();
    EXPECT_TRUE(popups().popups().empty());
    EXPECT_FALSE(popup->listensForLists());
    int cancelled = 0;
    // Six pictures were asked for and one was answered, which leaves five to cancel. Without that,
    // a late answer would add entries to a popup that is already closed.
    for (const auto& r : http->requests())
        cancelled += r.method == "GET" && r.cancelled;
    EXPECT_EQ(cancelled, 5);
    EXPECT_EQ(shownHeights(*popup).size(), 1u);
}

TEST_F(MoreGamesPopupTest, ALongerListThanAskedLoadsOnlyTheCountAsked) {
    ScreenPopupActionTable::registerAll(navigator);
    auto popup = openPopup();
    // Any untagged list reaches the popup, also one asked for by someone else.
    std::vector<std::shared_ptr<kivora::mobile::IAppInfo>> many;
    // The list goes straight to the shared dispatcher, with no request from this popup behind it.
    // Its tag is empty, which is what lets it reach the popup.
    for (int i = 0; i < 10; ++i)
        many.push_back(kivora::mobile::AppInfo::fromJson(
            {{"id", std::to_string(i)}, {"picture_url", "http://pics.test/" + std::to_string(i)}}));
    kivora::mobile::FGAppListEvent list(many, 0, "", json::object());
    kivora::mobile::FGApps::dispatcher().dispatchEvent(list);
    ASSERT_EQ(popup->apps().size(), std::size_t(MoreGamesPopup::ADS_COUNT));
    // The same pointer at the last place shows that the list is cut at its end and keeps its
    // order. The downloads are counted too, as the surplus ads must not cost any traffic.
    EXPECT_EQ(popup->apps().back(), many[MoreGamesPopup::ADS_COUNT - 1]);
    int downloads = 0;
    for (const auto& r : http->requests())
        downloads += r.method == "GET";
    EXPECT_EQ(downloads, int(MoreGamesPopup::ADS_COUNT));
}

TEST_F(MoreGamesPopupTest, AnEmptyListShowsTheNoGamesTextAndKeepsListening) {
    ScreenPopupActionTable::registerAll(navigator);
    auto popup = openPopup();
    reply("Ads.kivoraConnect", {{"sid", "s"}});
    reply("Ads.getAds", json::array());
    EXPECT_EQ(popup->loadingLabel()->text(), "There are no available Games yet!");
    // An empty list is not taken as final: the popup goes on listening, so a later list can still
    // fill it.
    EXPECT_TRUE(popup->listensForLists());
}

// Whatever the list says, its words stand in the middle of the list, clear of the title band and the
// close button above it; also after the no-games text replaced the shorter loading text.
TEST_F(MoreGamesPopupTest, TheListsWordsStandInTheMiddleOfTheList) {
    ScreenPopupActionTable::registerAll(navigator);
    auto popup = openPopup();
    // The check below adds the line's own width and height to a stage position. The sums hold only
    // while the label is drawn at full size and at rest, so the opening effect has to finish
    // first.
    turn(1000); // the opening effect is over
    auto expectCentred = [&](const std::string& text) {
        SCOPED_TRACE(text);
        auto label = popup->loadingLabel();
        ASSERT_EQ(label->text(), text);
        ASSERT_EQ(label->lines().size(), 1u);
        const auto list = popup->popupSkin()->listBack()->getBounds(nullptr);
        const auto& line = label->lines()[0];
        // Measures the text line itself and not the label's box, which could be centred while the
        // words inside it are not.
        const auto start = label->localToGlobal({line.x, line.y});
        EXPECT_NEAR(start.x + line.width / 2, list.x + list.width / 2, 1);
        EXPECT_NEAR(start.y + label->measuredHeight() / 2, list.y + list.height / 2, 1);
    };
    expectCentred("Loading...");
    reply("Ads.kivoraConnect", {{"sid", "s"}});
    reply("Ads.getAds", json::array());
    expectCentred("There are no available Games yet!");
}

// An ad whose record declares a larger picture than was asked for is shown at the size asked for, so
// that the six stand in the list and none reaches past the frame.
TEST_F(MoreGamesPopupTest, AdsDeclaredLargerThanAskedAreShownAtTheSizeAsked) {
    ScreenPopupActionTable::registerAll(navigator);
    auto popup = openPopup();
    reply("Ads.kivoraConnect", {{"sid", "s"}});
    json ads = json::array();
    // Both kinds break the limits of 954 x 79, the odd ones in width and height, the even ones in
    // height alone. Height decides in both cases: 1200 x 150 fits at 79 / 150 = 0.527, about 632 x
    // 79, and 500 x 120 at 0.658, about 329 x 79.
    for (int i = 0; i < 6; ++i)
        ads.push_back({{"id", std::to_string(i)},
                       {"picture_url", "http://pics.test/" + std::to_string(i)},
                       {"width", i % 2 ? 1200 : 500},
                       {"height", i % 2 ? 150 : 120}});
    reply("Ads.getAds", ads);
    for (int i = 0; i < 6; ++i)
        answerPicture(i);
    turn();
    const auto list = popup->popupSkin()->listBack()->getBounds(nullptr);
    int shown = 0;
    for (const auto& child : popup->contentGroup()->children()) {
        auto wrapper = std::dynamic_pointer_cast<platform::Group>(child);
        // The group may hold more than entries; what is not a wrapper has no ad size to check.
        if (!wrapper) continue;
        ++shown;
        // width() is the size before scaling, so it is multiplied by the scale to get what is
        // drawn. The extra half pixel allows for rounding.
        EXPECT_LE(wrapper->width() * wrapper->scaleX(), 954.5f);
        EXPECT_LE(wrapper->height() * wrapper->scaleY(), 79.5f);
        EXPECT_NEAR(wrapper->scaleX(), wrapper->scaleY(), 1e-6) << "drawn in its own proportions";
        const auto box = wrapper->getBounds(nullptr);
        EXPECT_GE(box.y, list.y - 0.5f);
        EXPECT_LE(box.bottom(), list.bottom() + 0.5f);
    }
    // Without this count the test would also pass if no entry were shown at all, as the loop would
    // have nothing to check.
    EXPECT_EQ(shown, 6);
}

TEST_F(MoreGamesPopupTest, NeitherTheBackKeyNorATapOutsideClosesIt) {
    ScreenPopupActionTable::registerAll(navigator);
    auto popup = openPopup();
    popups().dispatchBackKey();
    // The point lies in the margin that the frame leaves free at the edge of the stage. An alert
    // box would close on such a tap; this popup has to stay.
    tap(3, 3);
    turn();
    EXPECT_FALSE(popup->closed());
    EXPECT_EQ(popups().popups().size(), 1u);
}

} // namespace
} // namespace kivora::lumenfind::test

/*
 * Exercises a single ad: reading its record, downloading its picture, reporting its display once,
 * and packing an ad size into one number. The fixture keeps one ad with listeners for its loaded
 * and failed notices, a stage and a fake HTTP client. A test starts a download with load, answers
 * it through answerPicture and reads the collected notices. Where a display report is expected,
 * connect must come first, because the report carries the session data it obtains. Service calls
 * travel as POST and pictures as GET, which is how the helpers tell them apart.
 */
#include "UnitTestFixture.h"

#include "kivora/mobile/FGAppNetwork/AppInfo.h"
#include "kivora/mobile/FGAppNetwork/AppsImpl.h"
#include "kivora/mobile/FGAppNetwork/FGAdTypes.h"
#include "kivora/mobile/FGAppNetwork/FGApps.h"
#include "kivora/mobile/FGAppNetwork/JSONRpcProxyImpl.h"
#include "platform/display/PictureEvent.h"
#include "platform/display/Stage.h"
#include "support/OnePixelPng.h"

namespace kivora::mobile::test {
namespace {

using json = nlohmann::json;

using platform::test::ONE_PIXEL_PNG;

class AppInfoTest : public NetworkUnitTest {
protected:
    // The base fixture goes first, since the network context whose server address is set here
    // comes from it.
    void SetUp() override {
        NetworkUnitTest::SetUp();
        FGNetworkContext::current().proxy().setServerURL("http://maker.test/rpc");
        stage = platform::Stage::create(800, 600);
        app = AppInfo::fromJson({{"id", "5"},
                                 {"picture_url", "http://pics.test/5.png"},
                                 {"onclick_url", "http://x.test"},
                                 {"ad_type", 0},
                                 {"app_id", 12},
                                 {"width", 320},
                                 {"height", 90}});
        listeners += app->addEventListener(IAppInfo::LOADED, [this](platform::Event&) { ++loadedNotices; });
        listeners += app->on<platform::PictureEvent>(
            platform::PictureEvent::FAILED, [this](platform::PictureEvent& e) { errors.push_back(e.error); });
    }
    void TearDown() override {
        // The handlers capture this fixture, so they are disconnected before the ad and the stage
        // are released, and the base is torn down last.
        listeners.clear();
        app.reset();
        stage.reset();
        NetworkUnitTest::TearDown();
    }
    std::vector<json> calls(const std::string& method) const {
        std::vector<json> out;
        for (const auto& r : http->requests()) {
            // With false as the last argument, a body that is not JSON gives a discarded value
            // instead of an exception.
            json body = json::parse(r.body, nullptr, false);
            // The method is tested first on purpose: value throws on anything but an object, and a
            // picture request has no JSON body.
            if (r.method == "POST" && body.value("method", "") == method) out.push_back(body);
        }
        return out;
    }
    // Asking for an ad makes the service connect first, so the last request is the connect call.
    // The answer repeats its id, by which a JSON-RPC reply is matched to its call. The session "s"
    // and number 3 given here reappear in the display report.
    void connect() {
        FGApps::getAds(FGAdTypes::TopPage, 1);
        auto request = http->last();
        json body = json::parse(request->body);
        http->respondOk(
            request->id,
            json{{"jsonrpc", "2.0"}, {"id", body["id"]}, {"result", {{"sid", "s"}, {"un", 3}}}}.dump());
        pump();
    }
    void pump() {
        // Answers are delivered first, so work they defer still runs within the same call.
        http->pump();
        platform::Clock::current().runDeferred();
    }
    // The latest picture download.
    platform::test::FakeHttpClient::Request pictureRequest() const {
        // Searches from the newest request back, so a repeated load finds its own download. An
        // empty request is returned when there was none.
        for (auto it = http->requests().rbegin(); it != http->requests().rend(); ++it)
            if (it->method == "GET") return *it;
        return {};
    }
    void answerPicture(bool ok) {
        auto r = pictureRequest();
        if (ok)
            http->respondOk(r.id,
                            std::string(reinterpret_cast<const char*>(ONE_PIXEL_PNG), sizeof ONE_PIXEL_PNG));
        else
            http->respondStatus(r.id, 404);
        pump();
    }

    std::shared_ptr<platform::Stage> stage;
    std::shared_ptr<AppInfo> app;
    int loadedNotices = 0;
    std::vector<std::string> errors;
    platform::ConnectionBag listeners;
};

TEST_F(AppInfoTest, ALoadedAdShowsItsPictureAndReportsItsDisplayOnceOnTheStage) {
    connect();
    app->setContext("More Games");
    app->load();
    // A second load during the first must not lead to a second loaded notice.
    app->load();
    EXPECT_EQ(app->loadState(), AppInfo::LoadState::Loading);
    answerPicture(true);
    EXPECT_TRUE(app->isLoaded());
    EXPECT_EQ(loadedNotices, 1);
    EXPECT_EQ(app->numChildren(), 1);
    EXPECT_FALSE(app->mouseChildren());
    EXPECT_TRUE(calls("Ads.onDisplayAds").empty()) << "not on the stage yet";

    // The ad enters the stage twice, but only the first entry may be reported.
    stage->addChild(app);
    stage->removeChild(app);
    stage->addChild(app);
    auto reports = calls("Ads.onDisplayAds");
    ASSERT_EQ(reports.size(), 1u);
    const json& report = reports[0]["params"][0];
    EXPECT_EQ(report["ctx"], "More Games");
    EXPECT_EQ(report["uniqueNumber"], 3);
    EXPECT_EQ(report["sessionId"], "s");
    EXPECT_EQ(report["adInfo"]["app_id"], 12);
    EXPECT_TRUE(report.contains("hmac3"));
    EXPECT_EQ(pictureRequest().url, "http://pics.test/5.png");
}

TEST_F(AppInfoTest, AnAdAlreadyOnTheStageReportsAsSoonAsItLoads) {
    connect();
    // The reverse order of the test above: the ad is already on the stage, so the end of the
    // download is what triggers the report.
    stage->addChild(app);
    app->load();
    answerPicture(true);
    EXPECT_EQ(calls("Ads.onDisplayAds").size(), 1u);
}

TEST_F(AppInfoTest, AFailedPictureIsReportedOnlyWhenAskedAndLeavesTheAdUnloaded) {
    const struct {
        bool report;
        std::vector<std::string> errors;
    } cases[] = {{false, {}}, {true, {AppInfo::LOAD_ERROR_TEXT}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        errors.clear();
        // A new client for each case keeps the former case's request out of reach, so an answer
        // can only go to a download started by this load. The ad itself stays the same, which also
        // shows that it can be loaded again after a failure.
        http = std::make_shared<platform::test::FakeHttpClient>();
        FGNetworkContext::current().setHttpClient(http);
        app->load(c.report);
        answerPicture(false);
        EXPECT_EQ(errors, c.errors);
        EXPECT_FALSE(app->isLoaded());
        EXPECT_EQ(app->loadState(), AppInfo::LoadState::NotLoaded);
        EXPECT_EQ(loadedNotices, 0);
        EXPECT_EQ(app->numChildren(), 0);
    }
    // A picture that is not a picture fails the same way.
    errors.clear();
    // Here the download itself succeeds and the failure comes from the content, with the same
    // error text as for a missing file.
    app->load(true);
    auto r = pictureRequest();
    http->respondOk(r.id, "<html>not a picture</html>");
    pump();
    EXPECT_EQ(errors, std::vector<std::string>{AppInfo::LOAD_ERROR_TEXT});
}

TEST_F(AppInfoTest, CancellingStopsTheDownloadAndNothingArrivesLater) {
    EXPECT_EQ(app->cancelLoading(), std::nullopt) << "no load runs";
    app->load();
    EXPECT_EQ(app->cancelLoading(), std::nullopt);
    EXPECT_TRUE(pictureRequest().cancelled);
    // Gives a late answer the chance to arrive before the counts are checked.
    pump();
    EXPECT_EQ(loadedNotices, 0);
    EXPECT_EQ(app->loadState(), AppInfo::LoadState::NotLoaded);
}

TEST_F(AppInfoTest, AnAdRecordToleratesMissingAndMistypedMembers) {
    // Numbers and numeric text are converted into each other as needed: 77 becomes "77" and "120"
    // becomes 120. A boolean or null in a number's place reads as 0.
    auto odd = AppInfo::fromJson({{"id", 77}, {"width", "120"}, {"height", true}, {"app_id", nullptr}});
    EXPECT_EQ(odd->id, "77");
    EXPECT_EQ(odd->imageWidth(), 120);
    EXPECT_EQ(odd->imageHeight(), 0);
    EXPECT_EQ(odd->app_id, 0);
    EXPECT_EQ(AppInfo::fromJson("not an object")->id, "");

    // Numbers a server may send that fit no member read as 0, never as an undefined conversion.
    const struct {
        // 4294967296 is 2 to the power of 32, too large for a 32-bit int. A width of -20 would fit
        // but still reads as 0. Values in range are accepted loosely: 300.7 loses its fraction and
        // " 80 " its spaces.
        json record;
        unsigned type;
        int appId, w, h;
    } cases[] = {
        {{{"ad_type", 1e300}, {"app_id", -1e300}, {"width", 1e300}, {"height", -1e19}}, 0, 0, 0, 0},
        {{{"ad_type", -1}, {"app_id", 4294967296.0}, {"width", -20}, {"height", "1e10"}}, 0, 0, 0, 0},
        {{{"ad_type", "1"}, {"app_id", "488"}, {"width", 300.7}, {"height", " 80 "}}, 1, 488, 300, 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record.dump());
        auto app = AppInfo::fromJson(c.record);
        EXPECT_EQ(app->type, c.type);
        EXPECT_EQ(app->app_id, c.appId);
        EXPECT_EQ(app->imageWidth(), c.w);
        EXPECT_EQ(app->imageHeight(), c.h);
    }
}

TEST_F(AppInfoTest, TheAdSizePacksHeightAboveWidthAndTakesTheScreenForZero) {
    facts->setScreenSize(1280, 800);
    // The context is set up anew after the screen size changes, so the sizes below are worked out
    // with 1280 by 800.
    FGNetworkContext::reset();
    handOverServices();
    // 800 * 65536 + 1280 = 52430080.
    EXPECT_EQ(AppsImpl::encodeSize(0, 0), 52430080u);
    EXPECT_EQ(AppsImpl::encodeSize(954, 79), (79u << 16) | 954u);
    // 0x10005 keeps 5 and 0x20003 keeps 3. Without the cut, the extra width bit would spill into
    // the height.
    EXPECT_EQ(AppsImpl::encodeSize(0x1'0005, 0x2'0003), (3u << 16) | 5u) << "each side is cut to 16 bits";
    // Each side is replaced on its own: the zero width becomes 1280 while the height of 100 stays.
    EXPECT_EQ(AppsImpl::encodeSize(0, 100), (100u << 16) | 1280u);
}

} // namespace
} // namespace kivora::mobile::test

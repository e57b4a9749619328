/*
 * Runs the ad and reward services end to end against a scripted server. A test queues replies per
 * method, calls the public entry points, waits until the server has seen the calls, and then
 * compares the request parameters and the events gathered by the fixture's listeners. The first ad
 * request opens the session, and lists and click or display reports depend on it, while the reward
 * tests run without one. The server counts calls from the start of a test, so the expected counts
 * include those made by connect.
 */
#include "NetworkTestFixture.h"

#include "kivora/mobile/FGAppNetwork/AppInfo.h"
#include "kivora/mobile/FGAppNetwork/AppsImpl.h"
#include "kivora/mobile/FGAppNetwork/AppsInstance.h"
#include "kivora/mobile/FGAppNetwork/DeviceInfo.h"
#include "kivora/mobile/FGAppNetwork/FGAdTypes.h"
#include "kivora/mobile/FGAppNetwork/FGApps.h"
#include "kivora/mobile/FGAppNetwork/FGIncentives.h"
#include "kivora/mobile/FGAppNetwork/events/FGAppListEvent.h"
#include "kivora/mobile/FGAppNetwork/events/FGIncentivesResultEvent.h"
#include "kivora/mobile/FGAppNetwork/events/FGIncentivesStatusEvent.h"
#include "platform/display/MouseEvent.h"
#include "platform/system/UrlOpener.h"
#include "support/LogCapture.h"

#include <algorithm>

namespace kivora::mobile::test {
namespace {

using json = nlohmann::json;
using Reply = FakeMakerServer::Reply;

// The default answer to a list request. The first ad links to an ordinary web page; the second
// link carries a nookId, which sends a click to the device's store instead of a browser.
const json ADS = json::array({
    {{"id", "7"},
     {"picture_url", "http://pics.test/7.png"},
     {"onclick_url", "http://store.test/7"},
     {"ad_type", 0},
     {"app_id", 70},
     {"width", 300},
     {"height", 80}},
    {{"id", "8"},
     {"picture_url", "http://pics.test/8.png"},
     {"onclick_url", "http://store.test/?nookId=9781"},
     {"ad_type", 0},
     {"app_id", 80},
     {"width", 310},
     {"height", 90}},
});

class AppsTest : public NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        start();
        // Waits for the start-up call to reach the server before the listeners are attached and
        // the test begins.
        ASSERT_TRUE(waitFor("Stats.init", 1));
        auto& service = AppsInstance::get();
        // Each listener copies its event into a plain record, so a test can count the events and
        // compare their fields later. The ads themselves are kept apart in lastApps, for the last
        // list alone.
        m_listeners +=
            service.on<FGAppListEvent>(FGAppListEvent::FGAPP_LIST_EVENT, [this](FGAppListEvent& e) {
                lists.push_back({e.apps.size(), e.errCode, e.errMessage, e.data});
                lastApps = e.apps;
            });
        m_listeners += service.on<FGIncentivesStatusEvent>(
            FGIncentivesStatusEvent::FG_INCENTIVES_STATUS_EVENT, [this](FGIncentivesStatusEvent& e) {
                statuses.push_back({e.status, e.reward, e.errCode, e.data});
            });
        m_listeners += service.on<FGIncentivesResultEvent>(
            FGIncentivesResultEvent::FG_INCENTIVES_RESULT_EVENT, [this](FGIncentivesResultEvent& e) {
                claims.push_back({e.result, e.errCode, e.errMessage, e.data});
            });
        server->setDefault("Ads.getAds", Reply::result(ADS));
        // The recorded links are static and would otherwise carry over from an earlier test.
        platform::UrlOpener::clearRecorded();
    }
    void TearDown() override {
        // The listeners write into this fixture, so they go first, and the ads are let go before
        // the services behind them are shut down.
        m_listeners.clear();
        lastApps.clear();
        NetworkTest::TearDown();
    }
    // Gives the parameters of the i-th call to a method, counted from 0. It throws if there were
    // fewer calls, so a test waits for the call first.
    json params(const std::string& method, std::size_t i = 0) {
        return server->requests(method).at(i).params;
    }
    // Connected with session "s-1" and running number 41.
    void connect() {
        server->script("Ads.kivoraConnect", Reply::result({{"sid", "s-1"}, {"un", 41}}));
        // A list request is what triggers the connection, so one is made here just for that. It
        // leaves one Ads.getAds call on the server's count, which is why later tests wait for the
        // second or third, and its list event is thrown away.
        FGApps::getAds(FGAdTypes::TopPage, 1, 10, 10);
        ASSERT_TRUE(waitFor("Ads.getAds", 1));
        lists.clear();
    }

    struct List {
        std::size_t size;
        int errCode;
        std::string errMessage;
        // The tag passed with the request, handed back so that an answer can be matched to its
        // question.
        json data;
    };
    struct Status {
        int status;
        // Absent when the request failed, but an empty object when the server answered without
        // naming a reward.
        std::optional<json> reward;
        int errCode;
        json data;
    };
    struct Claim {
        int result;
        int errCode;
        std::string errMessage;
        json data;
    };
    std::vector<List> lists;
    std::vector<Status> statuses;
    std::vector<Claim> claims;
    std::vector<std::shared_ptr<IAppInfo>> lastApps;

private:
    platform::ConnectionBag m_listeners;
};

TEST_F(AppsTest, OnlyTheLatestRequestWaitingForTheConnectionIsSent) {
    // The reply is held back so that both requests below are made while the connection is still
    // being set up. The numeric session id also checks its conversion to text.
    server->script("Ads.kivoraConnect", Reply::result({{"sid", 1234}, {"un", 5}}).held());
    FGApps::getAds(FGAdTypes::TopPage, 3, 100, 50, "first");
    FGApps::getAds(FGAdTypes::FullPage, 6, 200, 60, "second");
    ASSERT_TRUE(pumpUntil([&] { return server->heldCount() == 1; }));
    server->release();
    ASSERT_TRUE(waitFor("Ads.getAds", 1));

    EXPECT_EQ(server->count("Ads.kivoraConnect"), 1u);
    json connect = params("Ads.kivoraConnect").at(0);
    EXPECT_EQ(connect["appId"], 488);
    EXPECT_TRUE(connect["device_info"].is_object());
    ASSERT_EQ(server->count("Ads.getAds"), 1u);
    json ask = params("Ads.getAds").at(0);
    // Count, type and size all come from the second request; nothing of the first is sent.
    EXPECT_EQ(ask["count"], 6);
    EXPECT_EQ(ask["ad_type"], 1);
    // Height 60 in the upper 16 bits and width 200 in the lower ones: 60 * 65536 + 200 = 3932360.
    EXPECT_EQ(ask["ad_size"], (60u << 16) | 200u);
    EXPECT_EQ(ask["sessionId"], "1234") << "a numeric session id is kept as text";
    // The replaced request is dropped without an event of its own, so the caller of "first" hears
    // nothing.
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].data, "second");
    EXPECT_EQ(lists[0].size, 2u);
    EXPECT_EQ(lists[0].errCode, FGOperationResultEvent::ERR_NOERR);
    ASSERT_EQ(lastApps.size(), 2u);
    EXPECT_EQ(lastApps[1]->imageWidth(), 310);
    EXPECT_EQ(lastApps[1]->imageHeight(), 90);
}

TEST_F(AppsTest, OfTwoRequestsWhileConnectedOnlyTheSecondIsAnswered) {
    connect();
    FGApps::getAds(FGAdTypes::TopPage, 6, 0, 0, "one");
    FGApps::getAds(FGAdTypes::TopPage, 6, 0, 0, "two");
    // Three calls: one from connect and two from here. Both requests do reach the server, and it
    // is the answer to the older one that is discarded.
    ASSERT_TRUE(waitFor("Ads.getAds", 3));
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].data, "two");
    EXPECT_EQ(server->count("Ads.kivoraConnect"), 1u);
}

TEST_F(AppsTest, AFailedConnectAnswersTheWaitingRequestWithAnEmptyList) {
    // The codes -32600 and -32601 map to 1; another server error or a broken connection maps to 2.
    // A reply that succeeds but has no usable session id also counts as a failure with 2: missing,
    // empty, or neither text nor number.
    const struct {
        const char* name;
        Reply reply;
        int errCode;
    } cases[] = {
        {"invalid request", Reply::error({{"code", -32600}, {"message", "Invalid Request"}}), 1},
        {"unknown method", Reply::error({{"code", -32601}, {"message", "no such method"}}), 1},
        {"server error", Reply::error({{"code", -32000}, {"message", "down"}}), 2},
        {"broken connection", Reply::drop(), 2},
        {"no session id", Reply::result({{"un", 3}}), 2},
        {"empty session id", Reply::result({{"sid", ""}, {"un", 3}}), 2},
        {"session id of another kind", Reply::result({{"sid", json::array({1})}}), 2},
    };
    std::size_t connects = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lists.clear();
        server->script("Ads.kivoraConnect", c.reply);
        FGApps::getAds(FGAdTypes::TopPage, 6, 0, 0, c.name);
        // The expected count goes up by one per case, so each case also proves that the failure
        // before it was not remembered and a new connection was tried.
        ASSERT_TRUE(waitFor("Ads.kivoraConnect", ++connects));
        ASSERT_EQ(lists.size(), 1u);
        EXPECT_EQ(lists[0].size, 0u);
        EXPECT_EQ(lists[0].errCode, c.errCode);
        EXPECT_FALSE(lists[0].errMessage.empty());
        EXPECT_EQ(lists[0].data, c.name);
        // Without a session the list request itself must not go out.
        EXPECT_EQ(server->count("Ads.getAds"), 0u);
    }
    // The next request connects again.
    lists.clear();
    // A reply without a running number is accepted; the session id alone is enough.
    server->script("Ads.kivoraConnect", Reply::result({{"sid", "s-2"}}));
    FGApps::getAds(FGAdTypes::TopPage, 6);
    ASSERT_TRUE(waitFor("Ads.getAds", 1));
    EXPECT_EQ(server->count("Ads.kivoraConnect"), connects + 1);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].data, json::object()) << "no tag gives an empty object";
}

TEST_F(AppsTest, AFailedListIsEmptyWithTheMappedCodeAndText) {
    connect();
    server->script("Ads.getAds", Reply::error({{"code", -32602}, {"message", "bad params"}}));
    FGApps::getAds(FGAdTypes::TopPage, 6);
    // The second call, after the one made by connect.
    ASSERT_TRUE(waitFor("Ads.getAds", 2));
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].size, 0u);
    EXPECT_EQ(lists[0].errCode, FGOperationResultEvent::ERR_INVALID_REQUEST);
    // The server's own message is passed on, while its code is reduced to the service's error
    // code.
    EXPECT_EQ(lists[0].errMessage, "bad params");
}

TEST_F(AppsTest, ClicksWithinTenSecondsOfTheLastAreNotReportedButAlwaysOpen) {
    connect();
    auto app = AppInfo::fromJson(ADS[0]);
    app->setContext("More Games");
    // Seconds between clicks, so they fall at 0, 9, 18, 28 and 40. The first is reported. The
    // third comes 18 seconds after that report but only 9 after the second click, so it is left
    // out: the wait counts from the last click, reported or not. A gap of exactly 10 is enough, so
    // the fourth and fifth are reported.
    const int gaps[] = {0, 9, 9, 10, 12};
    for (int gap : gaps) {
        advanceSeconds(gap);
        platform::MouseEvent click(platform::MouseEvent::CLICK, {0, 0}, {0, 0});
        app->dispatchEvent(click);
    }
    // A link opens only after a delay, so the clock must move on once more for the last click.
    platform::Clock::current().advance(AppsImpl::OPEN_URL_DELAY);
    ASSERT_TRUE(waitFor("Ads.onClickAd", 3));
    // Gives a surplus fourth report time to arrive; waiting for three alone would not notice it.
    settle();
    ASSERT_EQ(server->count("Ads.onClickAd"), 3u);
    // Every click builds a report and raises the running number, sent or not (the reports may reach
    // the server in any order).
    std::vector<int> numbers;
    for (std::size_t i = 0; i < 3; ++i) {
        json report = params("Ads.onClickAd", i).at(0);
        numbers.push_back(report["uniqueNumber"].get<int>());
        EXPECT_EQ(report["ctx"], "More Games");
        EXPECT_EQ(report["sessionId"], "s-1");
        // Compared as a whole, so a member too many would fail as well. The width and height of
        // the ad are not part of a report.
        EXPECT_EQ(report["adInfo"], (json{{"id", "7"},
                                          {"ad_type", 0},
                                          {"picture_url", "http://pics.test/7.png"},
                                          {"onclick_url", "http://store.test/7"},
                                          {"app_id", 70}}));
    }
    std::sort(numbers.begin(), numbers.end());
    // The five clicks use up 41 to 45. The second and third take 42 and 43 without being sent,
    // which leaves this gap.
    EXPECT_EQ(numbers, (std::vector<int>{41, 44, 45}));
    // All five clicks open the link, including the two that were not reported.
    EXPECT_EQ(platform::UrlOpener::recorded(), std::vector<std::string>(5, "http://store.test/7"));
}

TEST_F(AppsTest, TheRunningNumberIsAWholeNumberAlsoAsTextAndOutOfRangeStartsAtZero) {
    const struct {
        json un;
        // The number expected in the first report after connecting. 2147483648 is one above the
        // largest 32-bit int and so becomes 0, as does text that is no whole number. " 12 " is
        // accepted despite its spaces, and negative numbers are kept.
        int first;
    } cases[] = {
        {7, 7},       {"7", 7}, {" 12 ", 12}, {-3, -3}, {1e300, 0}, {2147483648.0, 0},
        {"1e300", 0}, {"x", 0}, {true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.un.dump());
        // The number is taken from the connect reply, so each case needs a fresh start and a new
        // connection.
        restart();
        start();
        ASSERT_TRUE(waitFor("Stats.init", server->count("Stats.init") + 1));
        server->script("Ads.kivoraConnect", Reply::result({{"sid", "s"}, {"un", c.un}}));
        // The server's counts carry on across restarts, so each wait is for one call more than
        // before.
        const std::size_t lists = server->count("Ads.getAds");
        AppsInstance::get().getAds(FGAdTypes::TopPage, 1);
        ASSERT_TRUE(waitFor("Ads.getAds", lists + 1));
        const std::size_t displays = server->count("Ads.onDisplayAds");
        // Called directly, so the ad needs no picture and no stage to be reported.
        AppsInstance::get().onDisplayAd(*AppInfo::fromJson(ADS[0]));
        ASSERT_TRUE(waitFor("Ads.onDisplayAds", displays + 1));
        // Indexes count from 0, so the old number of calls is the index of the new one.
        EXPECT_EQ(params("Ads.onDisplayAds", displays).at(0)["uniqueNumber"], c.first);
    }
}

TEST_F(AppsTest, AListLongerThanAskedIsCutToTheCountAsked) {
    connect();
    json many = json::array();
    // As many as fit under the reply cap.
    for (int i = 0; i < 10000; ++i)
        many.push_back({{"id", std::to_string(i)}});
    server->script("Ads.getAds", Reply::result(many));
    // The capture must exist before the request, or the message about the long list would be
    // missed.
    platform::test::LogCapture log;
    FGApps::getAds(FGAdTypes::TopPage, 6);
    ASSERT_TRUE(waitFor("Ads.getAds", 2));
    ASSERT_EQ(lists.size(), 1u);
    // Too long a list is shortened and logged but does not count as an error.
    EXPECT_EQ(lists[0].errCode, 0);
    ASSERT_EQ(lastApps.size(), 6u);
    // The ids start at "0", so the sixth ad kept has the id "5".
    EXPECT_EQ(std::dynamic_pointer_cast<AppInfo>(lastApps[5])->id, "5") << "the first ones, in order";
    EXPECT_TRUE(log.contains("10000 entries for 6 asked"));
}

TEST_F(AppsTest, AStoreLinkGoesToTheDeviceStoreAndOpensNoBrowser) {
    connect();
    auto app = AppInfo::fromJson(ADS[1]);
    platform::MouseEvent click(platform::MouseEvent::CLICK, {0, 0}, {0, 0});
    app->dispatchEvent(click);
    // Links open after a delay, so the clock moves on before the list of opened links is checked.
    // The click is still reported like any other.
    platform::Clock::current().advance(1000);
    ASSERT_TRUE(waitFor("Ads.onClickAd", 1));
    EXPECT_TRUE(platform::UrlOpener::recorded().empty());
}

TEST_F(AppsTest, NoReportIsMadeBeforeTheConnection) {
    // No connect call comes first, so there is no session to put into a report. The click does not
    // open its link either.
    auto app = AppInfo::fromJson(ADS[0]);
    platform::MouseEvent click(platform::MouseEvent::CLICK, {0, 0}, {0, 0});
    app->dispatchEvent(click);
    AppsInstance::get().onDisplayAd(*app);
    platform::Clock::current().advance(1000);
    // Lets any stray call reach the server, so that the zero counts mean something.
    settle();
    EXPECT_EQ(server->count("Ads.onClickAd"), 0u);
    EXPECT_EQ(server->count("Ads.onDisplayAds"), 0u);
    EXPECT_TRUE(platform::UrlOpener::recorded().empty());
}

TEST_F(AppsTest, AStatusWithoutARewardStaysUnknownAndIsAskedAgain) {
    server->script("Incentives.getRewardInfo", Reply::result({{"available", true}}));
    FGIncentives::getIncentivesStatus("s");
    ASSERT_TRUE(waitFor("Incentives.getRewardInfo", 1));
    // This call passes its parameters by position, the app id and then the device id, while the
    // claim passes a single object with named members.
    EXPECT_EQ(params("Incentives.getRewardInfo"), json::array({488, DeviceInfo::deviceId()}));
    ASSERT_EQ(statuses.size(), 1u);
    // Being available is not enough: without a reward to offer, the status stays unknown.
    EXPECT_EQ(statuses[0].status, FGIncentivesStatusEvent::STATUS_UNKNOWN);
    EXPECT_EQ(statuses[0].reward, json::object());
    EXPECT_EQ(statuses[0].data, "s");

    // An unknown status is not cached, so this question goes to the server again. Only the call
    // and its event are checked, not what the second answer says.
    FGIncentives::getIncentivesStatus();
    ASSERT_TRUE(waitFor("Incentives.getRewardInfo", 2));
    EXPECT_EQ(statuses.size(), 2u);
}

TEST_F(AppsTest, TheStatusIsCachedAndASuccessfulClaimMakesItTaken) {
    const json reward = {{"amount", 500}};
    // A 1 for available is accepted in the same way as true.
    server->script("Incentives.getRewardInfo", Reply::result({{"reward", reward}, {"available", 1}}));
    FGIncentives::getIncentivesStatus();
    ASSERT_TRUE(waitFor("Incentives.getRewardInfo", 1));
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_EQ(statuses[0].status, FGIncentivesStatusEvent::STATUS_AVAILABLE);
    EXPECT_EQ(statuses[0].reward, reward);

    // Cached: answered at once, without a call.
    FGIncentives::getIncentivesStatus("again");
    // There is no wait before this check: the cached answer arrives during the call itself, with
    // the new tag.
    ASSERT_EQ(statuses.size(), 2u);
    EXPECT_EQ(statuses[1].status, FGIncentivesStatusEvent::STATUS_AVAILABLE);
    EXPECT_EQ(statuses[1].data, "again");

    // A claim succeeds as soon as the reply is not an error, even if its result is null.
    server->script("Incentives.getReward", Reply::result(nullptr));
    FGIncentives::getIncentivesReward("player", "pa55word", "claim");
    ASSERT_TRUE(waitFor("Incentives.getReward", 1));
    json claim = params("Incentives.getReward").at(0);
    EXPECT_EQ(claim["appId"], 488);
    EXPECT_EQ(claim["userId"], "player");
    EXPECT_EQ(claim["password"], "pa55word");
    EXPECT_EQ(claim["deviceId"], DeviceInfo::deviceId());
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0].result, FGIncentivesResultEvent::RESULT_SUCCESS);
    EXPECT_EQ(claims[0].data, "claim");

    FGIncentives::getIncentivesStatus();
    // The claim changed the cached status, so the answer is again immediate and now says taken.
    // The final count of one call confirms that the server was not asked.
    ASSERT_EQ(statuses.size(), 3u);
    EXPECT_EQ(statuses[2].status, FGIncentivesStatusEvent::STATUS_TAKEN);
    settle();
    EXPECT_EQ(server->count("Incentives.getRewardInfo"), 1u);
}

TEST_F(AppsTest, AnUnavailableRewardIsTakenAndAFailedClaimReportsTheError) {
    // A reward that is named but not available is reported as taken, in contrast to a reply
    // without a reward, which stays unknown.
    server->script("Incentives.getRewardInfo",
                   Reply::result({{"reward", {{"amount", 50}}}, {"available", false}}));
    FGIncentives::getIncentivesStatus();
    ASSERT_TRUE(waitFor("Incentives.getRewardInfo", 1));
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_EQ(statuses[0].status, FGIncentivesStatusEvent::STATUS_TAKEN);

    // The code 17 is not one of the invalid-request codes, so it is reported as a network error.
    // The text still reaches the listener unchanged and is what tells the cause.
    server->script("Incentives.getReward", Reply::error({{"code", 17}, {"message", "Wrong password"}}));
    FGIncentives::getIncentivesReward("player", "nope");
    ASSERT_TRUE(waitFor("Incentives.getReward", 1));
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0].result, FGIncentivesResultEvent::RESULT_FAIL);
    EXPECT_EQ(claims[0].errCode, FGOperationResultEvent::ERR_NETWORK);
    EXPECT_EQ(claims[0].errMessage, "Wrong password");
}

TEST_F(AppsTest, AFailedStatusHasNoReward) {
    server->script("Incentives.getRewardInfo", Reply::drop());
    FGIncentives::getIncentivesStatus();
    ASSERT_TRUE(waitFor("Incentives.getRewardInfo", 1));
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_EQ(statuses[0].status, FGIncentivesStatusEvent::STATUS_UNKNOWN);
    // No value at all, unlike the empty object given when the server answers without a reward, so
    // a listener can tell a failed request from an answer that lacks one.
    EXPECT_FALSE(statuses[0].reward.has_value());
    EXPECT_EQ(statuses[0].errCode, FGOperationResultEvent::ERR_NETWORK);
}

} // namespace
} // namespace kivora::mobile::test

#include "UnitTestFixture.h"

#include "kivora/mobile/FGAppNetwork/FGEvents.h"
#include "kivora/mobile/FGAppNetwork/FlurryStats.h"
#include "kivora/mobile/FGAppNetwork/initFGNetwork.h"
#include "platform/runtime/Application.h"
#include "support/LogCapture.h"

#include <functional>

namespace kivora::mobile::test {
namespace {

using json = nlohmann::json;

const std::string SECRET = "UnitS3cretUnitS3cretUnitS3cret";
const std::string URL = "http://127.0.0.1:9/MobileNetwork/JsonRpcServlet";

class FGEventsTest : public NetworkUnitTest {
protected:
    void SetUp() override {
        NetworkUnitTest::SetUp();
        // The minimum level is shared by the whole process, so TearDown puts Info back for the
        // tests that follow.
        platform::Log::setMinimumLevel(platform::LogLevel::Debug);
    }
    void TearDown() override {
        platform::Log::setMinimumLevel(platform::LogLevel::Info);
        NetworkUnitTest::TearDown();
    }
    // Started; the first init stays unanswered, so records collect in the session.
    void start() {
        initFGNetwork(488, SECRET, std::nullopt, URL);
        // Initialisation itself logs events such as "Start App"; clearing them lets a test count
        // just those it causes.
        analytics->events.clear();
    }
    // Needs start() first, as stats is null before that. The reference points at the live list of
    // the current session, so it shows later records too.
    const std::vector<json>& records() { return FGNetworkContext::current().stats->currentSession().events; }
};

// One row of the table below. The call is stored and not made while the table is built, so that
// its effects fall inside the loop's capture. The analytics list is compared as a whole, order and
// parameters included.
struct FacadeCase {
    const char* name;
    std::function<void()> call;
    const char* trace;
    std::vector<std::pair<std::string, json>> analytics;
    json record; // without its "time"; null: none
};

TEST_F(FGEventsTest, EachEntryPointWritesItsTraceLineAnalyticsEventsAndStatisticsRecord) {
    const json level = {{"level", "Image L = 3"}};
    // Views and debug messages leave no statistics record. A click passes its parameters to
    // analytics, while its record keeps just the name. For levelEnd the arguments after the level
    // are score, stars and time, then the flag for the last level: 4200, 100, -5, true must give a
    // time of 0, the integers 4200 and 100, and the extra text "final level". A failed level with
    // all zeros still counts as finished and sends the same three analytics events.
    const FacadeCase cases[] = {
        {"view",
         [] { FGEvents::view("Splash Screen"); },
         "View: Splash Screen",
         {{"View: Splash Screen", json::object()}},
         nullptr},
        {"view with parameters",
         [] {
             FGEvents::view("Pause View", {{"level", "Word L = 2"}});
         },
         "View: Pause View",
         {{"View: Pause View", {{"level", "Word L = 2"}}}},
         nullptr},
        {"debug",
         [] { FGEvents::debug("vungle was not inited"); },
         "debug: vungle was not inited",
         {{"debug: vungle was not inited", json::object()}},
         nullptr},
        {"click",
         [] {
             FGEvents::click("More Games", {{"level", "x"}});
         },
         "click: More Games",
         {{"Click More Games", {{"level", "x"}}}},
         {{"event", "action"}, {"str_params", {"Click More Games"}}}},
        {"hint",
         [] { FGEvents::hintButton("Image L = 3"); },
         "hint: Image L = 3",
         {{"Hint Event", level}},
         {{"event", "action"}, {"str_params", {"Hint Event", "Image L = 3"}}}},
        {"level start",
         [] { FGEvents::levelStart("Image L = 3"); },
         "level start: Image L = 3",
         {{"Level Started Event", level}},
         {{"event", "start_level"}, {"str_params", {"Image L = 3"}}}},
        {"failed level",
         [] { FGEvents::levelEnd("Image L = 3", 0, 0, 0, false); },
         "level end: Image L = 3, t = 0 seconds",
         {{"Level Completed Event", {{"level", "Image L = 3"}, {"score", 0}, {"stars", 0}, {"time", 0}}},
          {"Stars Count Event", {{"level", "Image L = 3"}, {"stars", 0}}},
          {"Total Score Event", {{"level", "Image L = 3"}, {"score", 0}}}},
         {{"event", "finish_level"}, {"str_params", {"Image L = 3"}}, {"int_params", {0, 0}}}},
        {"last story level",
         [] { FGEvents::levelEnd("Word L = 15", 4200, 100, -5, true); },
         "level end: Word L = 15, t = 0 seconds",
         {{"Level Completed Event", {{"level", "Word L = 15"}, {"score", 4200}, {"stars", 100}, {"time", 0}}},
          {"Stars Count Event", {{"level", "Word L = 15"}, {"stars", 100}}},
          {"Total Score Event", {{"level", "Word L = 15"}, {"score", 4200}}}},
         {{"event", "finish_level"},
          {"str_params", {"Word L = 15", "final level"}},
          {"int_params", {4200, 100}}}},
        {"play start",
         [] { FGEvents::playStart(); },
         "play start",
         {{"Game Play Start Event", json::object()}},
         {{"event", "action"}, {"str_params", {"Game Play Start Event"}}}},
        {"play end",
         [] { FGEvents::playEnd(); },
         "play end",
         {{"Game Play End Event", json::object()}},
         {{"event", "action"}, {"str_params", {"Game Play End Event"}}}},
        {"replay",
         [] { FGEvents::replayButton("Image L = 3"); },
         "replay: Image L = 3",
         {{"Replay Button Event", level}},
         {{"event", "action"}, {"str_params", {"Replay Button Event", "Image L = 3"}}}},
        {"rate",
         [] { FGEvents::rateButton(); },
         "rate",
         {{"Rate Button Event", json::object()}},
         {{"event", "action"}, {"str_params", {"Rate Button Event"}}}},
        {"pause",
         [] { FGEvents::pause("Image L = 3"); },
         "pause: Image L = 3",
         {{"Pause Scene Count Event", level}},
         {{"event", "action"}, {"str_params", {"Pause Scene Count Event", "Image L = 3"}}}},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        analytics->events.clear();
        // Remembering the count lets records pile up in one session over all cases while each case
        // still proves that it added one or none.
        std::size_t before = records().size();
        platform::test::LogCapture log;
        c.call();

        EXPECT_TRUE(log.contains(c.trace));
        EXPECT_EQ(analytics->events, c.analytics);
        if (c.record.is_null()) {
            EXPECT_EQ(records().size(), before);
        } else {
            // Must be an assertion that stops the test, since back() on an empty list is
            // undefined.
            ASSERT_EQ(records().size(), before + 1);
            json got = records().back();
            // The time depends on the clock and not on the entry point, so it is removed, from a
            // copy, which leaves the session's own record whole.
            got.erase("time");
            EXPECT_EQ(got, c.record);
        }
    }
}

TEST_F(FGEventsTest, TheAnalyticsServiceStartsWithItsContinueTimeAndStartAppWhenSupported) {
    // Calls the library directly because start() would clear the "Start App" event this test looks
    // for.
    initFGNetwork(488, SECRET, std::nullopt, URL);
    EXPECT_TRUE(FGEvents::FlurryState());
    EXPECT_EQ(analytics->continueSeconds, 600);
    EXPECT_EQ(analytics->sessionKey, "");
    ASSERT_FALSE(analytics->events.empty());
    EXPECT_EQ(analytics->events.front().first, "Start App");
}

TEST_F(FGEventsTest, WithoutTheAnalyticsServiceClicksStillBecomeStatisticsRecords) {
    // Has to be set before start(), where support is looked up and the log line written. The
    // capture is opened first for the same reason.
    analytics->supported = false;
    platform::test::LogCapture log;
    start();
    EXPECT_TRUE(log.contains("Flurry not supported"));
    EXPECT_FALSE(FGEvents::FlurryState());
    FGEvents::click("More Games");
    EXPECT_TRUE(analytics->events.empty());
    ASSERT_EQ(records().size(), 1u);
    EXPECT_EQ(records()[0]["str_params"], json::array({"Click More Games"}));
}

TEST_F(FGEventsTest, BeforeTheLibraryStartsNoRecordIsKeptAndNothingIsSent) {
    // There is no start() here on purpose: the calls have to cope with a null statistics object.
    FGEvents::click("Play Now");
    FGEvents::levelStart("Image L = 1");
    EXPECT_EQ(FGNetworkContext::current().stats, nullptr);
    EXPECT_TRUE(http->requests().empty());
}

TEST_F(FGEventsTest, GoingToTheBackgroundLogsTheAnalyticsEventAndCountsAsActivity) {
    auto application = std::make_shared<platform::Application>();
    FGNetworkContext::current().setApplication(application);
    start();
    auto& stats = *FGNetworkContext::current().stats;
    // The clock takes milliseconds, so this is 601 seconds, long enough for the session to count
    // as expired. Deactivating must then do two things: log its event and ping the statistics,
    // which notice the expiry.
    platform::Clock::current().advance(601000);
    application->deactivate();
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events[0].first, "Move to Background");
    EXPECT_TRUE(stats.shouldInit()) << "the ping found the session expired";
    application->activate();
    ASSERT_EQ(analytics->events.size(), 2u);
    EXPECT_EQ(analytics->events[1].first, "Resume App");
    // Comes last because stats refers to an object held by the context, and runs while the
    // application is still in scope.
    FGNetworkContext::reset();
}

TEST_F(FGEventsTest, APressOnTheStageCountsAsActivity) {
    auto stage = std::make_shared<platform::EventDispatcher>();
    FGNetworkContext::current().setStage(stage);
    start();
    platform::Clock::current().advance(30000);
    platform::Event press(Stats::MOUSE_DOWN);
    stage->dispatchEvent(press);
    // 30000 ms went by before the press, so the session time reads 30 seconds; without the press
    // counting as activity it would not have moved on.
    EXPECT_EQ(FGNetworkContext::current().stats->currentSession().time, 30);
}

TEST_F(FGEventsTest, NoLogLineEverHoldsTheSecretOrARequestBody) {
    // Opened before start() so that the lines written during initialisation are searched as well.
    platform::test::LogCapture log;
    start();
    FGEvents::click("Play Now");
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.message.find(SECRET), std::string::npos) << line.message;
        // This is the name of the signature field in a request, so finding it in a line would mean
        // that a body had been logged.
        EXPECT_EQ(line.message.find("hmac3"), std::string::npos) << line.message;
    }
    ASSERT_FALSE(http->requests().empty());
    EXPECT_EQ(http->requests()[0].body.find(SECRET), std::string::npos);
}

} // namespace
} // namespace kivora::mobile::test

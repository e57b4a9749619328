/*
 * Follows usage statistics from recorded actions to the server and back, over several sessions and
 * process runs. Stats.init opens a session and brings its id, Stats.log sends the records, and a
 * file in private storage carries unsent data into the next run. Only one of these requests is
 * under way at a time, so a held reply lets a test build up records or end a session meanwhile.
 * Tests move the clock by hand, then pump until the server has seen the request. script() sets the
 * reply for one request, setDefault() for all those without a script.
 */
#include "NetworkTestFixture.h"

#include "kivora/mobile/FGAppNetwork/BaseRemoteService.h"
#include "kivora/mobile/FGAppNetwork/FGStats.h"
#include "support/LogCapture.h"

#include <filesystem>
#include <fstream>

namespace kivora::mobile::test {
namespace {

using json = nlohmann::json;
using Reply = FakeMakerServer::Reply;

json paramsOf(const FakeMakerServer::Request& r) {
    // The parameters travel as an array with one object in it. at() throws when it is missing,
    // which fails the test instead of reading past the end.
    return r.params.at(0);
}

json action(const std::string& name, int time) {
    // The time is in seconds since the session began, not a time of day.
    return {{"event", "action"}, {"str_params", json::array({name})}, {"time", time}};
}

json timeRecord(int t) {
    return {{"event", "time"}, {"int_params", json::array({t})}, {"time", t}};
}

class StatsTest : public NetworkTest {
protected:
    // Started, with the first init answered.
    void startAnswered() {
        start();
        // ASSERT leaves only this helper; the calling test goes on after a failure here.
        ASSERT_TRUE(waitFor("Stats.init", 1));
    }
    json statsFile() {
        auto text = privateFile(Stats::FG_STATS_FILE);
        // A missing file gives JSON null. With exceptions switched off, unreadable text gives a
        // discarded value, so the comparison fails but the test does not abort.
        return text ? json::parse(*text, nullptr, false) : json();
    }
    std::vector<json> allLoggedEvents() {
        std::vector<json> out;
        for (const auto& r : server->requests("Stats.log"))
            for (const auto& e : paramsOf(r)["events"])
                out.push_back(e);
        return out;
    }
};

TEST_F(StatsTest, StartWritesTheFreshFileAndSendsASignedColdStartInit) {
    start();
    // This is read before the loop is pumped, so start() itself must have written the file,
    // without waiting for the server.
    EXPECT_EQ(statsFile(), json::parse(R"({"curr":{"time":0}})"));
    ASSERT_TRUE(waitFor("Stats.init", 1));

    json init = paramsOf(server->requests("Stats.init").at(0));
    EXPECT_EQ(init["appId"], 488);
    EXPECT_EQ(init["type"], "start");
    EXPECT_FALSE(init.contains("old_events"));
    EXPECT_FALSE(init.contains("offline"));
    EXPECT_EQ(init["device_info"]["os_code"], 0);
    EXPECT_EQ(init["device_info"]["uuid"].get<std::string>().size(), 10u);
    // The session id landed, and a session with an id is kept under "old".
    EXPECT_EQ(stats().currentSession().sid, "sid-1");
    EXPECT_EQ(statsFile(), json::parse(R"({"old":{"sid":"sid-1","time":0,"events":[]}})"));
}

TEST_F(StatsTest, ActivityAfter600SecondsStaysInTheSessionAndAfter601StartsANewOne) {
    startAnswered();
    // Exactly 600 idle seconds still belong to the session; the limit is passed at 601. The log
    // carries a time record too, since more than 60 seconds went by without one.
    advanceSeconds(600);
    FGStats::action("A");
    ASSERT_TRUE(waitFor("Stats.log", 1));
    json log = paramsOf(server->requests("Stats.log").at(0));
    EXPECT_EQ(log["sid"], "sid-1");
    EXPECT_EQ(log["events"], json::array({action("A", 600), timeRecord(600)}));
    EXPECT_EQ(server->count("Stats.init"), 1u);

    // The ended session keeps the time of its last activity, 600, and not 1201: idle time before
    // the new session is not counted. "B" then starts again from 0.
    advanceSeconds(601);
    FGStats::action("B");
    ASSERT_TRUE(waitFor("Stats.log", 2));
    auto inits = server->requests("Stats.init");
    ASSERT_EQ(inits.size(), 2u);
    json resume = paramsOf(inits[1]);
    EXPECT_EQ(resume["type"], "resume");
    EXPECT_EQ(resume["old_sid"], "sid-1");
    // "A" was confirmed by its log; only the old session's time record is left to send.
    EXPECT_EQ(resume["old_events"], json::array({timeRecord(600)}));
    json second = paramsOf(server->requests("Stats.log").at(1));
    EXPECT_EQ(second["sid"], "sid-2");
    EXPECT_EQ(second["events"], json::array({action("B", 0)}));
}

TEST_F(StatsTest, ASessionKeeps99RecordsThenOneOverflowRecordUntilALogRemovesThem) {
    // While the init is unanswered no log can go out, so the actions pile up in the session.
    server->script("Stats.init", Reply::result({{"sid", "s"}}).held());
    start();
    ASSERT_TRUE(pumpUntil([&] { return server->heldCount() == 1; }));
    advanceSeconds(5);
    // Of the 120 actions, a1 to a99 are kept. a100 becomes the overflow record in the hundredth
    // place, and a101 to a120 leave no trace.
    for (int i = 1; i <= 120; ++i)
        FGStats::action("a" + std::to_string(i));
    // This refers to the live list, which the answered log empties, so it is used only before the
    // release.
    const auto& events = stats().currentSession().events;
    ASSERT_EQ(events.size(), 100u);
    EXPECT_EQ(events[98], action("a99", 5));
    EXPECT_EQ(events[99], json::parse(R"({"event":"overflow","time":5})"));

    server->release();
    ASSERT_TRUE(waitFor("Stats.log", 1));
    json sent = paramsOf(server->requests("Stats.log").at(0))["events"];
    ASSERT_EQ(sent.size(), 100u);
    EXPECT_EQ(sent[99]["event"], "overflow");
    EXPECT_TRUE(stats().currentSession().events.empty());

    // Once the full list has been confirmed, recording works again and no second overflow record
    // appears.
    FGStats::action("after");
    ASSERT_TRUE(waitFor("Stats.log", 2));
    EXPECT_EQ(paramsOf(server->requests("Stats.log").at(1))["events"], json::array({action("after", 5)}));
}

TEST_F(StatsTest, WithoutRecordsALogGoesOutOnlyAfterMoreThan60SecondsWithOneTimeRecord) {
    startAnswered();
    advanceSeconds(60);
    FGStats::userAction();
    settle();
    EXPECT_EQ(server->count("Stats.log"), 0u);

    // One more second makes 61, which is over the limit. The next stretch is measured from this
    // log, so the 60 seconds that follow are again too few, although the session is then 121
    // seconds old.
    advanceSeconds(1);
    FGStats::userAction();
    ASSERT_TRUE(waitFor("Stats.log", 1));
    EXPECT_EQ(paramsOf(server->requests("Stats.log").at(0))["events"], json::array({timeRecord(61)}));
    EXPECT_TRUE(stats().currentSession().events.empty());

    advanceSeconds(60);
    FGStats::userAction();
    settle();
    EXPECT_EQ(server->count("Stats.log"), 1u);
}

TEST_F(StatsTest, OfflineSessionsAreCountedAcrossRestartsAndKeptInTheFileWhileTheirInitIsInFlight) {
    // Every init fails, so the session never gets an id and is counted as an offline one.
    server->setDefault("Stats.init", Reply::error({{"code", -32603}, {"message", "down"}}));
    startAnswered();
    advanceSeconds(45);
    FGStats::userAction();
    // The two steps add up to the 60 seconds at which the timer writes. The file says 45 because a
    // session lasts until its latest activity.
    advanceSeconds(15); // the file timer writes the session's time
    EXPECT_EQ(statsFile(), json::parse(R"({"curr":{"time":45}})"));

    restart();
    start();
    ASSERT_TRUE(waitFor("Stats.init", 2));
    // The four numbers are the count of sessions, their total, the shortest and the longest in
    // seconds. One session of 45 seconds fills the last three alike; adding one of 0 seconds gives
    // 2, 45, 0, 45.
    EXPECT_EQ(paramsOf(server->requests("Stats.init").at(1))["offline"],
              json::parse(R"({"event":"offline","int_params":[1,45,45,45],"time":0})"));

    // The failed init gave its counters back; the next start adds its own session of 0 seconds.
    server->script("Stats.init", Reply::result({{"sid", "s9"}}).held());
    restart();
    start();
    ASSERT_TRUE(pumpUntil([&] { return server->heldCount() == 1; }));
    EXPECT_EQ(paramsOf(server->requests("Stats.init").at(2))["offline"]["int_params"],
              json::array({2, 45, 0, 45}));
    // The file still holds the counters while the init is out. They may leave it only after a
    // success, as the checks after the release show.
    EXPECT_EQ(statsFile()["offline"], json::parse(R"({"offs":2,"offsL":45,"offsM":45,"offsm":0})"));

    server->release();
    settle();
    EXPECT_FALSE(statsFile().contains("offline"));
    EXPECT_TRUE(stats().offlineStats().isEmpty());
}

// The process may end before the init that carries the counters is answered: the file written
// meanwhile by the timer must still count those sessions, or they are lost.
TEST_F(StatsTest, OfflineCountersInFlightSurviveAProcessThatEndsBeforeTheirAnswer) {
    server->setDefault("Stats.init", Reply::error({{"code", -32603}, {"message", "down"}}));
    startAnswered();
    advanceSeconds(30);
    FGStats::userAction();
    advanceSeconds(30); // the file timer writes the session's time

    server->script("Stats.init", Reply::result({{"sid", "never"}}).held());
    restart();
    start();
    ASSERT_TRUE(pumpUntil([&] { return server->heldCount() == 1; }));
    ASSERT_EQ(paramsOf(server->requests("Stats.init").at(1))["offline"]["int_params"],
              json::array({1, 30, 30, 30}));
    ASSERT_TRUE(stats().offlineStats().isEmpty()) << "the counters travel with the init";
    advanceSeconds(60); // the file timer writes while the init is in flight
    EXPECT_EQ(statsFile()["offline"], json::parse(R"({"offs":1,"offsL":30,"offsM":30,"offsm":30})"));

    // restart() can settle although a reply is still held, because held requests are left out of
    // its wait.
    restart();
    // The answer goes out only to a process that is gone.
    server->release();
    ASSERT_TRUE(pumpUntil([&] { return server->answered() == server->count(); }));
    start();
    ASSERT_TRUE(waitFor("Stats.init", 3));
    // The unanswered run's own session of 0 seconds joins them.
    EXPECT_EQ(paramsOf(server->requests("Stats.init").at(2))["offline"]["int_params"],
              json::array({2, 30, 0, 30}));
}

TEST_F(StatsTest, AFailedLogKeepsItsRecordsAndIsNotAnsweredWithAnotherRequest) {
    startAnswered();
    server->script("Stats.log", Reply::error({{"code", -32000}, {"message", "busy"}}));
    FGStats::action("A");
    ASSERT_TRUE(waitFor("Stats.log", 1));
    // The condition never holds, so this simply pumps for 100 ms, time enough for an immediate
    // retry to reach the server. The count of 2 stands for the init and the one log.
    pumpUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(server->count(), 2u);
    EXPECT_EQ(stats().currentSession().events.size(), 1u);

    FGStats::action("B");
    ASSERT_TRUE(waitFor("Stats.log", 2));
    EXPECT_EQ(paramsOf(server->requests("Stats.log").at(1))["events"],
              json::array({action("A", 0), action("B", 0)}));
}

// A session without id ends while its log is in flight: the log's success must not trim the new
// session (both have no id), and the init owed to the new session follows the answer.
TEST_F(StatsTest, ALogThatSucceedsAfterItsSessionEndedLeavesTheNewSessionAlone) {
    // Only the first init fails. The second gets the server's default reply, which numbers its own
    // ids, so the new session becomes "sid-1".
    server->script("Stats.init", Reply::error({{"code", -32603}, {"message", "down"}}));
    startAnswered();
    server->script("Stats.log", Reply::result(true).held());
    FGStats::action("A1");
    ASSERT_TRUE(pumpUntil([&] { return server->heldCount() == 1; }));

    // The first session has no id and ends while its log is held. "B1" opens the next one, whose
    // init must wait for that log: shouldInit() stays true until the release. From then on the
    // order is the log's answer, the init, and the log with "B1".
    advanceSeconds(601);
    FGStats::action("B1");
    EXPECT_TRUE(stats().shouldInit());
    server->release();
    ASSERT_TRUE(waitFor("Stats.log", 2));

    auto inits = server->requests("Stats.init");
    ASSERT_EQ(inits.size(), 2u);
    EXPECT_EQ(paramsOf(inits[1])["type"], "resume");
    // The ended session never had an id, so it is reported as one offline session of 0 seconds.
    EXPECT_EQ(paramsOf(inits[1])["offline"]["int_params"], json::array({1, 0, 0, 0}));
    json last = paramsOf(server->requests("Stats.log").back());
    EXPECT_EQ(last["sid"], "sid-1");
    EXPECT_EQ(last["events"], json::array({action("B1", 0)}));
}

TEST_F(StatsTest, AnOwedInitAfterAFailedLogWaitsForTheNextTrigger) {
    startAnswered();
    server->script("Stats.log", Reply::error({{"code", -32000}, {"message", "busy"}}).held());
    FGStats::action("A1");
    ASSERT_TRUE(pumpUntil([&] { return server->heldCount() == 1; }));
    advanceSeconds(601);
    FGStats::action("B1");
    server->release();
    settle();
    // After a failure nothing follows by itself, or a busy server would be met with request after
    // request. The init stays owed.
    EXPECT_EQ(server->count("Stats.init"), 1u);
    EXPECT_TRUE(stats().shouldInit());

    // The next activity sends the new session's log; its success lets the owed init go out.
    FGStats::userAction();
    ASSERT_TRUE(waitFor("Stats.init", 2));
    EXPECT_EQ(paramsOf(server->requests("Stats.log").at(1))["events"], json::array({action("B1", 0)}));
    EXPECT_EQ(paramsOf(server->requests("Stats.init").at(1))["old_sid"], "sid-1");
}

TEST_F(StatsTest, ASessionIdFromAnInitForAnEndedSessionDoesNotLandOnTheNewSession) {
    server->script("Stats.init", Reply::result({{"sid", "early"}}).held());
    start();
    ASSERT_TRUE(pumpUntil([&] { return server->heldCount() == 1; }));
    // The session that asked for the id is over before "early" arrives. If that id were taken, the
    // records of "B1" would be filed under a session they do not belong to.
    advanceSeconds(601);
    FGStats::action("B1");
    server->release();
    ASSERT_TRUE(waitFor("Stats.log", 1));

    EXPECT_EQ(server->count("Stats.init"), 2u) << "the new session still gets its own init";
    EXPECT_EQ(stats().currentSession().sid, "sid-1");
    for (const auto& r : server->requests("Stats.log"))
        EXPECT_EQ(paramsOf(r)["sid"], "sid-1");
}

TEST_F(StatsTest, ANumericSessionIdIsKeptAsText) {
    // The server may send the id as a number; 77 has to become "77", as the session holds text.
    server->script("Stats.init", Reply::result({{"sid", 77}}));
    startAnswered();
    EXPECT_EQ(stats().currentSession().sid, "77");
}

TEST_F(StatsTest, RequestIdsComeFromTheOneClientWhateverTheCaller) {
    startAnswered();
    json params = {{"count", 1}};
    // In C++17 the right side of an assignment is evaluated first, so the hmac is computed over
    // the parameters before "hmac3" is among them.
    params["hmac3"] = BaseRemoteService::getHmac(params);
    auto id = BaseRemoteService::RPCProxy().call("Ads.getAds", json::array({params}));
    EXPECT_EQ(id, "2");
    FGStats::action("A");
    ASSERT_TRUE(waitFor("Stats.log", 1));
    EXPECT_EQ(server->requests("Stats.init").at(0).id, "1");
    EXPECT_EQ(server->requests("Stats.log").at(0).id, "3");
}

TEST_F(StatsTest, WithoutASecretTheLibraryStaysIdleAndASecondStartChangesNothing) {
    initFGNetwork(488, std::nullopt, std::nullopt, server->url());
    FGStats::action("dropped");
    settle();
    EXPECT_FALSE(BaseRemoteService::isStarted());
    EXPECT_EQ(server->count(), 0u);

    // The start without a secret must leave nothing behind that blocks this one. After it, the
    // other id, secret and address are ignored as a whole.
    startAnswered();
    FakeMakerServer other(TEST_SECRET);
    initFGNetwork(1, "AnotherSecretAnotherSecret1234", std::nullopt, other.url());
    EXPECT_EQ(BaseRemoteService::appId(), 488);
    EXPECT_EQ(FGNetworkContext::current().proxy().serverURL(), server->url());
    settle();
    EXPECT_EQ(other.count(), 0u);
    EXPECT_EQ(server->count("Stats.init"), 1u);
}

struct FileCase {
    const char* name;
    std::string content;
    json oldSid;           // null: no old session sent
    std::size_t oldEvents; // including the time record
    json offline;          // the init's "offline" record's int_params, or null
};

TEST_F(StatsTest, ABrokenStatisticsFileIsReadAsFarAsItIsUsableAndNeverStopsTheStart) {
    // 150 old records are more than a session may hold: 100 are kept, and the time record makes
    // the 101 expected below.
    std::string many = R"({"old":{"sid":"s1","time":9,"events":[)";
    for (int i = 0; i < 150; ++i)
        many += std::string(i ? "," : "") + R"({"event":"action","time":1})";
    many += "]}}";
    // Each part of the file is judged by itself, so one bad part does not cost the others. In
    // "wrong types" the list loses 1 and "a" but keeps the action, which makes 2 with the time
    // record. A "curr" that has an id takes the place of "old". In the last case only start_level
    // passes, and its unknown member "extra" is cut off.
    const FileCase cases[] = {
        {"truncated", R"({"old":{"sid":"s1","time":5,"ev)", nullptr, 0, nullptr},
        {"empty", "", nullptr, 0, nullptr},
        {"not an object", "[1,2,3]", nullptr, 0, nullptr},
        {"wrong types",
         R"({"offline":"x","old":{"sid":"s1","time":"x","events":[1,"a",{"event":"action","time":2}]},"curr":[]})",
         "s1", 2, nullptr},
        {"old without sid", R"({"old":{"time":5,"events":[{"event":"action"}]}})", nullptr, 0, nullptr},
        {"Latin-1 bytes",
         "{\"old\":{\"sid\":\"s\xE9\",\"time\":3,\"events\":[{\"event\":\"action\",\"str_params\":["
         "\"caf\xE9\"]}]}}",
         "s\xC3\xA9", 2, nullptr},
        {"too many old records", many, "s1", 101, nullptr},
        {"offline total only", R"({"offline":{"offs":1,"offsL":120}})", nullptr, 0,
         json::array({1, 120, 0, 0})},
        {"offline count of the wrong type", R"({"offline":{"offs":"2","offsL":120}})", nullptr, 0, nullptr},
        {"curr with a sid", R"({"old":{"sid":"s1","time":1},"curr":{"sid":"s2","time":4}})", "s2", 1,
         nullptr},
        // Only records of the form the statistics write reach the server.
        {"records of forms never written",
         R"({"old":{"sid":"s1","time":9,"events":[{"event":"hack","time":1},)"
         R"({"event":"offline","time":0,"int_params":[1,2,3,4]},)"
         R"({"event":"action","time":-5,"str_params":["a"]},{"event":"action","time":1e300},)"
         R"({"event":"action","time":1,"str_params":[{"x":1}]},{"event":"action","str_params":"a"},)"
         R"({"event":"finish_level","time":2,"str_params":["L"],"int_params":[1e20,3]},)"
         R"({"event":"start_level","time":3,"str_params":["L1"],"extra":"x"}]}})",
         "s1", 2, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is replaced between restart() and start(), so the new run reads the case's
        // content and not what the run before it left.
        restart();
        // One server serves all cases and keeps counting, so this number is also the index of the
        // init the case is about to cause.
        std::size_t before = server->count("Stats.init");
        {
            // The inner block closes the stream, so the whole content is on disk before start()
            // reads it.
            std::ofstream out(storagePath() / Stats::FG_STATS_FILE, std::ios::binary | std::ios::trunc);
            out << c.content;
        }
        start();
        ASSERT_TRUE(waitFor("Stats.init", before + 1));
        json init = paramsOf(server->requests("Stats.init").at(before));
        EXPECT_EQ(init.value("old_sid", json()), c.oldSid);
        EXPECT_EQ(init.value("old_events", json::array()).size(), c.oldEvents);
        EXPECT_EQ(init.contains("offline") ? init["offline"]["int_params"] : json(), c.offline);
    }
    // Index 5 is the position of the Latin-1 case in the table, and back() below relies on the
    // last case. Both must be adapted when cases are added or moved.
    auto latin = paramsOf(server->requests("Stats.init").at(5));
    EXPECT_EQ(latin["old_events"][0]["str_params"][0], "caf\xC3\xA9");
    auto clean = paramsOf(server->requests("Stats.init").back());
    EXPECT_EQ(clean["old_events"][0], json::parse(R"({"event":"start_level","time":3,"str_params":["L1"]})"));
}

TEST_F(StatsTest, AStoppedProcessEndsTheSessionThoughTheGameClockSkippedTheStop) {
    startAnswered();
    advanceSeconds(15);
    FGStats::action("A");
    ASSERT_TRUE(waitFor("Stats.log", 1));
    // Stopped for 620 s: the loop's next turn moves the game clock by its cap only.
    auto& clock = platform::Clock::current();
    // The game clock moves by 1 second while real time moves on by 1 + 619 = 620. Judged by the
    // game clock alone, the session would still be well inside its 600 seconds.
    clock.advance(1000);
    clock.followRealTime(clock.realNow() + 619000);
    FGStats::action("B");
    ASSERT_TRUE(waitFor("Stats.log", 2));
    auto inits = server->requests("Stats.init");
    ASSERT_EQ(inits.size(), 2u);
    EXPECT_EQ(paramsOf(inits[1])["type"], "resume");
    EXPECT_EQ(paramsOf(server->requests("Stats.log").at(1))["events"], json::array({action("B", 0)}));
}

TEST_F(StatsTest, AFolderInPlaceOfTheFileLeavesTheStatisticsWorkingFromMemory) {
    std::filesystem::create_directory(storagePath() / Stats::FG_STATS_FILE);
    startAnswered();
    FGStats::action("A");
    // This takes the clock past the 60 seconds of the file timer, so a write is tried against the
    // folder as well.
    advanceSeconds(61);
    ASSERT_TRUE(waitFor("Stats.log", 1));
    EXPECT_TRUE(std::filesystem::is_directory(storagePath() / Stats::FG_STATS_FILE));
}

TEST_F(StatsTest, TheFileIsLatin1TextThatKeepsEveryCharacterAcrossARestart) {
    // The second character, a snowman, does not exist in Latin-1 and can survive only if it is
    // escaped.
    const std::string name = "caf\xC3\xA9 \xE2\x98\x83";
    startAnswered();
    // The log has to fail, or "caf\xC3\xA9" and its snowman would be confirmed and gone before the
    // timer writes the file.
    server->script("Stats.log", Reply::error({{"code", -32000}, {"message", "busy"}}));
    FGStats::action(name);
    ASSERT_TRUE(waitFor("Stats.log", 1));
    advanceSeconds(60);
    auto bytes = privateFile(Stats::FG_STATS_FILE);
    ASSERT_TRUE(bytes);
    for (unsigned char c : *bytes)
        ASSERT_LT(c, 0x80) << "plain ASCII is ISO-8859-1 as it stands";

    restart();
    start();
    ASSERT_TRUE(waitFor("Stats.init", 2));
    json init = paramsOf(server->requests("Stats.init").at(1));
    EXPECT_EQ(init["old_sid"], "sid-1");
    EXPECT_EQ(init["old_events"].at(0)["str_params"], json::array({name}));
}

} // namespace
} // namespace kivora::mobile::test

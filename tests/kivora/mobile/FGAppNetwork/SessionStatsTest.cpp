/*
 * Checks the bookkeeping behind the statistics without network or files: how a session dates and
 * limits its records, and how the counters of offline sessions are added up and merged. The
 * session tests install a fresh clock and move it by hand, so the expected times are exact. A
 * session takes its start from that clock, and each addEvent reads it again, either refusing after
 * too long a pause or updating the session's time and storing the record, if one was given.
 */
#include "kivora/mobile/FGAppNetwork/SessionStats.h"
#include "kivora/mobile/FGAppNetwork/OfflineMark.h"
#include "kivora/mobile/FGAppNetwork/StatsEventFactory.h"

#include <gtest/gtest.h>

namespace kivora::mobile::test {
namespace {

using json = nlohmann::json;

class SessionStatsTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Clock::setCurrent(std::make_shared<platform::Clock>()); }
    void advance(platform::TimeMs ms) { platform::Clock::current().advance(ms); }
};

TEST_F(SessionStatsTest, TimeIsRoundedSecondsOfTheMonotonicClockAndAPauseOver600SecondsExpires) {
    SessionStats session(platform::Clock::current().now());
    // Times round to the nearest second: 1499 ms gives 1, and one more millisecond gives 2.
    advance(1499);
    EXPECT_TRUE(session.addEvent(std::nullopt));
    EXPECT_EQ(session.time, 1);
    advance(1);
    EXPECT_TRUE(session.addEvent(std::nullopt));
    EXPECT_EQ(session.time, 2);

    // The pause counts from the last accepted event, not from the start: 601.5 s have passed in
    // all, rounded to 602, yet the pause is exactly 600 s and still allowed.
    advance(600000);
    EXPECT_TRUE(session.addEvent(json{{"event", "action"}}));
    EXPECT_EQ(session.time, 602);
    // A refused event changes nothing: the time stays at 602 and the record is not stored.
    advance(601000);
    EXPECT_FALSE(session.addEvent(json{{"event", "action"}}));
    EXPECT_EQ(session.time, 602);
    EXPECT_EQ(session.events.size(), 1u);
}

TEST_F(SessionStatsTest, AChangeOfTheWallClockNeitherEndsTheSessionNorGoesBack) {
    SessionStats session(platform::Clock::current().now());
    advance(10000);
    // The wall clock jumps an hour ahead, then back to zero; the session must show the 10 s of the
    // monotonic clock both times.
    platform::Clock::current().setWallTimeMs(platform::Clock::current().wallTimeMs() + 3600 * 1000);
    EXPECT_TRUE(session.addEvent(std::nullopt));
    platform::Clock::current().setWallTimeMs(0);
    EXPECT_TRUE(session.addEvent(std::nullopt));
    EXPECT_EQ(session.time, 10);
}

TEST_F(SessionStatsTest, The99thRecordIsKeptTheNextBecomesOverflowAndLaterOnesAreDropped) {
    SessionStats session(platform::Clock::current().now());
    advance(7000);
    for (int i = 0; i < 99; ++i)
        session.addEvent(StatsEventFactory::createActionEvent("a" + std::to_string(i)));
    EXPECT_EQ(session.events.size(), 99u);
    EXPECT_EQ(session.events.back()["str_params"][0], "a98");
    // "x" takes the hundredth place but is stored as an overflow record with the time only; "y"
    // leaves no trace.
    session.addEvent(StatsEventFactory::createActionEvent("x"));
    session.addEvent(StatsEventFactory::createActionEvent("y"));
    ASSERT_EQ(session.events.size(), SessionStats::MAX_LOG_LEN);
    EXPECT_EQ(session.events.back(), json({{"event", "overflow"}, {"time", 7}}));

    // Emptying the list lifts the limit, so the session accepts records again.
    session.removeFront(100);
    session.addEvent(StatsEventFactory::createActionEvent("z"));
    EXPECT_EQ(session.events.size(), 1u);
}

struct MergeCase {
    const char* name;
    OfflineMark into;
    OfflineMark other;
    OfflineMark expected;
};

TEST(OfflineMarkTest, MergingAddsCountsAndTotalsAndKeepsTheExtremesAndAnEmptySetChangesNothing) {
    // The four numbers are count, total, shortest and longest. A count of 0 marks an empty set,
    // whose zero extremes are ignored, whereas a real session of 0 s does lower the shortest to 0.
    // The total stops at 2147483647 instead of wrapping round.
    const MergeCase cases[] = {
        {"empty into counted", {2, 50, 10, 40}, {}, {2, 50, 10, 40}},
        {"counted into empty", {}, {1, 30, 30, 30}, {1, 30, 30, 30}},
        {"both counted", {2, 50, 10, 40}, {1, 60, 60, 60}, {3, 110, 10, 60}},
        {"zero-second session", {1, 30, 30, 30}, {1, 0, 0, 0}, {2, 30, 0, 30}},
        {"saturates", {1, 2147483647, 5, 5}, {1, 10, 10, 10}, {2, 2147483647, 5, 10}},
    };
    for (const auto& c : cases) {
        OfflineMark mark = c.into;
        mark.mergeMark(c.other);
        EXPECT_EQ(mark, c.expected) << c.name;
    }
}

TEST(OfflineMarkTest, CommittingSessionsTracksShortestAndLongest) {
    OfflineMark mark;
    for (int t : {30, 5, 90})
        mark.commitSession(t);
    EXPECT_EQ(mark, (OfflineMark{3, 125, 5, 90}));
}

} // namespace
} // namespace kivora::mobile::test

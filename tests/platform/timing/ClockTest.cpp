/*
 * Exercises a clock driven by hand and what builds on it: scheduled calls, callLater, frame ticks,
 * wall and real time, ScheduledCall and Timer. Time moves when a test calls advance(), which fires
 * whatever falls due on the way, so results are exact and need no waiting. The fixture installs a
 * fresh clock as the current one, since Timer and ScheduledCall are not handed a clock, and takes
 * it away afterwards.
 */
#include "platform/timing/Clock.h"
#include "platform/timing/Timer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

class ClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<Clock>();
        Clock::setCurrent(clock);
    }
    void TearDown() override { Clock::setCurrent(nullptr); }
    std::shared_ptr<Clock> clock;
};

TEST_F(ClockTest, TimersFireInDueOrderEachAtItsOwnTime) {
    std::vector<std::pair<std::string, TimeMs>> fired;
    clock->schedule(300, [&] { fired.push_back({"c", clock->now()}); });
    clock->schedule(100, [&] {
        fired.push_back({"a", clock->now()});
        // Scheduled from inside a timer, still due within this advance.
        clock->schedule(50, [&] { fired.push_back({"inner", clock->now()}); });
    });
    clock->schedule(100, [&] { fired.push_back({"b", clock->now()}); });
    // One advance passes 100, 150 and 300 in turn, and now() shows the due time in each callback.
    // The inner call is made at 100 with a delay of 50, so it comes at 150, before "c". "a" and
    // "b" share 100 and run in the order they were scheduled.
    clock->advance(1000);
    std::vector<std::pair<std::string, TimeMs>> expected{{"a", 100}, {"b", 100}, {"inner", 150}, {"c", 300}};
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(clock->now(), 1000);
}

TEST_F(ClockTest, CallLaterNeverRunsInsideTheCallingTurn) {
    int runs = 0;
    clock->callLater([&] {
        ++runs;
        clock->callLater([&] { ++runs; }); // queued meanwhile: runs at the end of this advance
    });
    EXPECT_EQ(runs, 0);
    // Moves no time but still empties the queue, including the call queued by the first one.
    clock->advance(0);
    EXPECT_EQ(runs, 2);
}

TEST_F(ClockTest, FrameTickRunsThirtyTimesPerSecond) {
    int frames = 0;
    auto c = clock->onFrame([&] { ++frames; });
    clock->advance(1000);
    EXPECT_EQ(frames, 30);
    // Half a second brings 15 more frames: 30 + 15 = 45.
    clock->advance(500);
    EXPECT_EQ(frames, 45);
    c.reset();
    clock->advance(1000);
    EXPECT_EQ(frames, 45);
}

TEST_F(ClockTest, CancelledAndScopedCallsDoNotRun) {
    bool ran = false;
    auto id = clock->schedule(10, [&] { ran = true; });
    clock->cancel(id);
    {
        // Its scope ends before the 10 ms have passed, and its destruction cancels the call.
        ScheduledCall call(10, [&] { ran = true; });
        EXPECT_TRUE(call.pending());
    }
    clock->advance(100);
    EXPECT_FALSE(ran);
}

TEST_F(ClockTest, ErrorInTimerIsLoggedAndTimeGoesOn) {
    bool later = false;
    clock->schedule(10, [] { throw std::runtime_error("boom"); });
    clock->schedule(20, [&] { later = true; });
    EXPECT_NO_THROW(clock->advance(100));
    EXPECT_TRUE(later);
}

TEST_F(ClockTest, WallTimeFollowsClockTime) {
    clock->setWallTimeMs(5000);
    clock->advance(250);
    EXPECT_EQ(clock->wallTimeMs(), 5250);
}

TEST_F(ClockTest, RepeatingTimerTicksAndCompletes) {
    Timer timer(1000, 3);
    std::vector<std::string> notices;
    auto a = timer.addEventListener(
        TimerEvent::TIMER, [&](Event&) { notices.push_back("tick" + std::to_string(timer.currentCount())); });
    auto b = timer.addEventListener(TimerEvent::TIMER_COMPLETE, [&](Event&) { notices.push_back("done"); });
    timer.start();
    // Passes the ticks at 1000 and 2000. The next advance reaches 3500 and so the third tick at
    // 3000, the last of the three, with the completion notice after it.
    clock->advance(2500);
    EXPECT_EQ(notices, (std::vector<std::string>{"tick1", "tick2"}));
    clock->advance(1000);
    EXPECT_EQ(notices, (std::vector<std::string>{"tick1", "tick2", "tick3", "done"}));
    EXPECT_FALSE(timer.running());
}

TEST_F(ClockTest, TimerStoppedAndResetFromItsOwnTick) {
    Timer timer(100);
    int ticks = 0;
    auto a = timer.addEventListener(TimerEvent::TIMER, [&](Event&) {
        // The second tick comes at 200, so the remaining 800 ms of this advance must bring no
        // more.
        if (++ticks == 2) timer.reset();
    });
    timer.start();
    clock->advance(1000);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(timer.currentCount(), 0);
    timer.start();
    clock->advance(100);
    EXPECT_EQ(ticks, 3);
}

TEST_F(ClockTest, TimerDestroyedInItsOwnTickIsSafe) {
    auto timer = std::make_unique<Timer>(100, 1);
    bool completed = false;
    // The repeat count of 1 makes this the last tick, so completion would be next; it must not be
    // sent once the listener has destroyed the timer.
    timer->addEventListener(TimerEvent::TIMER, [&](Event&) { timer.reset(); }).release();
    timer->addEventListener(TimerEvent::TIMER_COMPLETE, [&](Event&) { completed = true; }).release();
    timer->start();
    clock->advance(200);
    EXPECT_FALSE(completed);
    EXPECT_EQ(timer, nullptr);
}

TEST_F(ClockTest, RealTimeCountsWhatTheGameClockSkipsWithoutFiringAnything) {
    int fired = 0, frames = 0;
    clock->schedule(5000, [&] { ++fired; });
    auto frame = clock->onFrame([&] { ++frames; });
    clock->advance(1000);
    const int framesBefore = frames;
    // The loop replays at most a second of a long stop; the rest is real time only.
    clock->followRealTime(621000);
    EXPECT_EQ(clock->now(), 1000);
    EXPECT_EQ(clock->realNow(), 621000);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(frames, framesBefore);
    clock->advance(1000);
    EXPECT_EQ(clock->realNow(), 622000);
    // A sample a little behind (the loop's own jitter) never takes real time back.
    clock->followRealTime(621500);
    EXPECT_EQ(clock->realNow(), 622000);
    // Game time gets to 1000 + 1000 + 3000 = 5000, where the call is due, although real time
    // passed that point long before.
    clock->advance(3000);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(clock->realNow(), 625000);
}

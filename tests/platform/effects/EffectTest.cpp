/*
 * Drives effects by hand through a simulated clock and compares the notices they send, with their
 * times, against exact logs. The fixture installs a fresh clock as the current one, so time moves
 * only when a test calls advance() and no real waiting is involved. Effects write into local
 * variables through setter callbacks, which lets a test read the animated value at any moment. The
 * groups, delays, repeats, seeks and stops are all checked this way, along with listeners that
 * change or release an effect while it is notifying them.
 */
#include "platform/effects/Animate.h"
#include "platform/effects/CallAction.h"
#include "platform/effects/Parallel.h"
#include "platform/effects/Pause.h"
#include "platform/effects/Sequence.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

class EffectTest : public ::testing::Test {
protected:
    // The clock has to be current before a test plays anything; TearDown clears it again because
    // the current clock is static and would otherwise carry over into the next test.
    void SetUp() override {
        clock = std::make_shared<Clock>();
        Clock::setCurrent(clock);
    }
    void TearDown() override { Clock::setCurrent(nullptr); }

    // Records "name:start@t" and "name:end@t" for an effect's notices.
    void watch(Effect& e, const std::string& name) {
        // The time is read from the clock when the notice arrives, so the log shows simulated time
        // at delivery. The connection goes into the bag, which keeps it for as long as the fixture
        // lives.
        bag += e.addEventListener(EffectEvent::EFFECT_START, [this, name](Event&) {
            log.push_back(name + ":start@" + std::to_string(clock->now()));
        });
        bag += e.addEventListener(EffectEvent::EFFECT_END, [this, name](Event&) {
            log.push_back(name + ":end@" + std::to_string(clock->now()));
        });
    }
    // The setter keeps a reference to the caller's variable, so that variable must outlive every
    // step of the effect.
    std::shared_ptr<Animate> animate(double& value, double from, double to, TimeMs ms) {
        auto a = std::make_shared<Animate>([&value](double v) { value = v; }, from, to);
        a->setDuration(ms);
        return a;
    }

    std::shared_ptr<Clock> clock;
    ConnectionBag bag;
    std::vector<std::string> log;
};

TEST_F(EffectTest, AnimateFollowsTheClockAndEndsExactlyAtItsDuration) {
    // Starting at -1, a value outside the animated range, makes it visible that play() itself
    // writes the start value.
    double value = -1;
    auto a = animate(value, 0, 100, 250); // 250 ms is not a whole number of frames
    watch(*a, "a");
    a->play();
    EXPECT_EQ(value, 0); // the start value shows at once
    EXPECT_TRUE(a->isPlaying());
    clock->advance(100);
    EXPECT_DOUBLE_EQ(value, 40);
    EXPECT_EQ(a->playheadTime(), 100);
    // This step goes past the end, to 300, yet the end notice must carry 250: the finish is timed
    // by the duration and not by the frame or the size of the advance.
    clock->advance(200);
    EXPECT_DOUBLE_EQ(value, 100);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ(log, (std::vector<std::string>{"a:start@0", "a:end@250"}));
}

// The playhead counts the delay as well: at clock time 130 it reads 130 although the animation has
// only just begun. The end follows at 130 + 100 = 230.
TEST_F(EffectTest, StartDelayHoldsTheStartNoticeAndTheStartValue) {
    double value = -1;
    auto a = animate(value, 10, 20, 100);
    a->setStartDelay(130);
    watch(*a, "a");
    a->play();
    clock->advance(120);
    EXPECT_EQ(value, -1);
    EXPECT_TRUE(log.empty());
    clock->advance(10);
    EXPECT_EQ(value, 10);
    EXPECT_EQ(a->playheadTime(), 130);
    clock->advance(200);
    EXPECT_EQ(value, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"a:start@130", "a:end@230"}));
}

TEST_F(EffectTest, SequenceRunsChildrenInTurnWithTheirDelays) {
    double x = 0, y = 0;
    auto seq = std::make_shared<Sequence>();
    seq->setStartDelay(500);
    auto call =
        std::make_shared<CallAction>([&] { log.push_back("action@" + std::to_string(clock->now())); });
    auto gap = std::make_shared<Pause>(50);
    auto moveX = animate(x, 0, 10, 700);
    auto moveY = animate(y, 0, 10, 100);
    moveY->setStartDelay(25);
    for (auto& e : std::vector<std::shared_ptr<Effect>>{call, gap, moveX, moveY})
        seq->addChild(e);
    watch(*seq, "seq");
    watch(*moveX, "x");
    watch(*moveY, "y");
    // The duration adds up the children with their own delays: 0 + 50 + 700 + (25 + 100) = 875.
    // The sequence's own delay of 500 is counted only in the total, 1375.
    EXPECT_EQ(seq->duration(), 875);
    EXPECT_EQ(seq->totalDuration(), 1375);
    seq->play();
    clock->advance(2000);
    // A child's start is logged after its own delay: y's turn comes at 1250, but its notice is
    // sent at 1275. The group's start comes before its first child's action, and its end after its
    // last child's end.
    std::vector<std::string> expected{"seq:start@500", "action@500", "x:start@550", "x:end@1250",
                                      "y:start@1275",  "y:end@1375", "seq:end@1375"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 10);
}

// The longest child is judged by delay plus duration: slow takes 100 + 300 = 400 and so outlasts
// fast at 200. The group's end comes after that child's end at the same time.
TEST_F(EffectTest, ParallelEndsWithItsLongestChildAndOnce) {
    double a = 0, b = 0;
    auto par = std::make_shared<Parallel>();
    auto fast = animate(a, 0, 1, 200);
    auto slow = animate(b, 0, 1, 300);
    slow->setStartDelay(100);
    par->addChild(fast);
    par->addChild(slow);
    watch(*par, "par");
    watch(*fast, "fast");
    watch(*slow, "slow");
    par->play();
    clock->advance(1000);
    std::vector<std::string> expected{"par:start@0",  "fast:start@0", "slow:start@100",
                                      "fast:end@200", "slow:end@400", "par:end@400"};
    EXPECT_EQ(log, expected);
}

TEST_F(EffectTest, StopLeavesValuesAndSendsEndToStartedChildrenOnly) {
    double a = 0, b = 0;
    auto par = std::make_shared<Parallel>();
    auto first = animate(a, 0, 100, 1000);
    auto later = animate(b, 0, 100, 1000);
    // The delay of 600 keeps this child from starting before the stop at 500, so neither a start
    // nor an end may be logged for it.
    later->setStartDelay(600);
    par->addChild(first);
    par->addChild(later);
    watch(*par, "par");
    watch(*first, "first");
    watch(*later, "later");
    par->play();
    clock->advance(500);
    par->stop();
    EXPECT_DOUBLE_EQ(a, 50);
    EXPECT_EQ(b, 0);
    EXPECT_FALSE(par->isPlaying());
    clock->advance(2000);
    EXPECT_DOUBLE_EQ(a, 50); // nothing moves after a stop
    std::vector<std::string> expected{"par:start@0", "first:start@0", "first:end@500", "par:end@500"};
    EXPECT_EQ(log, expected);
    par->stop(); // a second stop is a no-op
    EXPECT_EQ(log.size(), expected.size());
}

// Unlike a delayed child in a stopped group, an effect that was itself played sends its end even
// though its start was never sent. Code waiting for the end is therefore still told.
TEST_F(EffectTest, StopDuringTheStartDelayStillSendsTheEnd) {
    double v = 0;
    auto a = animate(v, 0, 1, 100);
    a->setStartDelay(300);
    watch(*a, "a");
    a->play();
    clock->advance(100);
    a->stop();
    EXPECT_EQ(log, (std::vector<std::string>{"a:end@100"}));
}

// At 100 the first child is a third done and the second has not begun. end() brings both to their
// final values, and the second still sends its start before its end, both stamped with the current
// time because the clock does not move.
TEST_F(EffectTest, EndJumpsToFinalValuesSendingRemainingNoticesInOrder) {
    double x = 0, y = 0;
    auto seq = std::make_shared<Sequence>();
    seq->addChild(animate(x, 0, 5, 300));
    auto second = animate(y, 0, 7, 300);
    seq->addChild(second);
    watch(*seq, "seq");
    watch(*second, "second");
    seq->play();
    clock->advance(100);
    seq->end();
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 7);
    std::vector<std::string> expected{"seq:start@0", "second:start@100", "second:end@100", "seq:end@100"};
    EXPECT_EQ(log, expected);
}

TEST_F(EffectTest, PauseResumeAndSeekMoveThePlayhead) {
    double w = 0;
    auto bar = animate(w, 100, 0, 10000);
    watch(*bar, "bar");
    bar->play();
    clock->advance(2000);
    bar->pause();
    EXPECT_TRUE(bar->isPaused());
    // Time passing during the pause must not reach the playhead. After the seek to 4000, one more
    // second gives 5000, halfway from 100 to 0, hence 50.
    clock->advance(5000);
    EXPECT_EQ(bar->playheadTime(), 2000);
    EXPECT_DOUBLE_EQ(w, 80);
    bar->seek(4000);
    EXPECT_DOUBLE_EQ(w, 60);
    bar->resume();
    clock->advance(1000);
    EXPECT_EQ(bar->playheadTime(), 5000);
    EXPECT_DOUBLE_EQ(w, 50);
    // The end is stamped 8000 because the clock has advanced 2000 + 5000 + 1000, whatever the
    // playhead says.
    bar->seek(100000); // clamped: running, so it ends at once
    EXPECT_EQ(w, 0);
    EXPECT_FALSE(bar->isPlaying());
    EXPECT_EQ(log, (std::vector<std::string>{"bar:start@0", "bar:end@8000"}));
}

// Seeking without play() leaves the effect both playing and paused, so isPlaying() alone does not
// mean that it is moving. At 2500 of 10000 the value is 75, and after resuming for another 2500 it
// is 50.
TEST_F(EffectTest, SeekOnAnIdleEffectHoldsItPausedThere) {
    double w = 0;
    auto bar = animate(w, 100, 0, 10000);
    bar->seek(2500);
    EXPECT_TRUE(bar->isPlaying());
    EXPECT_TRUE(bar->isPaused());
    EXPECT_DOUBLE_EQ(w, 75);
    clock->advance(1000);
    EXPECT_DOUBLE_EQ(w, 75);
    bar->resume();
    clock->advance(2500);
    EXPECT_DOUBLE_EQ(w, 50);
}

TEST_F(EffectTest, PausedAtTheEndFinishesOnlyWhenResumed) {
    double w = 0;
    auto a = animate(w, 0, 1, 100);
    watch(*a, "a");
    a->play();
    a->pause();
    // While paused, reaching the last position writes the final value but does not finish the
    // effect; the end waits for resume().
    a->seek(100);
    EXPECT_EQ(w, 1);
    clock->advance(500);
    EXPECT_TRUE(a->isPlaying());
    a->resume();
    clock->advance(40);
    EXPECT_FALSE(a->isPlaying());
    // rfind with position 0 can match only at the start of the string, so this is a prefix test.
    // The time of the end is deliberately left open.
    EXPECT_EQ(log.back().rfind("a:end@", 0), 0u);
}

TEST_F(EffectTest, SeekingBackInASequenceRunsLaterChildrenAgain) {
    int calls = 0;
    auto seq = std::make_shared<Sequence>();
    seq->addChild(std::make_shared<Pause>(100));
    seq->addChild(std::make_shared<CallAction>([&] { ++calls; }));
    seq->addChild(std::make_shared<Pause>(100));
    seq->play();
    clock->advance(150);
    EXPECT_EQ(calls, 1);
    // The playhead has passed the call at 100. Going back to 50 and advancing 100 crosses that
    // point a second time, so the action has to run again.
    seq->seek(50);
    clock->advance(100);
    EXPECT_EQ(calls, 2);
}

TEST_F(EffectTest, RepeatCountReplaysWithDelaysAndChildrenRunEachTime) {
    int calls = 0;
    auto seq = std::make_shared<Sequence>();
    seq->addChild(std::make_shared<CallAction>([&] { ++calls; }));
    seq->addChild(std::make_shared<Pause>(100));
    seq->setRepeatCount(3);
    seq->setRepeatDelay(50);
    watch(*seq, "seq");
    // Delays lie only between runs: 3 * 100 + 2 * 50 = 400. The log holds one start and one end
    // for the whole set, not a pair for each run.
    EXPECT_EQ(seq->totalDuration(), 400);
    seq->play();
    clock->advance(1000);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"seq:start@0", "seq:end@400"}));
}

TEST_F(EffectTest, EndlessRepeatRunsUntilStopped) {
    int calls = 0;
    auto seq = std::make_shared<Sequence>();
    seq->addChild(std::make_shared<CallAction>([&] { ++calls; }));
    seq->addChild(std::make_shared<Pause>(100));
    // A repeat count of 0 means endless, not no run at all, and the total duration is then the
    // FOREVER marker.
    seq->setRepeatCount(0);
    EXPECT_EQ(seq->totalDuration(), Effect::FOREVER);
    seq->play();
    // Runs begin at 0, 100, and so on up to 1000, which makes 11 calls by 1050.
    clock->advance(1050);
    EXPECT_EQ(calls, 11);
    seq->stop();
    clock->advance(1000);
    EXPECT_EQ(calls, 11);
}

TEST_F(EffectTest, PlayAgainRestartsFromTheBeginning) {
    double v = 0;
    auto a = animate(v, 0, 100, 1000);
    watch(*a, "a");
    a->play();
    clock->advance(600);
    // Playing a running effect starts it over without an end notice for the run cut short, so
    // starts and ends need not pair up. The new run ends at 600 + 1000 = 1600.
    a->play();
    EXPECT_EQ(v, 0);
    clock->advance(500);
    EXPECT_DOUBLE_EQ(v, 50);
    clock->advance(500);
    EXPECT_EQ(log, (std::vector<std::string>{"a:start@0", "a:start@600", "a:end@1600"}));
}

TEST_F(EffectTest, EffectWhoseOwnerDiesStopsWithoutTouchingIt) {
    auto owner = std::make_shared<double>(0);
    // The setter holds only a weak reference; a strong one would keep the owner alive and the
    // effect would never see it go.
    std::weak_ptr<double> weak = owner;
    auto a = std::make_shared<Animate>(
        [weak](double v) {
            auto p = weak.lock();
            ASSERT_TRUE(p); // never called once the owner is gone
            *p = v;
        },
        0, 100);
    a->setOwner(owner);
    a->setDuration(1000);
    watch(*a, "a");
    a->play();
    clock->advance(300);
    owner.reset();
    clock->advance(100);
    EXPECT_FALSE(a->isPlaying());
    // The end is stamped 333 and not 300, when the owner was released, because the loss is noticed
    // on the next tick of the clock.
    EXPECT_EQ(log, (std::vector<std::string>{"a:start@0", "a:end@333"}));
}

TEST_F(EffectTest, ListenersMayRestartOrDropTheEffectInsideItsNotices) {
    double v = 0;
    auto a = animate(v, 0, 1, 100);
    int ends = 0;
    bag += a->addEventListener(EffectEvent::EFFECT_END, [&](Event&) {
        // The counter limits the replay to one; without it every end would start another run. The
        // two runs end at 100 and 200, so at 150 the effect is playing again.
        if (++ends == 1) a->play(); // replay from the end notice
    });
    a->play();
    clock->advance(150);
    EXPECT_TRUE(a->isPlaying());
    clock->advance(100);
    EXPECT_EQ(ends, 2);

    // Dropping the last reference inside a child's end notice leaves nothing running.
    double w = 0;
    auto seq = std::make_shared<Sequence>();
    auto child = animate(w, 0, 1, 100);
    seq->addChild(child);
    seq->addChild(std::make_shared<Pause>(100));
    bag += child->addEventListener(EffectEvent::EFFECT_END, [&](Event&) { seq.reset(); });
    seq->play();
    // Giving up the local reference leaves the child to the sequence, so it can go away together
    // with the group while its own notice is still being delivered.
    child.reset();
    clock->advance(500);
    EXPECT_EQ(seq, nullptr);
}

// Both actions take no time and fall on the same instant, so the stop has to take effect between
// two children of a single step. The group still sends its own end once.
TEST_F(EffectTest, StopFromAChildsNoticeHaltsTheRestOfTheGroup) {
    int calls = 0;
    auto seq = std::make_shared<Sequence>();
    auto first = std::make_shared<CallAction>([&] { ++calls; });
    seq->addChild(first);
    seq->addChild(std::make_shared<CallAction>([&] { ++calls; }));
    bag += first->addEventListener(EffectEvent::EFFECT_END, [&](Event&) { seq->stop(); });
    watch(*seq, "seq");
    seq->play();
    clock->advance(100);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"seq:start@0", "seq:end@0"}));
}

} // namespace

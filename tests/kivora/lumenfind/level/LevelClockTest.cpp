/*
 * Plays levels on a simulated clock and checks what each one-second tick does to the remaining
 * time, the combo, the power-ups and the popups that fall due. The fixture starts a level,
 * advances the clock and records level events, bus events, due popups and combo changes in lists
 * that the tests read and clear. Remaining time is kept in milliseconds and may reach -1000, the
 * value at which a level fails. Several tests place a pause, a failure or a loading step between
 * ticks, because the clock may run only while play goes on.
 */
#include "LevelTestSupport.h"

#include "kivora/lumenfind/constants/LevelConstants.h"
#include "kivora/lumenfind/constants/PowerupInfo.h"

#include <cmath>
#include <functional>

using namespace kivora::lumenfind;

namespace {

class LevelClockTest : public LevelFixture {};

// Zero is not yet a failure. After 240 ticks the time stands at 0, and only the next tick, which
// takes it to -1000, fails the level.
TEST_F(LevelClockTest, FailsAtThe241stTickOfA240SecondLevel) {
    auto level = start(makeRecord(2, LevelConstants::MODE_LETTER));
    ticks(240);
    EXPECT_EQ(level->timeCurrent(), 0);
    EXPECT_EQ(count(levelEvents, LevelEvent::LEVEL_FAILED), 0);
    ticks(1);
    EXPECT_EQ(level->timeCurrent(), -1000);
    EXPECT_EQ(count(levelEvents, LevelEvent::LEVEL_FAILED), 1);
}

TEST_F(LevelClockTest, ATickAfterTheFailureDoesNothing) {
    // Nobody destroys the level on failure here: it still reports once, and offers nothing afterwards.
    powerups->setFreezeAmount(0);
    // With nothing left in stock, a running level would offer power-ups after 20 idle ticks. The
    // 30 ticks below pass that mark, so an empty list shows that the ticks no longer do anything.
    powerups->setInstaHintAmount(0);
    powerups->setObjectLocatorAmount(0);
    auto level = start(makeRecord(2, LevelConstants::MODE_LETTER, 10));
    ticks(11);
    ASSERT_EQ(count(levelEvents, LevelEvent::LEVEL_FAILED), 1);
    // Set after the failure: a level still in play would turn this flag into a hint on its next
    // tick and clear it.
    LMFGlobals::adsVungle = true;
    ticks(30);
    EXPECT_EQ(count(levelEvents, LevelEvent::LEVEL_FAILED), 1);
    EXPECT_EQ(count(levelEvents, LevelEvent::HINT_ENABLED), 0);
    EXPECT_TRUE(due.empty());
    EXPECT_TRUE(LMFGlobals::adsVungle); // left for the next play
    EXPECT_EQ(level->timeCurrent(), -1000);
}

TEST_F(LevelClockTest, FailureHandlerThatDestroysTheLevelEndsTheTick) {
    powerups->setFreezeAmount(0);
    powerups->setInstaHintAmount(0);
    powerups->setObjectLocatorAmount(0);
    // Nineteen seconds make the 20th tick the failing one, the same tick on which the idle offer
    // falls due. Word mode is needed because the too-hard popup appears in no other mode.
    auto record = makeRecord(2, LevelConstants::MODE_WORD, 19);
    // Built step by step instead of through start(), so that the failure listener is in place
    // before the clock runs.
    auto level = std::make_shared<Level>(record);
    context->setUp(level);
    gameData->setCurrentLevelData(record);
    recordDue(*level);
    int failures = 0;
    // Destroys and tears down the level from inside its own tick, so the rest of that tick has to
    // notice that the level is gone. The lambda captures the pointer by reference and so adds no
    // owner.
    auto c = level->addEventListener(LevelEvent::LEVEL_FAILED, [&](platform::Event&) {
        ++failures;
        level->destroy();
        context->tearDown(level);
    });
    scene = std::make_shared<FakeScene>();
    level->initWithScene(scene);
    scene->deliverBackground(1000, 600);
    clock->advance(0);
    // The 20th tick fails the level; the idle offer, the too-hard popup and the video reward would
    // all be due in it, and none may follow the failure.
    ticks(15);
    // Two helps used after tick 15 make the too-hard popup due five ticks later, on tick 20.
    level->playState().recordUse();
    level->playState().recordUse();
    ticks(4);
    // Set after tick 19, so the 20th tick is the first that could claim the reward.
    LMFGlobals::adsVungle = true;
    ticks(21);
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(due.empty());
    EXPECT_TRUE(LMFGlobals::adsVungle);
    EXPECT_FALSE(level->clockRunning());
}

// The last object is found with 0 s left, and the next tick takes the time to -1 s. The level is
// already won at that point, so the running fade must lead to completion and not to failure.
TEST_F(LevelClockTest, ATickWhileTheLastFadeRunsDoesNotFail) {
    auto record = makeRecord(1, LevelConstants::MODE_LETTER, 2);
    auto level = start(record);
    ticks(2);
    ASSERT_EQ(level->checkHit(10, 10), "o0"); // with 0 s left
    ticks(1);                                 // -1 s, the fade still running
    EXPECT_EQ(count(levelEvents, LevelEvent::LEVEL_FAILED), 0);
    // The fade outlasts the one-second tick and ends within these further 200 ms.
    clock->advance(200);
    ASSERT_EQ(count(levelEvents, LevelEvent::LEVEL_COMPLETE), 1);
    EXPECT_EQ(result->starsEarned, 1);
    // With the time at -1 s the bonus is 0, not a negative amount.
    EXPECT_EQ(result->timeBonus, 0);
}

TEST_F(LevelClockTest, PauseStopsTheClockAndLosesThePartSecond) {
    auto level = start(makeRecord(2, LevelConstants::MODE_LETTER));
    // These 700 ms are dropped by the pause. After the resume a full second has to pass: 999 ms
    // change nothing, and one more brings the time to 239000.
    clock->advance(700);
    level->pause();
    EXPECT_TRUE(level->isPaused());
    clock->advance(5000);
    EXPECT_EQ(level->timeCurrent(), 240000);
    level->resume();
    clock->advance(999);
    EXPECT_EQ(level->timeCurrent(), 240000);
    clock->advance(1);
    EXPECT_EQ(level->timeCurrent(), 239000);
    EXPECT_EQ(count(busEvents, LevelEvent::LEVEL_PAUSED), 1);
    EXPECT_EQ(count(busEvents, LevelEvent::LEVEL_RESUMED), 1);
}

TEST_F(LevelClockTest, IntroPagesHoldTheClockAndAnEarlyResumeStartsItOnce) {
    auto record =
        makeRecord(1, LevelConstants::MODE_LETTER, 240, 1, std::vector<std::string>{"Once upon a time"});
    auto level = start(record);
    // A level with intro pages is active as soon as it has loaded but begins paused, so its time
    // stays full until it is resumed.
    EXPECT_TRUE(level->active());
    EXPECT_TRUE(level->isPaused());
    ticks(3);
    EXPECT_EQ(level->timeCurrent(), 240000);

    // An intro closed before the background arrived: the clock starts at resume and only once.
    auto early = std::make_shared<Level>(makeRecord(1, LevelConstants::MODE_LETTER));
    context->setUp(early);
    auto area = std::make_shared<FakeScene>();
    early->initWithScene(area);
    // The resume starts the second at once: 500 ms before the background arrives and 500 ms after
    // it make the first tick.
    early->resume();
    clock->advance(500);
    area->deliverBackground(1000, 600);
    clock->advance(500);
    EXPECT_EQ(early->timeCurrent(), 239000);
    // Had the background's arrival started the clock a second time, more than one second would be
    // gone here.
    clock->advance(1000);
    EXPECT_EQ(early->timeCurrent(), 238000);
}

TEST_F(LevelClockTest, ComboMultiplierAndItsWindow) {
    auto record = makeRecord(5, LevelConstants::MODE_LETTER);
    auto level = start(record);
    comboChanges.clear();
    std::vector<int> scores;
    // A find scores 100 times the current multiplier and then raises it by one, so three finds
    // give 100, 200 and 300 and leave it at 4. The two ticks in between stay well inside the combo
    // window.
    for (int i = 0; i < 3; ++i) {
        ticks(2);
        int before = level->score();
        level->checkHit(100.0 * i + 10, 10);
        scores.push_back(level->score() - before);
    }
    EXPECT_EQ(scores, (std::vector<int>{100, 200, 300}));
    EXPECT_EQ(level->comboMultiplier(), 4);
    EXPECT_EQ(comboChanges, (std::vector<int>{1, 1, 1}));
    // The window lasts ten ticks after the last find. Nine keep the multiplier at 4, and the tenth
    // drops it to 1, reported as a change of -3.
    ticks(9);
    EXPECT_EQ(level->comboMultiplier(), 4);
    ticks(1);
    EXPECT_EQ(level->comboMultiplier(), 1);
    EXPECT_EQ(comboChanges.back(), -3);
    // The window stands still while paused.
    level->checkHit(310, 10);
    level->pause();
    clock->advance(20000);
    level->resume();
    ticks(9);
    EXPECT_EQ(level->comboMultiplier(), 2);
}

TEST_F(LevelClockTest, ComboSetterTable) {
    auto level = start(makeRecord(1, LevelConstants::MODE_LETTER));
    const struct {
        // The stored value is held between 1 and 12. Below 12 the reported change is the stored
        // value minus the old one, so 5 to 0 stores 1 and reports -4. A target of 12 or more
        // reports 1 whatever the start, even for 3 to 12 or 12 to 12.
        int from, to, stored, change;
    } cases[] = {
        {1, 2, 2, 1},    {2, 7, 7, 5},  {11, 12, 12, 1}, {3, 12, 12, 1},  {12, 13, 12, 1},
        {12, 12, 12, 1}, {5, 0, 1, -4}, {4, 4, 4, 0},    {12, 0, 1, -11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        level->setComboMultiplier(c.from);
        comboChanges.clear();
        // Uses up part of the window, so that 10000 afterwards proves that setting the multiplier
        // restarts it, even when the value stays the same.
        ticks(3);
        level->setComboMultiplier(c.to);
        EXPECT_EQ(level->comboMultiplier(), c.stored);
        EXPECT_EQ(comboChanges, std::vector<int>{c.change});
        EXPECT_EQ(level->comboTime(), 10000);
    }
}

TEST_F(LevelClockTest, FindAtTwelveAndFreeHintAtTwelve) {
    auto record = makeRecord(3, LevelConstants::MODE_LETTER);
    auto level = start(record);
    level->setComboMultiplier(12);
    comboChanges.clear();
    EXPECT_EQ(level->checkHit(10, 10), "o0");
    // The find scores 100 times 12. The multiplier cannot rise further, but the find and the hint
    // after it each still report a change of 1.
    EXPECT_EQ(level->score(), 1200);
    level->showHint();
    EXPECT_EQ(comboChanges, (std::vector<int>{1, 1}));
    EXPECT_EQ(level->comboMultiplier(), 12);
}

TEST_F(LevelClockTest, FreezeHoldsTenTicksAndRestarts) {
    auto level = start(makeRecord(1, LevelConstants::MODE_LETTER, 60));
    ticks(10);
    ASSERT_EQ(level->timeCurrent(), 50000);
    level->usePowerUp(PowerupInfo::FREEZE_TIME);
    ticks(9);
    EXPECT_EQ(level->timeCurrent(), 50000);
    EXPECT_EQ(count(busEvents, LevelEvent::POWER_FREEZE_END), 0);
    // A second use during the freeze begins a new ten ticks instead of adding to the old ones.
    // Without the restart the freeze would end on the very next tick.
    level->usePowerUp(PowerupInfo::FREEZE_TIME); // starts over
    ticks(9);
    EXPECT_EQ(level->timeCurrent(), 50000);
    ticks(1);
    EXPECT_EQ(count(busEvents, LevelEvent::POWER_FREEZE_END), 1);
    EXPECT_TRUE(level->activePowerups().empty());
    // The tick that ends the freeze takes no time off; the one after it is the first to count
    // again.
    EXPECT_EQ(level->timeCurrent(), 50000);
    ticks(1);
    EXPECT_EQ(level->timeCurrent(), 49000);
    // The restart reports another beginning but no end, so there are two beginnings and one end.
    EXPECT_EQ(count(busEvents, LevelEvent::POWER_FREEZE_BEGIN), 2);
}

TEST_F(LevelClockTest, IdlePowerupOffer) {
    const struct {
        const char* name;
        int freeze, hint, locator;
        bool opens;
    } cases[] = {
        {"all used up", 0, 0, 0, true},
        {"a freeze left", 1, 0, 0, false},
        {"a locator left", 0, 0, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The list belongs to the fixture and spans all cases, so each one starts by emptying it.
        due.clear();
        powerups->setFreezeAmount(c.freeze);
        powerups->setInstaHintAmount(c.hint);
        powerups->setObjectLocatorAmount(c.locator);
        LMFGlobals::clickedPowerupId = "freeze_time";
        auto level = start(makeRecord(3, LevelConstants::MODE_LETTER));
        ticks(5);
        // Five idle ticks have passed. Without the restart the offer would come 15 ticks after
        // this find instead of 20.
        level->checkHit(10, 10); // a find restarts the count
        ticks(19);
        EXPECT_TRUE(due.empty());
        ticks(1);
        // The idle count goes back to 0 at 20 ticks whether or not an offer is made. It can
        // therefore fall due again, and 20 more idle ticks bring a second offer.
        EXPECT_EQ(level->popTimer(), 0);
        EXPECT_EQ(due, c.opens ? std::vector<std::string>{LevelEvent::POWERUP_OFFER_DUE}
                               : std::vector<std::string>{});
        // Only a real offer clears the chosen power-up id; otherwise it keeps its value.
        EXPECT_EQ(LMFGlobals::clickedPowerupId, c.opens ? "" : "freeze_time");
        ticks(20);
        EXPECT_EQ(due.size(), c.opens ? 2u : 0u);
        // Ends this level before the next case starts its own on the same clock.
        level->destroy();
    }
}

TEST_F(LevelClockTest, TooHardPopupOnlyInWordModeAndOnce) {
    for (int mode : {LevelConstants::MODE_IMAGE, LevelConstants::MODE_WORD, LevelConstants::MODE_LETTER}) {
        SCOPED_TRACE(mode);
        due.clear();
        auto level = start(makeRecord(8, mode));
        ticks(3);
        level->playState().recordUse(); // the first and the second help of the play
        level->playState().recordUse();
        // Four ticks after the second help nothing is due yet; the fifth brings the popup, and
        // only in word mode.
        ticks(4);
        EXPECT_TRUE(due.empty());
        ticks(1);
        if (mode == LevelConstants::MODE_WORD) {
            EXPECT_EQ(due, std::vector<std::string>{LevelEvent::TOO_HARD_DUE});
            // The global count stands at 3 although only two helps were recorded. The 20 ticks
            // that follow bring no second popup.
            EXPECT_EQ(LMFGlobals::used_power_ups, 3);
        } else {
            EXPECT_TRUE(due.empty());
        }
        ticks(20);
        EXPECT_EQ(due.size(), mode == LevelConstants::MODE_WORD ? 1u : 0u);
        level->destroy();
    }
}

TEST_F(LevelClockTest, VideoRewardBecomesAReadyHint) {
    auto level = start(makeRecord(1, LevelConstants::MODE_LETTER));
    LMFGlobals::adsVungle = true;
    // One tick is enough to turn the flag into a hint and clear it, so a single reward gives a
    // single hint.
    ticks(1);
    EXPECT_EQ(count(levelEvents, LevelEvent::HINT_ENABLED), 1);
    EXPECT_FALSE(LMFGlobals::adsVungle);
    level->destroy();
    LMFGlobals::adsVungle = true;
    ticks(3);
    EXPECT_TRUE(LMFGlobals::adsVungle); // a dead level leaves it for the next play
}

// Moments at which the clock must stand still, each set up in the order the play screen uses.
TEST_F(LevelClockTest, ClockStandsStillWhereNoPlayGoesOn) {
    struct Case {
        const char* name;
        // Brings a level into its state and returns it. The lambdas capture the fixture because
        // they use its context, scene and helpers.
        std::function<std::shared_ptr<Level>()> setUp;
    };
    const Case cases[] = {
        {"pausedDuringTheLoad",
         [this] {
             auto record = makeRecord(1, LevelConstants::MODE_IMAGE);
             auto level = std::make_shared<Level>(record);
             context->setUp(level);
             scene = std::make_shared<FakeScene>();
             level->initWithScene(scene);
             level->pause(); // the pause button during the load
             scene->deliverBackground(1000, 600);
             // The background and the object both finish loading after the pause, and neither may
             // set the clock going.
             fake(record, 0)->sendReady();
             return level;
         }},
        {"completedThenResumed",
         [this] {
             auto level = start(makeRecord(1, LevelConstants::MODE_LETTER));
             level->complete();
             level->resume(); // the pause screen's resume after the last find
             return level;
         }},
        {"backgroundThatNeverLoads",
         [this] {
             auto level = std::make_shared<Level>(makeRecord(1, LevelConstants::MODE_IMAGE));
             context->setUp(level);
             scene = std::make_shared<FakeScene>();
             level->initWithScene(scene);
             scene->failBackground();
             // A resume normally starts the clock; here it must not, because the background has
             // failed.
             level->resume();
             return level;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto level = c.setUp();
        // Each case is compared with its own time after set-up, so the check does not depend on
        // how the level got there.
        const int before = level->timeCurrent();
        ticks(5);
        EXPECT_EQ(level->timeCurrent(), before);
        EXPECT_FALSE(level->clockRunning());
        level->destroy();
    }
}

// Two failure reports from the scene must give one LEVEL_FAILED and no LEVEL_READY. The 300 ticks
// run past the 240-second limit, so a clock that had started would add a second failure.
TEST_F(LevelClockTest, BackgroundThatCannotLoadEndsThePlayAsFailedOnce) {
    auto record = makeRecord(2, LevelConstants::MODE_WORD);
    auto level = std::make_shared<Level>(record);
    context->setUp(level);
    std::vector<std::string> seen;
    auto c = level->addEventListener(LevelEvent::LEVEL_FAILED,
                                     [&](platform::Event& e) { seen.push_back(e.type()); });
    auto r = level->addEventListener(LevelEvent::LEVEL_READY,
                                     [&](platform::Event& e) { seen.push_back(e.type()); });
    scene = std::make_shared<FakeScene>();
    level->initWithScene(scene);
    scene->failBackground();
    scene->failBackground();
    ticks(300);
    EXPECT_EQ(seen, std::vector<std::string>{LevelEvent::LEVEL_FAILED});
    EXPECT_FALSE(level->active());
}

} // namespace

/*
 * Checks the two boxes of the game panel: the countdown with its low-time alert, and the score
 * with its combo bar. The timer tests either pass times straight to formatTime or let a level's
 * clock tick. The score tests send combo and pause events over the context's bus and advance a
 * fake clock, then compare the bar's width with the share of the combo window that is left. A
 * level has to be started before a box that follows it is shown.
 */
#include "PanelFixture.h"

#include "kivora/lumenfind/components/LMFLabel.h"
#include "kivora/lumenfind/components/gameView/ScoreBox.h"
#include "kivora/lumenfind/components/gameView/TimerBox.h"
#include "kivora/lumenfind/constants/PowerupInfo.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "platform/display/Bitmap.h"
#include "platform/effects/Animate.h"

#include <cmath>

namespace panels {
namespace {

// Part seconds are dropped, so 60500 reads 1:00, and a negative time reads as zero.
TEST(TimerBoxText, FormatsMinutesAndSecondsAndDigits) {
    struct Case {
        int t;
        const char* text;
        const char* digits; // minutes tens, units, seconds tens, units
    };
    for (const Case& c :
         {Case{240000, "4:00", "0400"}, Case{119000, "1:59", "0159"}, Case{9000, "0:09", "0009"},
          Case{0, "0:00", "0000"}, Case{-1000, "0:00", "0000"}, Case{-61000, "0:00", "0000"},
          Case{600000, "0:00", "0000"}, Case{659000, "0:59", "0059"}, Case{60500, "1:00", "0100"}}) {
        SCOPED_TRACE(c.t);
        // A new box for each row, because formatTime can also switch on the alert, and that would
        // stay on for the rows after it.
        lf::TimerBox box;
        EXPECT_EQ(box.formatTime(c.t), c.text);
        const std::string digits = lf::TimerBox::getMinutesLeft(c.t) + lf::TimerBox::getMinutesRight(c.t) +
                                   lf::TimerBox::getSecondsLeft(c.t) + lf::TimerBox::getSecondsRight(c.t);
        EXPECT_EQ(digits, c.digits);
    }
}

class TimerBoxTest : public PanelFixture {
protected:
    std::shared_ptr<lf::TimerBox> box;
    // Keeps only the timer's own sound id, so other sounds collected by the fixture do not disturb
    // the comparison.
    std::vector<std::string> tickSounds() const {
        std::vector<std::string> out;
        for (const auto& s : sounds)
            if (s.id == "fx.timer_bar") out.push_back(s.sound);
        return out;
    }
    // The box on the bus, without a level to follow.
    void showBox() {
        // Replaces the box on each call, so a run begins with the alert off.
        box = std::make_shared<lf::TimerBox>();
        stage->addChild(box);
    }
};

// The limit is strict: 20000 is quiet, 19000 is not. Odd seconds sound "tok" and even ones "tik",
// so 19 gives "tok" and 18 gives "tik". A time of 0 does not start the alert, but it does tick
// once the alert is on.
TEST_F(TimerBoxTest, AlertStartsBelowTwentySecondsAndTicksByEvenAndOddSeconds) {
    struct Step {
        int t;
        bool alert;
        // All ticks since the start of the run, not just those of this step.
        std::vector<std::string> ticks;
    };
    const std::vector<std::vector<Step>> runs{
        {{20000, false, {}}, {19000, true, {"tok"}}, {18000, true, {"tok", "tik"}}},
        {{25000, false, {}}, {15000, true, {"tok"}}, {14000, true, {"tok", "tik"}}},
        {{0, false, {}},
         {19000, true, {"tok"}},
         {0, true, {"tok", "tik"}},
         {-1000, true, {"tok", "tik", "tok"}}},
        // Once on, the alert stays on even when the clock goes higher again.
        {{5000, true, {"tok"}}, {30000, true, {"tok", "tik"}}},
    };
    for (std::size_t r = 0; r < runs.size(); ++r) {
        SCOPED_TRACE(r);
        sounds.clear();
        showBox();
        for (const Step& step : runs[r]) {
            box->formatTime(step.t);
            EXPECT_EQ(box->alertNeeded(), step.alert) << step.t;
            EXPECT_EQ(box->fontDataName(), step.alert ? "numbers_red" : "letters_blue_large");
            EXPECT_EQ(tickSounds(), step.ticks) << step.t;
        }
        stage->removeChild(box);
    }
}

TEST_F(TimerBoxTest, FollowsTheLevelClockWithoutTicksDuringAFreeze) {
    // The level lasts 21 seconds, so two ticks bring it to 19, just inside the alert.
    auto level = start(makeRecord(8, 0, 21));
    showBox();
    EXPECT_EQ(box->digits()[4]->text(), "1");
    ticks(2);
    EXPECT_TRUE(box->alertNeeded());
    EXPECT_EQ(tickSounds(), (std::vector<std::string>{"tok"}));
    EXPECT_EQ(box->digits()[3]->text(), "1");
    EXPECT_EQ(box->digits()[4]->text(), "9");
    level->usePowerUp(lf::PowerupInfo::FREEZE_TIME);
    ticks(10);
    // Still the single tick from before: ten seconds of freeze add none.
    EXPECT_EQ(tickSounds().size(), 1u);
    ticks(2);
    // By now the freeze is over. Asking only for more than one leaves open on which of the two
    // ticks the sound returned.
    EXPECT_GT(tickSounds().size(), 1u);
}

TEST(ScoreBoxText, MultiplierReadsWithAnXBelowTen) {
    // Each row comes to two characters: the x gives way once the number itself needs both.
    for (auto [n, text] :
         std::vector<std::pair<int, std::string>>{{1, "1x"}, {9, "9x"}, {10, "10"}, {12, "12"}})
        EXPECT_EQ(lf::ScoreBox::getMultiplier(n), text);
}

class ScoreBoxTest : public PanelFixture {
protected:
    std::shared_ptr<lf::ScoreBox> box;
    // Keeps an existing box, unlike the timer's helper, so a test can take the box off the stage
    // and put the same one back. Call box.reset() first to get a new one.
    void showBox() {
        if (!box) box = std::make_shared<lf::ScoreBox>();
        stage->addChild(box);
    }
    // Announces a combo change directly on the bus, without a find in the level.
    void combo(int change = 1) {
        lf::LevelEvent e(lf::LevelEvent::COMBO_START, lf::ComboChange{change});
        context->bus()->dispatchEvent(e);
    }
    void levelPaused(bool paused) {
        lf::LevelEvent e(paused ? lf::LevelEvent::LEVEL_PAUSED : lf::LevelEvent::LEVEL_RESUMED);
        context->bus()->dispatchEvent(e);
    }
    // The full bar of the theme being built.
    const float FULL = lf::SkinAssets::currentSkin() == lf::SkinAssets::SKIN_STEAMPUNK
                           ? lf::ScoreBox::STEAMPUNK_WIDTH
                           : lf::ScoreBox::BLUE_WIDTH;
};

TEST_F(ScoreBoxTest, StartRunsTheBarDownOverTheComboWindow) {
    auto level = start(makeRecord(8));
    showBox();
    EXPECT_FLOAT_EQ(box->comboWidth(), FULL);
    combo(0);
    clock->advance(5000);
    EXPECT_FLOAT_EQ(box->comboWidth(), FULL); // idle: no change, no start
    combo(1);
    // The window is 10000 ms long, so after 2500 ms three quarters of the bar remain.
    clock->advance(2500);
    EXPECT_NEAR(box->comboWidth(), FULL * 0.75f, 1.f);
    // 2500 + 8000 passes the 10000 ms window, and the width stops at 0.
    clock->advance(8000);
    EXPECT_FLOAT_EQ(box->comboWidth(), 0);
    // A bar that ran out stays empty through pauses and resumes.
    levelPaused(true);
    levelPaused(false);
    clock->advance(1000);
    EXPECT_FLOAT_EQ(box->comboWidth(), 0);
}

TEST_F(ScoreBoxTest, AFindDuringAFreezeHoldsTheFullBarUntilTheFreezeEnds) {
    auto level = start(makeRecord(8));
    showBox();
    level->usePowerUp(lf::PowerupInfo::FREEZE_TIME);
    // The box must be paused before the find arrives, because this test is about a combo that
    // starts while the bar is held.
    box->pause();
    combo(1);
    clock->advance(3000);
    EXPECT_FLOAT_EQ(box->comboWidth(), FULL);
    clock->advance(8000); // the freeze has ended by now
    box->resume();
    clock->advance(5000);
    // Half is left 5000 ms after resume(), so the window is counted from there and not from the
    // find 11 seconds before.
    EXPECT_NEAR(box->comboWidth(), FULL / 2, 1.f);
}

TEST_F(ScoreBoxTest, TheBarContinuesAfterThePauseScreenFromWhereItStopped) {
    auto level = start(makeRecord(8));
    showBox();
    combo(1);
    clock->advance(4000);
    levelPaused(true);
    stage->removeChild(box);
    // Three times the whole window, so a bar that kept running off the stage would come back
    // empty.
    clock->advance(30000);
    showBox();
    // 4000 of 10000 ms were used before the pause. The box is back on the stage but still paused,
    // so the bar waits at 0.6.
    EXPECT_NEAR(box->comboWidth(), FULL * 0.6f, 1.f);
    levelPaused(false);
    clock->advance(3000);
    // The 3000 ms after the resume are taken from the remaining 6000, which leaves 3000 of 10000.
    EXPECT_NEAR(box->comboWidth(), FULL * 0.3f, 1.f);
}

TEST_F(ScoreBoxTest, ANewPlaysBarStaysIdleUntilItsFirstFind) {
    auto level = start(makeRecord(8));
    showBox();
    combo(1);
    clock->advance(4000);
    // The play ends while the bar runs; its screen goes after the level.
    level->destroy();
    stage->removeChild(box);
    // Makes showBox() build a new box for the next play, which must not pick up the running combo
    // of the last one.
    box.reset();
    auto next = start(makeRecord(8, 0, 240, 2));
    showBox();
    clock->advance(3000);
    EXPECT_FLOAT_EQ(box->comboWidth(), FULL);
    // The full width alone could also be a bar that had just started, so the animation itself is
    // checked too.
    EXPECT_FALSE(box->comboAnimation()->isPlaying());
}

TEST_F(ScoreBoxTest, LabelsFollowTheLevelsScoreAndMultiplier) {
    auto level = start(makeRecord(8));
    showBox();
    level->setScore(120);
    level->setComboMultiplier(10);
    // Read without a turn, so both labels have to follow the level's changes at once.
    EXPECT_EQ(box->scoreLabel()->text(), "120");
    EXPECT_EQ(box->multiplierLabel()->text(), "10");
}

} // namespace
} // namespace panels

/*
 * Shows the level complete screen on a stage with a hand-driven clock, then checks its pictures,
 * labels, logged sounds and the events its buttons send. A typical test builds a ScoreRecord with
 * result(), passes it to complete(), moves time on with turn(), and reads the view or the recorded
 * log, views and actions. useTheme() has to run before complete(), because the bundles it writes
 * must be loaded when the screen is built. Tests that loop over cases swap in PauseView at the end
 * of a pass, so the next pass gets a new screen.
 */
#include "ResultsFixture.h"

#include "kivora/lumenfind/components/LMFLabel.h"
#include "kivora/lumenfind/components/LevelCompleteScoreDisplayer.h"
#include "kivora/lumenfind/components/LevelCompleteStarsDisplayer.h"
#include "kivora/lumenfind/popups/RatePopup.h"
#include "kivora/lumenfind/views/LevelCompleteView.h"
#include "kivora/mobile/components/spriteSheet/AnimatedSpriteSheet.h"
#include "platform/display/Bitmap.h"
#include "platform/files/Files.h"
#include "platform/ui/Group.h"
#include "support/FakeScaler.h"
#include "support/TempDir.h"

#include <fstream>

using namespace kivora::lumenfind;
using namespace kivora::lumenfind::test;

namespace {

class LevelCompleteViewTest : public ResultsFixture {
public:
    // The assets directory and the bundles are process-wide, so a theme set by one test would
    // reach the next. They are reset while the temporary folder still exists, since that member is
    // destroyed only after TearDown.
    void TearDown() override {
        platform::Files::setAssetsDir({});
        platform::ResourceBundles::reload();
        ResultsFixture::TearDown();
    }
    // The record the level hands over; the level has raised the best score to it already.
    std::shared_ptr<LevelCompleteView> complete(int id, int mode, ScoreRecord record, int scoreHighest = -1) {
        played(id, mode);
        // A negative scoreHighest stands for the record's own score, which makes the result a new
        // best. Passing 1200 with a score of 900 leaves an older best standing.
        levelAt(id, mode)->setScoreHighest(scoreHighest < 0 ? record.score : scoreHighest);
        ViewData data;
        data.scoreRecord = record;
        auto view = show<LevelCompleteView>("LevelCompleteView", data);
        return view;
    }
    void useTheme(const std::string& theme) {
        std::filesystem::create_directories(assets / "bundles");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the reload below. Opening it also truncates, and the copy overwrites, so a test may call
        // this twice with different themes.
        std::ofstream(assets / "bundles" / "assets.json") << "{\"skin\": \"" + theme + "\"}";
        // The game's sounds are the ones its sounds bundle names.
        std::filesystem::copy_file(std::filesystem::path(LUMENFIND_SOURCE_DIR) / "assets/bundles/sounds.json",
                                   assets / "bundles" / "sounds.json",
                                   std::filesystem::copy_options::overwrite_existing);
        platform::Files::setAssetsDir(assets.path());
        platform::ResourceBundles::reload();
    }
    // Gives the position of the first matching log entry, or -1 when there is none. A bare
    // less-than check would accept -1 on its left side, so callers must first check that the entry
    // exists.
    int indexOf(const std::string& entry) const {
        auto it = std::find(log.begin(), log.end(), entry);
        return it == log.end() ? -1 : int(it - log.begin());
    }
    void next(LevelCompleteView& view) { tapButton(view, "next_button"); }

    platform::test::TempDir assets;
    // The score is set apart from the bonuses: 300 + 250 is 550, not 900, so a screen that added
    // them up itself would show the wrong total. Only exactly three stars bring a powerup name.
    static ScoreRecord result(int stars, int score = 900) {
        ScoreRecord r;
        r.levelBonus = 300;
        r.timeBonus = 250;
        r.score = score;
        r.starsEarned = stars;
        if (stars == 3) r.randomPowerupName = "Freeze Powerup!";
        return r;
    }
};

TEST_F(LevelCompleteViewTest, TheResultPictureFollowsTheStarsAndThreeStarsShowThePowerup) {
    const struct {
        int stars;
        const char* picture;
    } cases[] = {{1, "VERY_SMART"},
                 {2, "TRULY_BRAINY"},
                 {3, "WOW_GENIUS"},
                 // A record out of range still picks one of the three pictures.
                 {0, "VERY_SMART"},
                 {-4, "VERY_SMART"},
                 {7, "WOW_GENIUS"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stars);
        auto view = complete(2, LevelConstants::MODE_IMAGE, result(c.stars));
        ASSERT_TRUE(view);
        EXPECT_EQ(view->resultSource().key(), c.picture);
        EXPECT_EQ(view->resultImage()->source().empty(), false);
        // The seven-star row picks the three-star picture but expects no powerup, because result()
        // leaves the name empty for anything but three.
        EXPECT_EQ(view->powerupEarned(), c.stars == 3 ? "Freeze Powerup!" : "");
        EXPECT_EQ(view->earnedPowerupGroup()->visible(), c.stars == 3);
        // Takes the finished screen away so that the next row's complete() builds its view from
        // that row's record.
        navigator->popView();
        navigator->replaceView("PauseView");
        navigator->applyPendingNow();
        turn();
    }
}

TEST_F(LevelCompleteViewTest, BlueActivationSoundsInOrderAndCountsTheScoreUp) {
    useTheme("blue");
    auto view = complete(2, LevelConstants::MODE_WORD, result(2));
    ASSERT_TRUE(view);
    // The positions are read straight after the screen is shown, with no further turn, so these
    // sounds must belong to the activation itself.
    const int stop = indexOf("sound.stop:narration.game_narration");
    const int theme = indexOf("sound.unpause:fx.theme");
    const int victory = indexOf("sound.play:fx.level_complete_victory:victory");
    const int whoosh = indexOf("sound.play:fx.level_complete_disp_snd:whoosh");
    const int tick = indexOf("sound.play:fx.level_complete_tick:scoretick");
    // This one presence check covers the whole chain. If a later sound were missing, its -1 would
    // not be greater than the position before it and the comparison would fail. Tick and whoosh
    // must both follow victory, but their order between themselves is left open.
    ASSERT_GE(stop, 0);
    EXPECT_LT(stop, theme);
    EXPECT_LT(theme, victory);
    EXPECT_LT(victory, tick);
    EXPECT_LT(victory, whoosh);
    // The button effect belongs to the end of the count, so it must be absent here and present
    // once after the long wait below.
    EXPECT_EQ(count("sound.play:fx.level_complete_btn_snd:button_effect2"), 0);

    const auto& panel = view->scoreDisplayer();
    EXPECT_EQ(panel->scoreLabel()->text(), "0");
    // Half the counting time must show a number strictly between 0 and 900. The exact value is not
    // fixed, so the pace of the count may change without breaking the test.
    turn(LevelCompleteScoreDisplayer::COUNT_MS / 2);
    const int halfway = std::stoi(panel->scoreLabel()->text());
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 900);
    // Ten turns of 500 ms give 5000 ms, enough for the count and the effects after it to finish.
    for (int i = 0; i < 10; ++i)
        turn(500);
    EXPECT_EQ(panel->levelBonusLabel()->text(), "300");
    EXPECT_EQ(panel->timeBonusLabel()->text(), "250");
    EXPECT_EQ(panel->scoreLabel()->text(), "900");
    EXPECT_EQ(count("sound.play:fx.level_complete_btn_snd:button_effect2"), 1);
    // The tick is started once for the whole count, not once per number shown.
    EXPECT_EQ(count("sound.play:fx.level_complete_tick:scoretick"), 1);
}

TEST_F(LevelCompleteViewTest, StarBurstsAndTheHighScoreMarkComeWhenTheStarsPanelSequenceEnds) {
    useTheme("blue");
    // The record scores 900 in both rows. A stored best of 900 equals it and counts as a high
    // score; 1200 is above it, so the mark stays hidden.
    const struct {
        int previousBest;
        bool highScore;
    } cases[] = {{900, true}, {1200, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.previousBest);
        auto view = complete(2, LevelConstants::MODE_IMAGE, result(2, 900), c.previousBest);
        ASSERT_TRUE(view);
        // Nothing has burst and no mark shows before time moves, which proves that both wait for
        // the panel's sequence.
        EXPECT_TRUE(view->levelStarsDisplayer()->animationsToDispose().empty());
        EXPECT_FALSE(view->highScoreImage()->visible());
        for (int i = 0; i < 10; ++i)
            turn(500);
        const auto& bursts = view->levelStarsDisplayer()->animationsToDispose();
        // Two stars mean two bursts. The size is asserted, not just expected, because the loop
        // below indexes the list.
        ASSERT_EQ(bursts.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            auto slot = view->levelStarsDisplayer()->getChildByName("star_" + std::to_string(i));
            // Burst 0 hangs in star_0 and burst 1 in star_1, so the 46 and 17 below are offsets
            // within the slot, not stage coordinates.
            EXPECT_EQ(bursts[std::size_t(i)]->parent(), slot);
            EXPECT_FLOAT_EQ(bursts[std::size_t(i)]->x(), 46);
            EXPECT_FLOAT_EQ(bursts[std::size_t(i)]->y(), 17);
        }
        EXPECT_EQ(view->highScoreImage()->visible(), c.highScore);
        // Leaving the stage detaches every burst.
        auto held = bursts;
        // bursts is a reference into the displayer, which may change when the screen goes. The
        // copy in held keeps the objects alive so their parents can still be read.
        navigator->replaceView("PauseView");
        navigator->applyPendingNow();
        turn();
        for (const auto& b : held)
            EXPECT_FALSE(b->parent());
    }
}

TEST_F(LevelCompleteViewTest, LetterModeLeavesNarrationAndThemeAlone) {
    complete(2, LevelConstants::MODE_LETTER, result(1));
    EXPECT_EQ(count("sound.stop:narration.game_narration"), 0);
    EXPECT_EQ(count("sound.unpause:fx.theme"), 0);
    // The victory sound shows that the activation did run, so the two zero counts above mean
    // something.
    EXPECT_EQ(count("sound.play:fx.level_complete_victory:victory"), 1);
}

TEST_F(LevelCompleteViewTest, SteampunkShowsTheNumbersAtOnceWithoutCounting) {
    useTheme("steampunk");
    auto view = complete(2, LevelConstants::MODE_IMAGE, result(3, 900));
    ASSERT_TRUE(view);
    // These fields are read with no turn after complete(), so the final numbers, all three bursts
    // and the high score mark must be there at once.
    EXPECT_EQ(view->stLevelBonusField()->text(), "300");
    EXPECT_EQ(view->stTimeBonusField()->text(), "250");
    EXPECT_EQ(view->stScoreField()->text(), "900");
    EXPECT_EQ(view->levelStarsDisplayer()->animationsToDispose().size(), 3u);
    EXPECT_TRUE(view->highScoreImage()->visible());
    EXPECT_TRUE(view->earnedPowerupGroup()->visible());
    EXPECT_EQ(view->powerupLabel()->fontSize(), 52);
    // Having no parent means the counting panel is not on the display at all in this theme.
    EXPECT_FALSE(view->scoreDisplayer()->parent());
    // Waits as long as the blue test does, so a count that merely started late would still be
    // caught by the zero counts below.
    for (int i = 0; i < 10; ++i)
        turn(500);
    EXPECT_EQ(count("sound.play:fx.level_complete_tick:scoretick"), 0);
    EXPECT_EQ(count("sound.play:fx.level_complete_disp_snd:whoosh"), 0);
}

TEST_F(LevelCompleteViewTest, SteampunkDrawsEveryCaptionLabelLargeAndPlain) {
    // With a scaler every label binds the theme's text filters when the screen is injected.
    context->registerInstance<IScaler>(std::make_shared<FakeScaler>());
    const struct {
        const char* theme;
        int fontSize;
        bool plain;
    } cases[] = {{"blue", LMFLabel::DEFAULT_FONT_SIZE, false}, {"steampunk", 52, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.theme);
        useTheme(c.theme);
        auto view = complete(2, LevelConstants::MODE_IMAGE, result(3));
        ASSERT_TRUE(view);
        for (const auto& label : view->captionLabels()) {
            SCOPED_TRACE(label->text());
            EXPECT_EQ(label->fontSize(), c.fontSize);
            // Blue labels must carry filters and steampunk labels must carry none.
            EXPECT_EQ(label->filters().empty(), c.plain);
        }
        navigator->replaceView("PauseView");
        navigator->applyPendingNow();
        turn();
    }
}

TEST_F(LevelCompleteViewTest, EveryButtonPressPlaysTheLevelCompleteClick) {
    auto view = complete(2, LevelConstants::MODE_IMAGE, result(1));
    for (const char* button : {"next_button", "replay_button", "levels_button", "extra_button"}) {
        SCOPED_TRACE(button);
        // Clearing before each press limits the comparison to that press. Comparing the whole log
        // also rejects any extra sound.
        log.clear();
        press(*view, button);
        EXPECT_EQ(log, std::vector<std::string>{"sound.play:fx.level_complete_click:click"});
    }
}

TEST_F(LevelCompleteViewTest, AfterLevelFiveNextOpensTheRatePopupOnceThenGoesThroughTheGate) {
    auto view = complete(5, LevelConstants::MODE_WORD, result(1));
    next(*view);
    turn();
    // The rate popup comes ahead of the rating prompt: the first press opens it, asks nothing and
    // sends no view.
    EXPECT_EQ(openPopups<RatePopup>().size(), 1u);
    EXPECT_TRUE(views.empty());
    EXPECT_EQ(rateApp->asked, 0);
    // The controller's own prompt is due on the second press: still nothing is sent.
    rateApp->due = true;
    next(*view);
    EXPECT_EQ(rateApp->asked, 1);
    EXPECT_TRUE(views.empty());
    rateApp->due = false;
    // With the prompt no longer due, this press asks a second time and goes on to level 6. The
    // popup count stays at one, so neither later press opened another.
    next(*view);
    EXPECT_EQ(rateApp->asked, 2);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].type, ViewEvent::GAME_VIEW);
    EXPECT_EQ(views[0].data->levelData, levelAt(6, LevelConstants::MODE_WORD));
    EXPECT_EQ(openPopups<RatePopup>().size(), 1u);
}

// One row for the next button: the level won, the event expected and whether the rating prompt is
// consulted. A nextId of 0 skips the level check.
struct NextCase {
    const char* what;
    int id;
    const char* sent;
    int nextId; // GAME_VIEW's level
    bool throughGate;
};

TEST_F(LevelCompleteViewTest, NextLevelRule) {
    const NextCase cases[] = {
        {"a story level", 3, ViewEvent::GAME_VIEW, 4, true},
        {"the last story level leads to the first promotional one", 15, ViewEvent::GAME_VIEW, 16, true},
        {"a promotional level", 17, ViewEvent::PROMO_END_VIEW, 0, false},
    };
    // Set before the screens are shown, because the promotional row expects this number back in
    // its event data.
    LMFGlobals::currentPromoNum = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Events and the prompt counter add up over the whole test, so they are reset for each
        // row.
        views.clear();
        rateApp->asked = 0;
        auto view = complete(c.id, LevelConstants::MODE_IMAGE, result(1));
        next(*view);
        ASSERT_EQ(views.size(), 1u);
        EXPECT_EQ(views[0].type, c.sent);
        if (c.nextId) {
            EXPECT_EQ(views[0].data->levelData, levelAt(c.nextId, LevelConstants::MODE_IMAGE));
        }
        if (views[0].type == ViewEvent::PROMO_END_VIEW) {
            EXPECT_EQ(views[0].data->state, "state_play_full");
            EXPECT_EQ(views[0].data->promoNum, 2);
        }
        EXPECT_EQ(rateApp->asked, c.throughGate ? 1 : 0);
        navigator->replaceView("PauseView");
        navigator->applyPendingNow();
        turn();
    }
}

TEST_F(LevelCompleteViewTest, ReplayWaitsForTheRatingPromptThenReplays) {
    auto view = complete(8, LevelConstants::MODE_IMAGE, result(2));
    // While the prompt is due the press sends nothing. The next press replays level 8 itself, not
    // level 9.
    rateApp->due = true;
    tapButton(*view, "replay_button");
    EXPECT_TRUE(views.empty());
    rateApp->due = false;
    tapButton(*view, "replay_button");
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].type, ViewEvent::GAME_VIEW);
    EXPECT_EQ(views[0].data->levelData, levelAt(8, LevelConstants::MODE_IMAGE));
}

TEST_F(LevelCompleteViewTest, LevelsAndExtraButtons) {
    auto view = complete(8, LevelConstants::MODE_WORD, result(2));
    tapButton(*view, "levels_button");
    tapButton(*view, "extra_button");
    // Two taps but one view event: the extra button sends an action instead, with this view as its
    // parent. Neither button consults the rating prompt.
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].type, ViewEvent::LEVEL_SELECT_VIEW);
    EXPECT_EQ(views[0].data->mode, LevelConstants::MODE_WORD);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].type, ActionEvent::GET_MORE_GAMES);
    EXPECT_EQ(actions[0].data->parent.get(), view.get());
    EXPECT_EQ(rateApp->asked, 0);
}

TEST_F(LevelCompleteViewTest, BackFromTheBackgroundReplaysNothingUnlessAVideoRewardIsPending) {
    // A video that finished in the level's last second, too late for the level to use.
    LMFGlobals::adsVungle = true;
    auto view = complete(3, LevelConstants::MODE_IMAGE, result(2));
    for (int i = 0; i < 10; ++i)
        turn(500);
    // The burst count and the cleared log form the baseline, so anything seen after the trip was
    // caused by the trip.
    const auto bursts = view->levelStarsDisplayer()->animationsToDispose().size();
    log.clear();
    LMFGlobals::restoredFromBackground = true;
    navigator->applicationDeactivated();
    navigator->applicationActivated();
    for (int i = 0; i < 10; ++i)
        turn(500);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(views.empty()) << "a background trip never moves the player on by itself";
    EXPECT_EQ(view->levelStarsDisplayer()->animationsToDispose().size(), bursts);

    // This time the reward arrives while the screen is up. Activation must use up the flag and
    // move on from level 3 to level 4 without a further turn.
    LMFGlobals::adsVungle = true;
    navigator->applicationDeactivated();
    navigator->applicationActivated();
    EXPECT_FALSE(LMFGlobals::adsVungle);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].type, ViewEvent::GAME_VIEW);
    EXPECT_EQ(views[0].data->levelData, levelAt(4, LevelConstants::MODE_IMAGE));
}

TEST_F(LevelCompleteViewTest, AScreenWithoutAResultShowsOneStarInsteadOfFailing) {
    played(2, LevelConstants::MODE_IMAGE);
    // No view data is passed, so there is no record to read. The screen must fall back to the
    // one-star picture and a single burst.
    auto view = show<LevelCompleteView>("LevelCompleteView");
    ASSERT_TRUE(view);
    EXPECT_EQ(view->resultSource().key(), "VERY_SMART");
    for (int i = 0; i < 10; ++i)
        turn(500);
    EXPECT_EQ(view->levelStarsDisplayer()->animationsToDispose().size(), 1u);
}

} // namespace

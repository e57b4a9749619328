/*
 * Shows the level failed screen for chosen levels and modes, and checks its sound, its
 * TooHardPopup and where its try again and skip buttons lead. played() sets the failed level
 * before the screen is shown, and the results are read from the recorded log and views. The table
 * tests show a new screen per row and clear what the previous row recorded.
 */
#include "ResultsFixture.h"

#include "kivora/lumenfind/popups/TooHardPopup.h"
#include "kivora/lumenfind/views/LevelFailedView.h"

#include <functional>

using namespace kivora::lumenfind;
using namespace kivora::lumenfind::test;

namespace {

class LevelFailedViewTest : public ResultsFixture {
public:
    void SetUp() override {
        // The base set-up comes first because it provides the level that is destroyed below.
        ResultsFixture::SetUp();
        // The view handler has ended the level before the failed screen shows.
        level->destroy();
    }
};

TEST_F(LevelFailedViewTest, ActivationPlaysTheFailSoundAndOpensTheTooHardPopupOnlyForWordMode) {
    const struct {
        int mode;
        bool popup;
    } cases[] = {{LevelConstants::MODE_IMAGE, false},
                 {LevelConstants::MODE_WORD, true},
                 {LevelConstants::MODE_LETTER, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        log.clear();
        played(4, c.mode);
        navigator->replaceView("LevelFailedView");
        navigator->applyPendingNow();
        turn();
        EXPECT_EQ(count("sound.play:fx.level_failed:level_failed"), 1);
        EXPECT_EQ(openPopups<TooHardPopup>().size(), c.popup ? 1u : 0u);
        // Trips to the background and back, with and without the popup still open.
        for (int trip = 0; trip < 2; ++trip) {
            // For word mode the first trip happens with the popup open and the second after it was
            // closed, so both ways back are covered.
            navigator->applicationDeactivated();
            navigator->applicationActivated();
            turn();
            if (trip == 0)
                for (const auto& p : openPopups<TooHardPopup>())
                    p->close();
            // Gives a closing popup time to go before the next trip or the checks.
            turn(1000);
        }
        // The count covers the activation and both trips, so a single sound proves that coming
        // back does not replay it. The popup must not open again either.
        EXPECT_EQ(count("sound.play:fx.level_failed:level_failed"), 1);
        EXPECT_TRUE(openPopups<TooHardPopup>().empty());
        for (const auto& p : openPopups<TooHardPopup>())
            p->close();
        turn(1000);
    }
}

TEST_F(LevelFailedViewTest, TryAgainStartsTheVeryRecordThatFailed) {
    played(7, LevelConstants::MODE_LETTER);
    auto view = show<LevelFailedView>("LevelFailedView");
    ASSERT_TRUE(view);
    // Drops the sounds of the activation, so the log can be compared whole with the one click.
    log.clear();
    press(*view, "tryAgainButton");
    EXPECT_EQ(log, std::vector<std::string>{"sound.play:fx.click:click"});
    // The click sounds on the press, but the view event goes out on the release.
    release(*view, "tryAgainButton");
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].type, ViewEvent::GAME_VIEW);
    EXPECT_EQ(views[0].data->levelData, levelAt(7, LevelConstants::MODE_LETTER));
}

// One row for the skip button: arrange sets locks and stars on the level list before the screen is
// shown, and startedId is the level expected to open.
struct SkipCase {
    const char* what;
    int mode;
    int failedId;
    std::function<void(FakeLevelList&, int mode)> arrange;
    int startedId; // 0: the level select of the mode
};

TEST_F(LevelFailedViewTest, SkipStartsTheNextOpenStoryLevelWithoutStarsOrOpensTheLevelSelect) {
    const auto nothing = [](FakeLevelList&, int) {};
    const SkipCase cases[] = {
        {"image: 5 has stars, 6 open", LevelConstants::MODE_IMAGE, 4,
         [](FakeLevelList& l, int m) { l.getLevelData(5, m)->setStarsEarnedHighest(2); }, 6},
        {"image: 5 locked in image mode", LevelConstants::MODE_IMAGE, 4,
         [](FakeLevelList& l, int m) { l.getLevelData(5, m)->setLockedImageMode(true); }, 6},
        {"word: a word lock counts, an image lock does not", LevelConstants::MODE_WORD, 4,
         [](FakeLevelList& l, int m) {
             // Level 5 is locked for word mode and is passed over. Level 6 is locked only for
             // image mode, so it is still open here and gets started.
             l.getLevelData(5, m)->setLockedWordMode(true);
             l.getLevelData(6, m)->setLockedImageMode(true);
         },
         6},
        {"image: the last story level is still a candidate", LevelConstants::MODE_IMAGE, 14, nothing, 15},
        {"word: the last story level is still a candidate", LevelConstants::MODE_WORD, 14, nothing, 15},
        {"image: the last story level", LevelConstants::MODE_IMAGE, 15, nothing, 0},
        {"word: the last story level", LevelConstants::MODE_WORD, 15, nothing, 0},
        {"word: a promotional level", LevelConstants::MODE_WORD, 16, nothing, 0},
        {"letter: never a level", LevelConstants::MODE_LETTER, 3, nothing, 0},
        {"word: every later level locked or won", LevelConstants::MODE_WORD, 10,
         [](FakeLevelList& l, int m) {
             // Closes off all that follows level 10: 11, 13 and 15 are locked, 12 and 14 already
             // have stars. With no candidate left, skip must open the level select.
             for (int k = 11; k <= 15; ++k) {
                 if (k % 2)
                     l.getLevelData(k, m)->setLockedWordMode(true);
                 else
                     l.getLevelData(k, m)->setStarsEarnedHighest(1);
             }
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets a new list, so the locks and stars of earlier rows cannot change which
        // level is next. It must be registered before the screen is shown.
        levelList = openLevelList();
        context->registerInstance<ILevelList>(levelList);
        c.arrange(*levelList, c.mode);
        played(c.failedId, c.mode);
        views.clear();
        navigator->replaceView("LevelFailedView");
        navigator->applyPendingNow();
        turn();
        // Word rows open the popup on activation, so it is closed before the skip button is used.
        for (const auto& p : openPopups<TooHardPopup>())
            p->close();
        auto view = std::dynamic_pointer_cast<LevelFailedView>(navigator->activeView());
        ASSERT_TRUE(view);
        release(*view, "skipButton");
        ASSERT_EQ(views.size(), 1u);
        // A startedId of 0 means no level starts, and the level select must then open in the mode
        // that was being played.
        if (c.startedId) {
            EXPECT_EQ(views[0].type, ViewEvent::GAME_VIEW);
            EXPECT_EQ(views[0].data->levelData, levelAt(c.startedId, c.mode));
        } else {
            EXPECT_EQ(views[0].type, ViewEvent::LEVEL_SELECT_VIEW);
            EXPECT_EQ(views[0].data->mode, c.mode);
        }
    }
}

} // namespace

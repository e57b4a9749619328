/*
 * Checks the popup's three buttons: the left one moves a word mode player to image mode through
 * two view requests, while the right and close buttons only dismiss it. Each test calls played()
 * before open(), which runs out the opening effect and empties the log. Buttons are released by
 * name, and the results are read from the views, the game data, the level and the log.
 */
#include "kivora/lumenfind/views/ResultsFixture.h"

#include "kivora/lumenfind/popups/TooHardPopup.h"
#include "platform/display/Label.h"

using namespace kivora::lumenfind;
using namespace kivora::lumenfind::test;

namespace {

class TooHardPopupTest : public ResultsFixture {
public:
    std::shared_ptr<TooHardPopup> open() {
        auto popup = std::dynamic_pointer_cast<TooHardPopup>(PopupRegistry::open(PopupId::TooHardPopup));
        turn();
        turn(1000);
        // Drops the entries made by opening, so later counts cover the closing alone.
        log.clear();
        return popup;
    }
    bool isOpen(const std::shared_ptr<TooHardPopup>& p) const { return popups().isOpen(p.get()); }
};

TEST_F(TooHardPopupTest, ShowsItsSuggestion) {
    played(3, LevelConstants::MODE_WORD);
    auto popup = open();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->theText()->text(), "Word Mode too hard? Try Our Image Mode!");
}

TEST_F(TooHardPopupTest, LeftButtonStartsTheSameLevelInImageModeEvenWhileItIsLocked) {
    level->destroy();
    played(3, LevelConstants::MODE_WORD);
    // Locks the image mode twin of level 3, so the game view below shows that the lock does not
    // stop this button.
    levelAt(3, LevelConstants::MODE_IMAGE)->setLockedImageMode(true);
    auto popup = open();
    release(*popup, "button_left");
    EXPECT_EQ(gameData->currentRegularMode(), LevelConstants::MODE_IMAGE);
    // The order counts: level select comes first with the new mode, then the game view with the
    // level itself.
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0].type, ViewEvent::LEVEL_SELECT_VIEW);
    EXPECT_EQ(views[0].data->mode, LevelConstants::MODE_IMAGE);
    EXPECT_EQ(views[1].type, ViewEvent::GAME_VIEW);
    EXPECT_EQ(views[1].data->levelData, levelAt(3, LevelConstants::MODE_IMAGE));
    EXPECT_FALSE(isOpen(popup));
    // The buttons play no press sound of their own.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.rfind("sound.play", 0) == 0; }),
              0);
}

TEST_F(TooHardPopupTest, LeftButtonDuringAPlayDoesNotResumeTheLevelThatTheLevelSelectEnded) {
    played(3, LevelConstants::MODE_WORD);
    // What the view handler does with a level select: the running level ends.
    recorders += context->bus()->addHandler(ViewEvent::LEVEL_SELECT_VIEW,
                                            [this](platform::Event&) { level->destroy(); });
    auto popup = open();
    // Without a pause at this point, an unchanged resume count below would prove nothing.
    ASSERT_TRUE(level->isPaused());
    const int resumes = level->resumes;
    release(*popup, "button_left");
    EXPECT_EQ(level->resumes, resumes);
    EXPECT_EQ(count("sound.unpause:narration.game_narration"), 0);
    EXPECT_FALSE(isOpen(popup));
}

TEST_F(TooHardPopupTest, LeftButtonOutsideWordModeOnlyCloses) {
    level->destroy();
    played(3, LevelConstants::MODE_IMAGE);
    auto popup = open();
    // The same button sends no view here because level 3 was played in image mode.
    release(*popup, "button_left");
    EXPECT_TRUE(views.empty());
    EXPECT_EQ(gameData->currentRegularMode(), LevelConstants::MODE_IMAGE);
    EXPECT_FALSE(isOpen(popup));
}

TEST_F(TooHardPopupTest, DeclineAndCloseButtonsCloseAndResumeThePausedPlay) {
    for (const char* button : {"button_right", "close_button"}) {
        SCOPED_TRACE(button);
        played(3, LevelConstants::MODE_WORD);
        views.clear();
        auto popup = open();
        // Read after opening and compared as a difference, so resumes from the earlier button do
        // not matter.
        const int resumes = level->resumes;
        release(*popup, button);
        EXPECT_FALSE(isOpen(popup));
        EXPECT_TRUE(views.empty());
        EXPECT_EQ(level->resumes, resumes + 1);
        EXPECT_EQ(count("sound.unpause:narration.game_narration"), 1);
        turn(1000);
    }
}

} // namespace

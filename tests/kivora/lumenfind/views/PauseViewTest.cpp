/*
 * Checks the pause screen: what it does with the sounds when it becomes active, and what its
 * buttons send. A level is first put in place with played, then the screen is shown and the shared
 * log, which lists sounds, views and actions in the order they came, is compared. The level's own
 * pause state and its count of resumes are watched throughout, since the screen may change them
 * only through the resume button.
 */
#include "ResultsFixture.h"

#include "kivora/lumenfind/views/PauseView.h"
#include "kivora/lumenfind/views/skins/PauseViewSkin.h"
#include "support/LogCapture.h"

using namespace kivora::lumenfind;
using namespace kivora::lumenfind::test;

namespace {

class PauseViewTest : public ResultsFixture {};

TEST_F(PauseViewTest, ActivationReportsTheViewHoldsTheNarrationAndPlaysTheTheme) {
    platform::test::LogCapture capture;
    played(4, LevelConstants::MODE_IMAGE);
    auto view = show<PauseView>("PauseView");
    ASSERT_TRUE(view);
    EXPECT_TRUE(capture.contains("View: Pause View"));
    // The whole log is compared in order: the narration is held before the theme goes on.
    EXPECT_EQ(log,
              (std::vector<std::string>{"sound.pause:narration.game_narration", "sound.unpause:fx.theme"}));
    // The pause screen never pauses or resumes the level itself.
    EXPECT_EQ(level->resumes, 0);
    EXPECT_TRUE(level->isPaused());
}

TEST_F(PauseViewTest, LetterModeLeavesNarrationAndThemeAlone) {
    // Same level number as above, so the mode alone accounts for the empty log.
    played(4, LevelConstants::MODE_LETTER);
    show<PauseView>("PauseView");
    EXPECT_TRUE(log.empty());
}

TEST_F(PauseViewTest, ComingBackFromSettingsRunsTheActivationAgainAndKeepsTheLevelPaused) {
    platform::test::LogCapture capture;
    played(2, LevelConstants::MODE_WORD);
    show<PauseView>("PauseView");
    // Covers the pause screen with another one; the pop below uncovers it and must run the
    // activation a second time.
    show<platform::View>("SettingsView");
    navigator->popView();
    navigator->applyPendingNow();
    turn();
    ASSERT_TRUE(std::dynamic_pointer_cast<PauseView>(navigator->activeView()));
    // Two entries, one from the first showing and one from the return.
    EXPECT_EQ(count("sound.pause:narration.game_narration"), 2);
    EXPECT_EQ(count("sound.unpause:fx.theme"), 2);
    int reports = 0;
    for (const auto& line : capture.lines())
        reports += line.message == "View: Pause View";
    EXPECT_EQ(reports, 2);
    EXPECT_TRUE(level->isPaused());
}

struct ButtonCase {
    const char* button;
    const char* sent;
};

TEST_F(PauseViewTest, EachButtonClicksOnPressAndSendsItsRequestOnRelease) {
    const ButtonCase cases[] = {{"resume_button", ViewEvent::POP_VIEW},
                                {"levels_button", ViewEvent::LEVEL_SELECT_VIEW},
                                {"settings_button", ViewEvent::SETTINGS_VIEW},
                                {"more_games_button", ActionEvent::GET_MORE_GAMES},
                                {"backButton", ViewEvent::MAIN_MENU_VIEW}};
    // Letter mode opens without sounds, and the log is emptied before each press anyway, so only
    // the button's own entries are compared.
    played(3, LevelConstants::MODE_LETTER);
    // The levels button must send this mode along, which is checked after the loop.
    gameData->setCurrentRegularMode(LevelConstants::MODE_LETTER);
    auto view = show<PauseView>("PauseView");
    ASSERT_TRUE(view);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        log.clear();
        press(*view, c.button);
        // After the press alone the log holds just the click; a request sent this early would fail
        // here.
        EXPECT_EQ(log, std::vector<std::string>{"sound.play:fx.click:click"});
        release(*view, c.button);
        ASSERT_EQ(log.size(), 2u);
        // The log puts action or view before the type. Of the types listed, the more games action
        // is told apart by its first letter, g, so a new case must fit this rule.
        EXPECT_EQ(log[1], std::string(c.sent[0] == 'g' ? "action." : "view.") + c.sent);
    }
    // The data the requests carry.
    auto find = [this](const std::string& type) -> const SentView* {
        // Gives a pointer to the first match in the recorded list, or null if there is none. It
        // stays valid only while no further view is recorded.
        for (const auto& v : views)
            if (v.type == type) return &v;
        return nullptr;
    };
    const auto* select = find(ViewEvent::LEVEL_SELECT_VIEW);
    ASSERT_TRUE(select && select->data && select->data->mode);
    EXPECT_EQ(*select->data->mode, LevelConstants::MODE_LETTER);
    ASSERT_EQ(actions.size(), 1u);
    ASSERT_TRUE(actions[0].data);
    EXPECT_EQ(actions[0].data->parent.get(), view.get());
    // Only resume resumes the level.
    EXPECT_EQ(level->resumes, 1);
}

TEST_F(PauseViewTest, ResumeResumesTheLevelBeforeThePop) {
    played(1, LevelConstants::MODE_IMAGE);
    auto view = show<PauseView>("PauseView");
    // Notes the level's state at the moment the pop is sent. Checking after the release would not
    // show which of the two came first.
    recorders += context->bus()->addHandler(ViewEvent::POP_VIEW, [this](platform::Event&) {
        log.push_back(level->isPaused() ? "pop:paused" : "pop:running");
    });
    release(*view, "resume_button");
    // The level must already be running when the pop goes out, and the pop must go out once.
    EXPECT_EQ(count("pop:running"), 1);
}

} // namespace

/*
 * Checks the main menu: what each button sends, how the entrance animation runs, and where things
 * rest in the blue and steampunk themes. A test sets the theme or a global flag first, then shows
 * the menu through MenuFixture, moves the clock with turn and compares the recorded views,
 * actions, sounds and reports. The entrance is followed by its sounds and by the menu's state,
 * which ends in the final one whether the animation plays out, is cut short or is skipped.
 */
#include "kivora/lumenfind/views/MainMenuView.h"

#include "MenuFixture.h"
#include "kivora/lumenfind/views/skins/MainMenuViewSkin.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "kivora/mobile/events/StageEvent.h"
#include "platform/display/Bitmap.h"
#include "platform/effects/Parallel.h"
#include "platform/ui/Group.h"

namespace kivora::lumenfind::test {
namespace {

class MainMenuViewTest : public MenuFixture {
public:
    std::shared_ptr<MainMenuView> showMenu() { return show<MainMenuView>("MainMenuView"); }
    // Matches sounds played exactly once through; the theme, sent with -1 loops, would not be
    // found here.
    bool heard(const std::string& id, const std::string& sound) const {
        return std::any_of(sounds.begin(), sounds.end(), [&](const SentSound& s) {
            return s.id == id && s.sound == sound && s.loops == 1;
        });
    }
};

TEST_F(MainMenuViewTest, StartsTheThemeOnceInAnEndlessLoop) {
    auto menu = showMenu();
    // Losing and regaining the focus must not send the theme a second time, hence the count of one
    // after three more seconds.
    navigator->applicationDeactivated();
    navigator->applicationActivated();
    turn(3000);
    ASSERT_EQ(countSounds(MainMenuView::THEME_ID), 1);
    // Dereferenced without an end check, because the count asserted above proves that an entry
    // exists.
    const auto theme = *std::find_if(sounds.begin(), sounds.end(),
                                     [](const SentSound& s) { return s.id == MainMenuView::THEME_ID; });
    EXPECT_EQ(theme.sound, "theme");
    EXPECT_EQ(theme.loops, -1);
}

TEST_F(MainMenuViewTest, EachButtonSendsItsEventAndPressSound) {
    auto menu = showMenu();
    // Lets the entrance finish first, so its slide sounds can't mix with the press sounds counted
    // below.
    turn(2000);
    struct Case {
        std::shared_ptr<mobile::SpriteSheetButton> button;
        bool pressSound;
        std::string view;
        std::string action;
        std::string report;
    };
    const Case cases[] = {
        {menu->playButton, true, ViewEvent::MODE_SELECT_VIEW, "", "click: Play Now"},
        {menu->moreGamesButton, false, "", ActionEvent::GET_MORE_GAMES, "click: More Games"},
        {menu->settingsButton, true, ViewEvent::SETTINGS_VIEW, "", ""},
        {menu->helpButton, true, ViewEvent::HELP_VIEW, "", ""},
        {menu->bookButton, true, ViewEvent::BOOK_VIEW, "", "click: Buy Book"},
        {menu->rewardButton, true, "", ActionEvent::GET_REWARD, ""},
    };
    for (const auto& c : cases) {
        clearRecords();
        press(*c.button);
        // Each case fills either the view or the action, so joining them gives the one event name
        // as a label for failures.
        const std::string name = c.view + c.action;
        EXPECT_EQ(heard(MainMenuView::SOUND_ID, "click"), c.pressSound) << name;
        // The total is checked too, so a button without a press sound must be fully silent, not
        // just lack the click.
        EXPECT_EQ(int(sounds.size()), c.pressSound ? 1 : 0) << name;
        EXPECT_EQ(views, c.view.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.view})
            << name;
        EXPECT_EQ(actions, c.action.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.action})
            << name;
        // An empty report means that none is checked for, not that none may be logged.
        if (!c.report.empty()) {
            EXPECT_NE(std::find(reports.begin(), reports.end(), c.report), reports.end()) << name;
        }
        for (const auto& data : viewData)
            EXPECT_FALSE(data) << name;
    }
    // More games opens over this screen; the reward asks with no data at all.
    clearRecords();
    press(*menu->moreGamesButton);
    // Using at makes a missing action throw here instead of reading past the end of the record.
    ASSERT_TRUE(actionData.at(0));
    EXPECT_EQ(actionData[0]->parent.get(), menu.get());
    clearRecords();
    press(*menu->rewardButton);
    EXPECT_FALSE(actionData.at(0));
}

TEST_F(MainMenuViewTest, AFirstRunPlaysStraightIntoTheImageModeLevelSelect) {
    // For a first-time user Play skips the mode choice and must carry the mode itself: 0, the
    // value the image button of the mode screen sends.
    LMFGlobals::isFirstTimeUser = true;
    auto menu = showMenu();
    clearRecords();
    press(*menu->playButton);
    ASSERT_EQ(views, std::vector<std::string>{ViewEvent::LEVEL_SELECT_VIEW});
    ASSERT_TRUE(viewData[0] && viewData[0]->mode);
    EXPECT_EQ(*viewData[0]->mode, 0);
}

TEST_F(MainMenuViewTest, TheEntranceSlidesTheButtonsInWithTheirSoundsThenRests) {
    auto menu = showMenu();
    EXPECT_FALSE(menu->playButton->visible());
    EXPECT_NE(std::find(reports.begin(), reports.end(), "View: Splash Screen"), reports.end());
    // One millisecond before the first slide. The steps add up to 500 for the play button, 900 for
    // the book, 1000 for the reward and 1700 for the end.
    turn(499);
    EXPECT_FALSE(heard("fx.main_menuplayButton", "whoosh"));
    turn(1);
    EXPECT_TRUE(heard("fx.main_menuplayButton", "whoosh"));
    EXPECT_TRUE(menu->playButton->visible());
    turn(400);
    // The book button stays hidden in this edition, yet its slide sounds.
    EXPECT_TRUE(heard("fx.main_menubookButton", "button_effect2"));
    EXPECT_FALSE(menu->bookButton->visible());
    turn(100);
    EXPECT_TRUE(heard("fx.main_menurewardButton", "button_effect2"));
    // At 1000 ms the last sounds are out but the slides are still moving, so the state must not be
    // final yet.
    EXPECT_NE(menu->currentState(), MainMenuView::STATE_FINAL);
    turn(700);
    EXPECT_EQ(menu->currentState(), MainMenuView::STATE_FINAL);
    EXPECT_FLOAT_EQ(menu->playButton->x(), 120);
    EXPECT_FLOAT_EQ(menu->moreGamesButton->x(), 150);
    // The bottom row rests in steps of 115: 60, 175, 290 and 405. The hidden book button keeps its
    // place at the end.
    EXPECT_FLOAT_EQ(menu->settingsButton->x(), 60);
    EXPECT_FLOAT_EQ(menu->helpButton->x(), 175);
    EXPECT_FLOAT_EQ(menu->rewardButton->x(), 290);
    EXPECT_FLOAT_EQ(menu->bookButton->x(), 405);
    EXPECT_FLOAT_EQ(menu->bottomButtons->x(), 60);
    EXPECT_TRUE(menu->rewardButton->visible());
    EXPECT_TRUE(menu->moreGamesButton->visible());
}

TEST_F(MainMenuViewTest, LosingTheFocusDuringTheEntranceShowsTheRestingLayout) {
    auto menu = showMenu();
    // 600 ms lies inside the entrance, after the play button has started and before the rest at
    // 1700.
    turn(600);
    kivora::mobile::StageEvent deactivate(kivora::mobile::StageEvent::APPLICATION_DEACTIVATE, stage);
    context->bus()->dispatch(deactivate);
    EXPECT_EQ(menu->currentState(), MainMenuView::STATE_FINAL);
    EXPECT_FALSE(menu->buttonsEffect()->isPlaying());
    EXPECT_TRUE(menu->settingsButton->visible());
    EXPECT_FLOAT_EQ(menu->playButton->x(), 120);
    clearRecords();
    // Runs well past the normal end of the entrance, to show that the stopped effect sends no late
    // sounds.
    turn(2000);
    EXPECT_EQ(countSounds("fx.main_menusettingsButton"), 0);
}

TEST_F(MainMenuViewTest, BackFromTheBackgroundSkipsTheEntrance) {
    // Must be set before the menu is shown, because the menu is already in its final state when
    // show returns.
    LMFGlobals::restoredFromBackground = true;
    auto menu = showMenu();
    EXPECT_EQ(menu->currentState(), MainMenuView::STATE_FINAL);
    turn(2000);
    EXPECT_EQ(countSounds("fx.main_menuplayButton"), 0);
    EXPECT_TRUE(menu->playButton->visible());
}

TEST_F(MainMenuViewTest, TheSteampunkMenuRestsWithoutAnEntrance) {
    // Themes come from the resource bundle, so the change has to be made before the screen is
    // built.
    setTheme("steampunk");
    auto menu = showMenu();
    turn(2000);
    EXPECT_EQ(menu->currentState(), MainMenuView::STATE_STEAMPUNK);
    EXPECT_EQ(countSounds("fx.main_menuplayButton"), 0);
    EXPECT_FLOAT_EQ(menu->playButton->x(), 60);
    EXPECT_FLOAT_EQ(menu->playButton->y(), 296);
    EXPECT_FLOAT_EQ(menu->moreGamesButton->x(), 120);
    EXPECT_FLOAT_EQ(menu->moreGamesButton->y(), 420);
    EXPECT_FLOAT_EQ(menu->bottomButtons->y(), 560);
    // The same 55 that rowX gives for steampunk with the reward shown.
    EXPECT_FLOAT_EQ(menu->bottomButtons->x(), 55);
    EXPECT_FLOAT_EQ(menu->settingsButton->x(), 30);
    EXPECT_FLOAT_EQ(menu->rewardButton->x(), 256);
    EXPECT_TRUE(menu->playButton->visible());
}

TEST_F(MainMenuViewTest, TheRowShiftsRightWhenTheRewardIsHidden) {
    const struct {
        const char* theme;
        bool reward;
        float x;
    } cases[] = {
        {"blue", true, 60}, {"blue", false, 120}, {"steampunk", true, 55}, {"steampunk", false, 105}};
    // Hiding the reward moves the row right by 60 in blue, from 60 to 120, and by 50 in steampunk,
    // from 55 to 105.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(MainMenuView::rowX(c.theme, c.reward), c.x) << c.theme << " " << c.reward;
}

TEST_F(MainMenuViewTest, TheFramePlacesTheMenuByTheme) {
    EXPECT_FLOAT_EQ(MainMenuViewSkin::getX(1024, 100, 0.5f, "blue"), 0);
    // Only the theme differs from the line above, which gives 0, so the 724 comes from steampunk
    // alone; with 400 as the first argument steampunk gives 0 as well.
    EXPECT_FLOAT_EQ(MainMenuViewSkin::getX(1024, 100, 0.5f, "steampunk"), 724);
    EXPECT_FLOAT_EQ(MainMenuViewSkin::getX(400, 100, 1, "steampunk"), 0);
}

TEST_F(MainMenuViewTest, TheSocialSignOpensTheMakersPage) {
    auto menu = showMenu();
    auto frame = std::dynamic_pointer_cast<MainMenuViewSkin>(menu->skin());
    ASSERT_TRUE(frame);
    clearRecords();
    // The sign belongs to the skin, not to the menu, and a bare click without press and release is
    // enough to set it off.
    platform::MouseEvent click(platform::MouseEvent::CLICK, {0, 0}, {0, 0});
    frame->fbSign()->dispatchEvent(click);
    EXPECT_EQ(actions, std::vector<std::string>{ActionEvent::OPEN_FB});
}

TEST_F(MainMenuViewTest, LeavingTheMenuStopsItsEntrance) {
    auto menu = showMenu();
    // Leaves 50 ms after the first slide has begun, while later ones are still to come.
    turn(550);
    navigator->pushView("SettingsView");
    navigator->applyPendingNow();
    turn();
    EXPECT_FALSE(menu->buttonsEffect()->isPlaying());
    clearRecords();
    turn(2000);
    EXPECT_EQ(countSounds("fx.main_menusettingsButton"), 0);
}

} // namespace
} // namespace kivora::lumenfind::test

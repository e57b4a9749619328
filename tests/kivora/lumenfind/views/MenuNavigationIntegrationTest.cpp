/*
 * Joins the menu screens to the real ViewHandler, so that a pressed button really changes the
 * navigator's stack. Each test shows the main menu, presses a button, calls settle to carry out
 * the change, and then checks the new screen and the stack below it. The bus records of
 * MenuFixture keep running alongside, which shows whether a menu started its theme again.
 */
#include "MenuFixture.h"
#include "kivora/lumenfind/handler/ViewHandler.h"
#include "kivora/lumenfind/views/MainMenuView.h"
#include "kivora/lumenfind/views/ModeSelectView.h"
#include "kivora/lumenfind/views/SettingsView.h"
#include "kivora/lumenfind/views/skins/MenuFrameSkin.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"

namespace kivora::lumenfind::test {
namespace {

// The menu screens driven through the real view handler.
class MenuNavigationIntegrationTest : public MenuFixture {
public:
    void SetUp() override {
        // The base comes first because it builds the context and the navigator that the handler is
        // set up with.
        MenuFixture::SetUp();
        handler = std::make_shared<ViewHandler>();
        context->setUp(handler);
    }
    void TearDown() override {
        // Undone in reverse: the handler leaves the context while the base still has it running.
        context->tearDown(handler);
        handler.reset();
        MenuFixture::TearDown();
    }
    template <typename V> std::shared_ptr<V> settle() {
        // The handler's change is still pending after a press. The cast gives null if another
        // screen is on top, so callers assert the result.
        navigator->applyPendingNow();
        turn();
        return std::dynamic_pointer_cast<V>(navigator->activeView());
    }
    static mobile::SpriteSheetButton& backOf(platform::View& view) {
        // The back button belongs to the frame, not the view, so this works only for screens whose
        // skin is a MenuFrameSkin.
        return *std::dynamic_pointer_cast<MenuFrameSkin>(view.skin())->backButton();
    }

    std::shared_ptr<ViewHandler> handler;
};

TEST_F(MenuNavigationIntegrationTest, SettingsOverTheMenuComesBackToANewMenuWithItsThemeAgain) {
    auto menu = show<MainMenuView>("MainMenuView");
    turn(2000);
    press(*menu->settingsButton);
    auto settings = settle<SettingsView>();
    ASSERT_TRUE(settings);
    EXPECT_EQ(navigator->stackClasses(), (std::vector<std::string>{"MainMenuView", "SettingsView"}));
    press(*settings->sound_fx_button);
    // Using at fails the test if the switch never reached the sound player under this id.
    EXPECT_TRUE(soundPlayer->mutes.at("fx"));
    clearRecords();
    press(backOf(*settings));
    auto again = settle<MainMenuView>();
    ASSERT_TRUE(again);
    // The old menu is still held by this test, so its address can't be reused and different
    // pointers do mean a new object.
    EXPECT_NE(again.get(), menu.get());
    EXPECT_EQ(countSounds(MainMenuView::THEME_ID), 1);
    // 500 ms is when the play button's slide starts and sounds.
    turn(500);
    EXPECT_EQ(countSounds("fx.main_menuplayButton"), 1) << "the entrance plays again";
}

TEST_F(MenuNavigationIntegrationTest, CreditsComeBackToSettingsThatReadTheSwitchesAgain) {
    auto menu = show<MainMenuView>("MainMenuView");
    press(*menu->settingsButton);
    auto settings = settle<SettingsView>();
    ASSERT_TRUE(settings);
    // Switched off before leaving, so the screen seen after the credits must show the sound
    // player's state and not its starting look.
    press(*settings->narration_button);
    press(*settings->credits_button);
    // The credits are asked for as a plain view, and the class name is checked instead.
    auto credits = settle<platform::View>();
    ASSERT_TRUE(credits);
    EXPECT_EQ(credits->viewClass(), "CreditsView");
    press(backOf(*credits));
    auto back = settle<SettingsView>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->narration_state(), "narration_off_up");
    EXPECT_EQ(back->sound_state(), "sound_fx_on_up");
}

TEST_F(MenuNavigationIntegrationTest, PlayReplacesTheMenuWithTheModeSelectWhoseBackIsTheMainMenu) {
    auto menu = show<MainMenuView>("MainMenuView");
    press(*menu->playButton);
    auto modes = settle<ModeSelectView>();
    ASSERT_TRUE(modes);
    // Just one entry: the menu was replaced, so the back button can't pop and must ask for the
    // main menu.
    EXPECT_EQ(navigator->stackClasses(), std::vector<std::string>{"ModeSelectView"});
    press(backOf(*modes));
    auto again = settle<MainMenuView>();
    ASSERT_TRUE(again);
    EXPECT_EQ(navigator->stackClasses(), std::vector<std::string>{"MainMenuView"});
}

TEST_F(MenuNavigationIntegrationTest, HelpGoesBackToAFreshMenuNotByPopping) {
    auto menu = show<MainMenuView>("MainMenuView");
    press(*menu->helpButton);
    auto help = settle<platform::View>();
    ASSERT_TRUE(help);
    EXPECT_EQ(help->viewClass(), "HelpView");
    clearRecords();
    press(backOf(*help));
    auto again = settle<MainMenuView>();
    ASSERT_TRUE(again);
    // A single entry rules out a second menu stacked on the help screen or on the old menu.
    EXPECT_EQ(navigator->stackClasses(), std::vector<std::string>{"MainMenuView"});
    EXPECT_EQ(countSounds(MainMenuView::THEME_ID), 1);
}

} // namespace
} // namespace kivora::lumenfind::test

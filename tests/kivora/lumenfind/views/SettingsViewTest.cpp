/*
 * Checks that the settings screen shows the stored switches, that pressing a switch updates the
 * stored value, the mute flag and the button's look together, and that the settings and credits
 * screens send the right screen changes. The tests set or read the fake game data, press the real
 * buttons, and look at the fake sound player and the recorded events. The narration switch is
 * stored as the music setting, so music and narration mean the same switch here.
 */
#include "kivora/lumenfind/views/SettingsView.h"

#include "MenuFixture.h"
#include "kivora/lumenfind/views/CreditsView.h"
#include "kivora/lumenfind/views/skins/SettingsViewSkin.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"

namespace kivora::lumenfind::test {
namespace {

using SettingsViewTest = MenuFixture;

TEST_F(SettingsViewTest, OpensWithTheLooksOfTheStoredSwitches) {
    const struct {
        bool fx, music;
        const char* sound;
        const char* narration;
    } cases[] = {{true, true, "sound_fx_on_up", "narration_on_up"},
                 {false, false, "sound_fx_off_up", "narration_off_up"},
                 {true, false, "sound_fx_on_up", "narration_off_up"}};
    for (const auto& c : cases) {
        gameData->setFx(c.fx);
        gameData->setMusic(c.music);
        // The stack is emptied so that show builds a fresh screen, which has to take its looks
        // from the values just stored.
        navigator->popAll();
        auto view = show<SettingsView>("SettingsView");
        EXPECT_EQ(view->sound_state(), c.sound);
        EXPECT_EQ(view->narration_state(), c.narration);
        // The state name doubles as the frame name of the button. A missing style becomes an empty
        // string and so fails the comparison.
        EXPECT_EQ(view->sound_fx_button->styleAs<std::string>("frameUp").value_or(""), c.sound);
        EXPECT_EQ(view->narration_button->styleAs<std::string>("frameUp").value_or(""), c.narration);
        EXPECT_EQ(soundPlayer->muteCalls, 0) << "opening the screen changes no mute flag";
    }
}

TEST_F(SettingsViewTest, TheSoundEffectsSwitchStoresMutesAndShowsItsState) {
    auto view = show<SettingsView>("SettingsView");
    // Drops what opening the screen recorded, so the click count below covers the two presses
    // alone.
    clearRecords();
    press(*view->sound_fx_button);
    EXPECT_FALSE(gameData->fx());
    // The lookup with at throws if no mute call was made for this channel, so it checks the call
    // as well as its value. Muted is the opposite of the stored switch.
    EXPECT_TRUE(soundPlayer->mutes.at("fx"));
    EXPECT_EQ(view->sound_state(), "sound_fx_off_up");
    EXPECT_EQ(view->sound_fx_button->styleAs<std::string>("frameDown").value_or(""), "sound_fx_off_down");
    // No entry at all means that the other channel was neither muted nor unmuted.
    EXPECT_EQ(soundPlayer->mutes.count("narration"), 0u);
    press(*view->sound_fx_button);
    EXPECT_TRUE(gameData->fx());
    EXPECT_FALSE(soundPlayer->mutes.at("fx"));
    EXPECT_EQ(view->sound_state(), "sound_fx_on_up");
    // Both presses click, including the one that turns the effects off.
    EXPECT_EQ(countSounds("fx.click"), 2);
    EXPECT_TRUE(views.empty());
}

TEST_F(SettingsViewTest, TheNarrationSwitchStoresMutesAndShowsItsState) {
    auto view = show<SettingsView>("SettingsView");
    press(*view->narration_button);
    // The narration button changes the music setting and leaves the effects setting as it was.
    EXPECT_FALSE(gameData->music());
    EXPECT_TRUE(soundPlayer->mutes.at("narration"));
    EXPECT_EQ(view->narration_state(), "narration_off_up");
    EXPECT_EQ(soundPlayer->mutes.count("fx"), 0u);
    EXPECT_TRUE(gameData->fx());
    press(*view->narration_button);
    EXPECT_TRUE(gameData->music());
    EXPECT_FALSE(soundPlayer->mutes.at("narration"));
    EXPECT_EQ(view->narration_state(), "narration_on_up");
}

TEST_F(SettingsViewTest, CreditsAndBackSendTheirScreenChangesWithTheClick) {
    auto view = show<SettingsView>("SettingsView");
    auto frame = std::dynamic_pointer_cast<SettingsViewSkin>(view->skin());
    ASSERT_TRUE(frame);
    clearRecords();
    press(*view->credits_button);
    press(*frame->backButton());
    // The exact order is compared, and neither event carries data.
    EXPECT_EQ(views, (std::vector<std::string>{ViewEvent::CREDITS_VIEW, ViewEvent::POP_VIEW}));
    for (const auto& data : viewData)
        EXPECT_FALSE(data);
    EXPECT_EQ(countSounds("fx.click"), 2);
}

TEST_F(SettingsViewTest, TheCreditsBackButtonPops) {
    auto view = show<CreditsView>("CreditsView");
    auto frame = std::dynamic_pointer_cast<MenuFrameSkin>(view->skin());
    ASSERT_TRUE(frame);
    // Clearing after the screen is open leaves only what the back button causes: one pop and one
    // click.
    clearRecords();
    press(*frame->backButton());
    EXPECT_EQ(views, std::vector<std::string>{ViewEvent::POP_VIEW});
    EXPECT_EQ(countSounds("fx.click"), 1);
}

} // namespace
} // namespace kivora::lumenfind::test

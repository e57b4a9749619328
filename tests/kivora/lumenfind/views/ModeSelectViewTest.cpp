/*
 * Presses the buttons of the mode selection screen and reads the fixture's lists for the mode set,
 * the screen change, the report and the click sound. The title is checked separately under two
 * skins, with the skin chosen before the screen is shown because it is read from the reloaded
 * bundles. The fixture starts with the blue skin, so only the steampunk test sets one.
 */
#include "kivora/lumenfind/views/ModeSelectView.h"

#include "MenuFixture.h"
#include "kivora/lumenfind/components/LMFLabel.h"
#include "kivora/lumenfind/resources/LabelAssets.h"
#include "kivora/lumenfind/views/skins/ModeSelectViewSkin.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "platform/display/FontLibrary.h"
#include "platform/display/Label.h"

namespace kivora::lumenfind::test {
namespace {

using ModeSelectViewTest = MenuFixture;

TEST_F(ModeSelectViewTest, EachModeButtonReportsSetsTheModeAndOpensItsLevelSelect) {
    auto view = show<ModeSelectView>("ModeSelectView");
    const struct {
        std::shared_ptr<mobile::SpriteSheetButton> button;
        int mode;
        const char* report;
    } cases[] = {{view->wm, 1, "click: Word Mode"},
                 {view->lm, 2, "click: Letter Mode"},
                 {view->im, 0, "click: Image Mode"}};
    for (const auto& c : cases) {
        clearRecords();
        // Image mode is 0, so a value left at 0 could pass for it; -1 belongs to none of the three
        // modes and shows that the press did the setting.
        gameData->setCurrentRegularMode(-1);
        press(*c.button);
        EXPECT_EQ(gameData->currentRegularMode(), c.mode) << c.report;
        ASSERT_EQ(views, std::vector<std::string>{ViewEvent::LEVEL_SELECT_VIEW}) << c.report;
        // Both the event's data and the mode inside it are optional; checking them here guards the
        // dereference below.
        ASSERT_TRUE(viewData[0] && viewData[0]->mode) << c.report;
        EXPECT_EQ(*viewData[0]->mode, c.mode) << c.report;
        EXPECT_EQ(reports, std::vector<std::string>{c.report});
        ASSERT_EQ(sounds.size(), 1u) << c.report;
        EXPECT_EQ(sounds[0].id, "fx.click");
        EXPECT_EQ(sounds[0].sound, "click");
    }
}

TEST_F(ModeSelectViewTest, TheBackButtonLeadsToTheMainMenu) {
    auto view = show<ModeSelectView>("ModeSelectView");
    auto frame = std::dynamic_pointer_cast<ModeSelectViewSkin>(view->skin());
    ASSERT_TRUE(frame);
    clearRecords();
    press(*frame->backButton());
    EXPECT_EQ(views, std::vector<std::string>{ViewEvent::MAIN_MENU_VIEW});
    // The way back carries no data, and at(0) throws rather than reading past the end if nothing
    // was sent.
    EXPECT_FALSE(viewData.at(0));
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].id, "fx.click");
}

TEST_F(ModeSelectViewTest, TheSteampunkTitleIsBigBlackSerifAndStretched) {
    setTheme("steampunk");
    auto view = show<ModeSelectView>("ModeSelectView");
    auto frame = std::dynamic_pointer_cast<ModeSelectViewSkin>(view->skin());
    ASSERT_TRUE(frame && frame->titleLabel());
    const auto& label = *frame->titleLabel();
    EXPECT_EQ(label.fontSize(), 50);
    // Black is 0, so a missing colour falls back to -1 and fails instead of passing as black.
    EXPECT_EQ(label.styleAs<double>("color").value_or(-1), 0.0);
    EXPECT_TRUE(label.filters().empty());
    EXPECT_EQ(label.textDisplay()->format().fontFamily, platform::FontLibrary::SERIF_BOLD);
    // The stretch is relative: at a vertical scale of 0.5 the horizontal one must be 0.65.
    EXPECT_FLOAT_EQ(label.scaleX(), 1.3f * label.scaleY());
}

TEST_F(ModeSelectViewTest, TheBlueTitleKeepsTheLabelDefaults) {
    auto view = show<ModeSelectView>("ModeSelectView");
    auto frame = std::dynamic_pointer_cast<ModeSelectViewSkin>(view->skin());
    ASSERT_TRUE(frame && frame->titleLabel());
    EXPECT_EQ(frame->titleLabel()->fontSize(), LMFLabel::DEFAULT_FONT_SIZE);
    EXPECT_FLOAT_EQ(frame->titleLabel()->scaleX(), 1.0f);
}

} // namespace
} // namespace kivora::lumenfind::test

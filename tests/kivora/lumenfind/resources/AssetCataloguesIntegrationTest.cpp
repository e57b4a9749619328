// The catalogues against the generated assets folder of the build ($LUMENFIND_ASSETS_DIR when set).

#include "kivora/lumenfind/resources/ChangeableAssets.h"
#include "kivora/lumenfind/resources/LevelAssets.h"
#include "kivora/lumenfind/resources/PopupAssets.h"
#include "kivora/lumenfind/resources/skin/ButtonAssets.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "kivora/mobile/components/skins/CloseButtonSkin.h"
#include "platform/files/Files.h"
#include "platform/resources/ResourceBundles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace kivora::lumenfind;

namespace {

// Points the process-wide assets folder at the generated assets for the length of one test. A
// machine that has not generated them gets skipped tests, not failures.
class GeneratedAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The environment variable, read at run time, wins over the folder compiled in. Only an
        // unset variable gives null and so falls back to the macro.
        const char* assets = std::getenv("LUMENFIND_ASSETS_DIR");
        platform::Files::setAssetsDir(assets ? assets : LUMENFIND_GENERATED_ASSETS_DIR);
        // The folder has to be set before this, because the reload is what makes the bundles come
        // from the new place. In the other order they would still reflect the previous folder.
        platform::ResourceBundles::reload();
        // The "assets" bundle stands for the whole generated folder. A skip in SetUp keeps the
        // test body from running, so the tests below can take the folder for granted, though a
        // single picture may still be missing from it.
        if (!std::filesystem::exists(platform::Files::assetsDir() / "bundles" / "assets.json"))
            GTEST_SKIP() << "assets not generated in " << platform::Files::assetsDir();
    }
    // GoogleTest calls this after a skipped SetUp too, so the folder is put back in either case.
    // The steps keep the order of SetUp: first the path, then the reload, so that later tests in
    // the same process do not read the generated bundles.
    void TearDown() override {
        platform::Files::setAssetsDir({});
        platform::ResourceBundles::reload();
    }
};

TEST_F(GeneratedAssetsTest, ThemeIsTheBuildsSetting) {
    // Compares the theme read from the generated bundle with the one this test was compiled for,
    // so assets generated for another theme are noticed. A bundle without a skin setting reads as
    // "blue", so it passes only in a build whose setting is "blue".
    EXPECT_EQ(SkinAssets::currentSkin(), LUMENFIND_SKIN);
}

TEST_F(GeneratedAssetsTest, SharedSheetsLoadWithFrames) {
    // These three come ready made from their catalogues, each joining a picture with its atlas, so
    // both halves have to load.
    for (const auto& sheet :
         {ButtonAssets::getSpriteSheetData(), LevelAssets::getHintData(), LevelAssets::getFoundData()}) {
        // Stops the test at the first sheet without a picture, since its frames would mean
        // nothing.
        ASSERT_TRUE(sheet->bitmapData());
        // Checked apart from the picture: an image can load while its atlas is missing or names no
        // frames, and nothing could then be drawn from the sheet.
        EXPECT_GT(sheet->totalFrames(), 0u);
    }
    // The flag differs by sheet and decides whether a view may free the bitmap it shows. The two
    // effect sheets must stay non-disposable, because getHintData() and getFoundData() hand the
    // same object to every caller.
    EXPECT_TRUE(ButtonAssets::getSpriteSheetData()->disposableData());
    EXPECT_FALSE(LevelAssets::getHintData()->disposableData());
    EXPECT_FALSE(LevelAssets::getFoundData()->disposableData());
    // This sheet is put together here from its two catalogue entries, which checks that the
    // picture and the atlas both resolve. It is a local object, so nothing shared is touched.
    kivora::mobile::SpriteSheetData popups(SkinAssets::popups_buttons_png, SkinAssets::popups_buttons_xml);
    EXPECT_TRUE(popups.bitmapData());
    EXPECT_GT(popups.totalFrames(), 0u);
}

// A catalogue entry names its picture by bundle and key; one spelt wrongly, or a bundle that lost
// the key, shows nothing on the screen that uses it.
TEST_F(GeneratedAssetsTest, EveryCatalogueEntryLoadsItsPicture) {
    using S = SkinAssets;
    using C = ChangeableAssets;
    using P = PopupAssets;
    // The list is kept by hand: a picture added to a catalogue is checked only once it is named
    // here too. Only pictures belong in it, since the loop makes a texture from each entry; the
    // atlas popups_buttons_xml is therefore left out and is covered by the sheet test above.
    const kivora::mobile::EmbeddedAsset entries[] = {S::popups_buttons_png,
                                                     S::more_games_background,
                                                     S::DEFAULT_BACKGROUND,
                                                     S::DIALOGUE_BACKGROUND,
                                                     S::DEFAULT_FRAME,
                                                     S::DOTS,
                                                     S::GAME_VIEW_BACKGROUND,
                                                     S::GAME_VIEW_LEFT_BACKGROUND,
                                                     S::LEVEL_TITLE_BACKGROUND,
                                                     S::TIMER_BACKGROUND,
                                                     S::SCORE_BACKGROUND,
                                                     S::FROZEN_TIMER,
                                                     S::LOCATE_DIALOG,
                                                     S::MAGNIFIER_MAIN,
                                                     S::IMAGE_HOLDER_BACKGROUND,
                                                     S::WORD_HOLDER_BACKGROUND,
                                                     S::LETTER_HOLDER_BACKGROUND,
                                                     S::IMAGE_PREVIEW_BACKGROUND,
                                                     S::WORD_PREVIEW_BACKGROUND,
                                                     S::LETTER_PREVIEW_BACKGROUND,
                                                     S::LETTER_WORD_BACKGROUND,
                                                     S::OBJECT_FOUND_CHECK,
                                                     S::LOADING_BACKGROUND,
                                                     S::STAR_CONTAINER,
                                                     S::VERY_SMART,
                                                     S::TRULY_BRAINY,
                                                     S::WOW_GENIUS,
                                                     S::HIGH_SCORE,
                                                     S::FG_SIGN,
                                                     S::FB_SIGN,
                                                     S::BOTTOM_BAR,
                                                     S::LOCKED,
                                                     S::COMING_SOON,
                                                     S::UNAVAILABLE,
                                                     S::STAR_FULL,
                                                     S::STAR_EMPTY,
                                                     S::STAR_SAD_CUT,
                                                     S::STAR_SAD_FULL,
                                                     S::THUMB_BONUS_CUP,
                                                     S::THUMB_ORB_OUTER,
                                                     S::THUMB_ORB_OUTER_DOWN,
                                                     S::PAGER_DOT,
                                                     S::HELP_IMAGE,
                                                     S::PROGRESS,
                                                     S::LEVEL_FAILED_IMAGE,
                                                     S::CONGRATULATIONS_LABEL_FULL,
                                                     S::TEXT_PLAY_FULL,
                                                     S::TEXT_TRY_SPECIAL,
                                                     C::TITLE,
                                                     C::CHAPTER_SELECT_TITLE,
                                                     C::CREDITS_TEXT,
                                                     C::DIALOGUE_NPC,
                                                     C::PROMO_DIALOGUE_NPC_ONE,
                                                     C::PROMO_DIALOGUE_NPC_TWO,
                                                     C::PROMO_DIALOGUE_NPC_THREE,
                                                     C::BOOK,
                                                     C::PROMO_BOOK_ONE,
                                                     C::PROMO_BOOK_TWO,
                                                     C::PROMO_BOOK_THREE,
                                                     P::RATE_BACKGROUND,
                                                     P::COMING_SOON_BACKGROUND,
                                                     P::LOCKED_BACK,
                                                     P::LOCKED_LEVEL,
                                                     P::NO_ADS,
                                                     P::HINT_AD,
                                                     P::TXT_GENERAL,
                                                     P::TXT_FREEZE,
                                                     P::TXT_REVEAL,
                                                     P::TXT_LOCATE,
                                                     P::NO_MORE_OF_THIS_POWERUP,
                                                     P::WORD_BACK,
                                                     kivora::mobile::CloseButtonSkin::ButtonClose_up,
                                                     kivora::mobile::CloseButtonSkin::ButtonClose_down};
    for (const auto& entry : entries) {
        auto picture = entry.instantiateTexture();
        // A missing picture ends the test here, before the null pointer is used below, so one run
        // reports only the first one missing. describe() tells which entry it was.
        ASSERT_TRUE(picture) << entry.describe();
        // The product is 0 as soon as either side is 0, so a picture of 0 by 40 fails as well.
        // This check does not stop the loop, and the remaining entries are still tried.
        EXPECT_GT(picture->width() * picture->height(), 0) << entry.describe();
    }
    // Thumbnails are looked up by a key given at run time and have no constants to list above, so
    // the first level stands for the rest. An unknown key gives null, which the next check catches
    // before the pointer is used.
    auto thumb = LevelAssets::getClass("level_1");
    ASSERT_TRUE(thumb);
    EXPECT_TRUE(thumb->instantiateTexture());
}

} // namespace

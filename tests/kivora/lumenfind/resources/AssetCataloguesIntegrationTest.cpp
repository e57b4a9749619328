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

class GeneratedAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* assets = std::getenv("LUMENFIND_ASSETS_DIR");
        platform::Files::setAssetsDir(assets ? assets : LUMENFIND_GENERATED_ASSETS_DIR);
        platform::ResourceBundles::reload();
        if (!std::filesystem::exists(platform::Files::assetsDir() / "bundles" / "assets.json"))
            GTEST_SKIP() << "assets not generated in " << platform::Files::assetsDir();
    }
    void TearDown() override {
        platform::Files::setAssetsDir({});
        platform::ResourceBundles::reload();
    }
};

TEST_F(GeneratedAssetsTest, ThemeIsTheBuildsSetting) {
    EXPECT_EQ(SkinAssets::currentSkin(), LUMENFIND_SKIN);
}

TEST_F(GeneratedAssetsTest, SharedSheetsLoadWithFrames) {
    for (const auto& sheet :
         {ButtonAssets::getSpriteSheetData(), LevelAssets::getHintData(), LevelAssets::getFoundData()}) {
        ASSERT_TRUE(sheet->bitmapData());
        EXPECT_GT(sheet->totalFrames(), 0u);
    }
    EXPECT_TRUE(ButtonAssets::getSpriteSheetData()->disposableData());
    EXPECT_FALSE(LevelAssets::getHintData()->disposableData());
    EXPECT_FALSE(LevelAssets::getFoundData()->disposableData());
    kivora::mobile::SpriteSheetData popups(SkinAssets::popups_buttons_png, SkinAssets::popups_buttons_xml);
    EXPECT_TRUE(popups.bitmapData());
    EXPECT_GT(popups.totalFrames(), 0u);
}

TEST_F(GeneratedAssetsTest, CatalogueEntriesNameExistingPictures) {
    for (const auto& entry :
         {SkinAssets::DEFAULT_BACKGROUND, SkinAssets::STAR_FULL, SkinAssets::TEXT_TRY_SPECIAL,
          SkinAssets::more_games_background, ChangeableAssets::DIALOGUE_NPC,
          ChangeableAssets::PROMO_BOOK_THREE, PopupAssets::TXT_LOCATE, PopupAssets::WORD_BACK,
          kivora::mobile::CloseButtonSkin::ButtonClose_up,
          kivora::mobile::CloseButtonSkin::ButtonClose_down}) {
        auto file = entry.file();
        ASSERT_TRUE(file) << entry.describe();
        EXPECT_TRUE(std::filesystem::exists(*file)) << entry.describe();
    }
    auto thumb = LevelAssets::getClass("level_1");
    ASSERT_TRUE(thumb);
    EXPECT_TRUE(std::filesystem::exists(*thumb->file()));
}

} // namespace

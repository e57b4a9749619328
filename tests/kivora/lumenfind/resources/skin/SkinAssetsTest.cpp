/*
 * Checks how the skin name is read from the assets bundle, which bevel each skin gives to
 * pictures, and which bundle and key the catalogue entries point to. The fixture's setSkin
 * supplies the bundle text, and SkinAssets is then asked for its result.
 */
#include "../CatalogueFixture.h"

#include "kivora/lumenfind/resources/ChangeableAssets.h"
#include "kivora/lumenfind/resources/PopupAssets.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"

#include <gtest/gtest.h>

using namespace kivora::lumenfind;
using kivora::lumenfind::test::CatalogueFixture;
using platform::BevelFilter;
using platform::DropShadowFilter;
using platform::FilterList;
using platform::GlowFilter;

namespace {

class SkinAssetsTest : public CatalogueFixture {};

TEST_F(SkinAssetsTest, ThemeFromTheAssetsBundle) {
    struct Case {
        const char* bundle;
        // A missing key and an empty string both fall back to blue.
        const char* theme;
    } cases[] = {{R"({})", "blue"},
                 {R"({"skin": ""})", "blue"},
                 {R"({"skin": "blue"})", "blue"},
                 {R"({"skin": "steampunk"})", "steampunk"}};
    for (const auto& c : cases) {
        setSkin(c.bundle);
        EXPECT_EQ(SkinAssets::currentSkin(), c.theme) << c.bundle;
    }
}

TEST_F(SkinAssetsTest, PictureFilterTable) {
    BevelFilter blue;
    blue.type = BevelFilter::Type::Outer;
    blue.distance = 20;
    blue.angle = 225;
    blue.highlightColor = 0xC2DFE2;
    blue.highlightAlpha = 1;
    blue.shadowColor = 0x073D43;
    blue.shadowAlpha = 1;
    blue.blurX = blue.blurY = 12;
    blue.strength = 2;
    blue.quality = 1;
    // Starting from a copy keeps the outer type, strength 2 and quality 1 the same for both skins;
    // the values set below are the ones that differ.
    BevelFilter steam = blue;
    steam.distance = 36;
    steam.angle = 90;
    steam.highlightColor = 0x000000;
    steam.highlightAlpha = 0.9f;
    steam.shadowColor = 0xFFFFFF;
    steam.shadowAlpha = 0.7f;
    steam.blurX = steam.blurY = 14;
    EXPECT_EQ(SkinAssets::getImageFilters(2, "blue"), FilterList{blue});
    EXPECT_EQ(SkinAssets::getImageFilters(2, "steampunk"), FilterList{steam});
    // An unknown skin name gets the blue bevel instead of an empty list.
    EXPECT_EQ(SkinAssets::getImageFilters(2, "unknown"), FilterList{blue});
    setSkin(R"({"skin": "steampunk"})");
    // Without a skin argument the current skin decides, so the bundle set just above must lead to
    // the steampunk bevel.
    EXPECT_EQ(SkinAssets::getImageFilters(2), FilterList{steam});
}

TEST(AssetCatalogueEntries, NameTheirBundleKeys) {
    EXPECT_EQ(SkinAssets::STAR_FULL, kivora::mobile::EmbeddedAsset("skin_assets", "STAR_FULL"));
    EXPECT_EQ(ChangeableAssets::DIALOGUE_NPC,
              kivora::mobile::EmbeddedAsset("changeable_assets", "DIALOGUE_NPC"));
    EXPECT_EQ(PopupAssets::TXT_LOCATE, kivora::mobile::EmbeddedAsset("popup_assets", "TXT_LOCATE"));
    // This entry belongs to SkinAssets but lives in the bundle "assets", not in "skin_assets".
    EXPECT_EQ(SkinAssets::popups_buttons_xml, kivora::mobile::EmbeddedAsset("assets", "popups_buttons_xml"));
}

} // namespace

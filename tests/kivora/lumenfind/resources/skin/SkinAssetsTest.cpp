/*
 * Checks which theme the "assets" bundle selects and which bevel each theme gives to pictures. The
 * theme is written into the fixture's bundle with setSkin(), and SkinAssets must follow each
 * change within the same test.
 */
#include "../CatalogueFixture.h"

#include "kivora/lumenfind/resources/skin/SkinAssets.h"

#include <gtest/gtest.h>

using namespace kivora::lumenfind;
using kivora::lumenfind::test::CatalogueFixture;
using platform::BevelFilter;
using platform::FilterList;

namespace {

class SkinAssetsTest : public CatalogueFixture {};

TEST_F(SkinAssetsTest, ThemeFromTheAssetsBundle) {
    struct Case {
        const char* bundle;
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
    // Starts as a copy, so type, strength and quality stay those of the blue bevel; only the
    // fields set below differ.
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
    // A theme name not in the table gets the blue bevel, not an empty list.
    EXPECT_EQ(SkinAssets::getImageFilters(2, "unknown"), FilterList{blue});
    setSkin(R"({"skin": "steampunk"})");
    // Without a theme argument the current skin decides, hence the bundle written just before.
    EXPECT_EQ(SkinAssets::getImageFilters(2), FilterList{steam});
}

} // namespace

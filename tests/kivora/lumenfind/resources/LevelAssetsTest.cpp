#include "CatalogueFixture.h"

#include "platform/display/Bitmap.h"

#include <gtest/gtest.h>

using namespace kivora::lumenfind;
using kivora::lumenfind::test::CatalogueFixture;

namespace {

class LevelAssetsTest : public CatalogueFixture {};

TEST_F(LevelAssetsTest, ThumbnailClassesAreKeptOnceFound) {
    auto a = LevelAssets::getImage("level_1");
    auto b = LevelAssets::getImage("level_1");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->source(), b->source());
    EXPECT_FALSE(LevelAssets::getClass("level_2"));
    EXPECT_FALSE(LevelAssets::getImage("level_2"));
    // A key not found is looked up again; one found stays even if the bundle loses it.
    writeBundle("level_preview", R"({"level_2": {"file": "sheet.png"}})");
    EXPECT_TRUE(LevelAssets::getClass("level_2"));
    EXPECT_TRUE(LevelAssets::getClass("level_1"));
}

} // namespace

/*
 * Asks FerngroveSplash for the launch picture over several screen shapes and checks that each
 * answer is the same bundle and key, and that the key leads to a real file. The test depends on
 * generated assets and skips itself when they have not been built.
 */
#include "kivora/lumenfind/components/FerngroveSplash.h"
#include "platform/files/Files.h"
#include "platform/resources/ResourceBundles.h"
#include "support/ScopedGeneratedAssets.h"

#include <gtest/gtest.h>

#include <filesystem>

using kivora::lumenfind::FerngroveSplash;

namespace {

// The launch picture must be a file of the generated assets whatever the screen's shape.
TEST(FerngroveSplashTest, EveryScreenShapeGetsTheGeneratedLogoPicture) {
    platform::test::ScopedGeneratedAssets assets;
    if (!assets.has("clips")) GTEST_SKIP() << "assets not generated in " << platform::Files::assetsDir();
    const struct {
        double aspectRatio;
        int dpi;
        int resolution;
    } shapes[] = {{1024.0 / 600, 160, 1024}, {4.0 / 3, 264, 2048}, {16.0 / 9, 480, 1920}, {0, 0, 0}};
    const auto first =
        FerngroveSplash::getImageClass(shapes[0].aspectRatio, shapes[0].dpi, shapes[0].resolution);
    for (const auto& s : shapes) {
        const auto picture = FerngroveSplash::getImageClass(s.aspectRatio, s.dpi, s.resolution);
        EXPECT_EQ(picture.bundle, first.bundle);
        EXPECT_EQ(picture.key, first.key);
        const auto file = platform::ResourceBundles::getFilePath(picture.bundle, picture.key);
        ASSERT_TRUE(file) << picture.bundle << "/" << picture.key;
        EXPECT_TRUE(std::filesystem::is_regular_file(*file)) << file->string();
    }
}

} // namespace

#include "kivora/lumenfind/sound/SoundMap.h"
#include "kivora/lumenfind/sound/SoundName.h"
#include "platform/files/Files.h"
#include "platform/resources/ResourceBundles.h"
#include "support/ScopedGeneratedAssets.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace kivora::lumenfind;

namespace {

// Every sound the code names by id is a generated file of the bundle "sounds", under that very key.
TEST(SoundNameTest, EverySoundIdNamesAGeneratedSound) {
    platform::test::ScopedGeneratedAssets assets;
    if (!assets.has("sounds")) GTEST_SKIP() << "assets not generated in " << platform::Files::assetsDir();
    int count = 0;
    for (int i = 0; nameOf(static_cast<SoundName>(i)) != nullptr; ++i, ++count) {
        const char* name = nameOf(static_cast<SoundName>(i));
        EXPECT_TRUE(SoundMap::isEmbedded(name)) << name;
        const auto file = platform::ResourceBundles::getFilePath(SoundMap::SOUNDS_BUNDLE, name);
        ASSERT_TRUE(file) << name;
        EXPECT_TRUE(std::filesystem::is_regular_file(*file)) << file->string();
    }
    EXPECT_GT(count, 0);
}

} // namespace

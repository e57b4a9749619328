#pragma once
// A stage on the manual clock plus an assets folder of its own holding small sheet pictures,
// atlases and bundles, for the sprite-sheet views, buttons and skins.

#include "platform/ui/UiFixture.h"
#include "support/TempDir.h"

#include "platform/files/Files.h"
#include "platform/render/Texture.h"
#include "platform/resources/ResourceBundles.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <string>

namespace kivora::mobile::test {

inline void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline void writePng(const std::filesystem::path& path, int w, int h) {
    std::filesystem::create_directories(path.parent_path());
    auto tex = platform::Texture::blank(w, h);
    ASSERT_EQ(IMG_SavePNG(tex->surface(), path.string().c_str()), 0) << IMG_GetError();
}

class SheetFixture : public platform::testing::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        platform::Files::setAssetsDir(dir.path());
        platform::ResourceBundles::reload();
        writePng(dir / "sheet.png", 64, 64);
        writePng(dir / "other.png", 32, 32);
    }
    void TearDown() override {
        UiFixture::TearDown();
        platform::Files::setAssetsDir({});
        platform::ResourceBundles::reload();
    }
    // A bundle file of the test's assets folder.
    void writeBundle(const std::string& name, const std::string& json) {
        writeFile(dir / "bundles" / (name + ".json"), json);
        platform::ResourceBundles::reload();
    }

    platform::test::TempDir dir;
};

} // namespace kivora::mobile::test

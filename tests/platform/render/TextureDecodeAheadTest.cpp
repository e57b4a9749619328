#include "platform/render/Texture.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>

using namespace platform;

namespace {

std::filesystem::path writePng(const std::filesystem::path& file, Uint32 argb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, argb);
    EXPECT_EQ(IMG_SavePNG(s, file.string().c_str()), 0);
    SDL_FreeSurface(s);
    return file;
}

Uint32 firstPixel(const Texture& t) {
    return *static_cast<const Uint32*>(t.surface()->pixels);
}

TEST(TextureDecodeAheadTest, ALoadTakesThePicturePreparedForItOnlyOnce) {
    test::TempDir dir;
    const auto file = writePng(dir / "sheet.png", 0xFF112233);
    Texture::decodeAhead(dir.path() / "." / "sheet.png"); // the same file under another spelling
    auto first = Texture::loadFile(file);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width(), 16);
    EXPECT_EQ(firstPixel(*first), 0xFF112233u);
    // Used up: a later load reads the file as it is then, never an old picture.
    writePng(file, 0xFF445566);
    auto second = Texture::loadFile(file);
    ASSERT_TRUE(second);
    EXPECT_EQ(firstPixel(*second), 0xFF445566u);
}

TEST(TextureDecodeAheadTest, AFailureAheadIsReportedByTheLoadAndUnclaimedPicturesAreLetGo) {
    test::TempDir dir;
    Texture::decodeAhead(dir / "missing.png");
    Texture::decodeAhead(writePng(dir / "unused.png", 0xFFFFFFFF));
    test::LogCapture logs;
    std::string error;
    EXPECT_FALSE(Texture::loadFile(dir / "missing.png", &error));
    EXPECT_NE(error.find("missing.png"), std::string::npos) << error;
    EXPECT_TRUE(logs.contains("missing.png"));
    Texture::dropDecodedAhead(); // the unused one is freed (the leak checker would see it otherwise)
}

} // namespace

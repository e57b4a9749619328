// Pictures from outside: the size a header declares is read before decoding, and one too large is
// refused without its pixels ever being made.

#include "platform/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace platform;

namespace {

enum class Kind { Png, Jpeg, Bmp };

// The file an encoder writes for a plain picture of that size.
std::string encoded(Kind kind, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_TRUE(s);
    if (!s) return {};
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 40, 255));
    // Encoders may seek back, so they write into a buffer large enough for any of them.
    std::string out(std::size_t(w) * std::size_t(h) * 4 + 4096, '\0');
    SDL_RWops* rw = SDL_RWFromMem(out.data(), int(out.size()));
    int rc = -1;
    switch (kind) {
    case Kind::Png:
        rc = IMG_SavePNG_RW(s, rw, 0);
        break;
    case Kind::Jpeg:
        rc = IMG_SaveJPG_RW(s, rw, 0, 80);
        break;
    case Kind::Bmp:
        rc = SDL_SaveBMP_RW(s, rw, 0);
        break;
    }
    SDL_FreeSurface(s);
    EXPECT_EQ(rc, 0) << SDL_GetError();
    out.resize(std::size_t(std::max<Sint64>(0, SDL_RWtell(rw))));
    SDL_RWclose(rw);
    return out;
}

TEST(TextureBytesTest, TheDeclaredSizeDecidesBeforeDecoding) {
    const struct {
        Kind kind;
        int w, h;
        bool loads;
    } cases[] = {
        {Kind::Png, 64, 32, true},
        {Kind::Png, Texture::MAX_BYTES_SIDE + 1, 2, false},
        {Kind::Jpeg, 64, 32, true},
        {Kind::Jpeg, 2, Texture::MAX_BYTES_SIDE + 8, false},
        {Kind::Bmp, 64, 32, true},
        {Kind::Bmp, Texture::MAX_BYTES_SIDE + 1, 1, false},
        {Kind::Png, Texture::MAX_BYTES_SIDE, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.kind)) + ": " + std::to_string(c.w) + " x " + std::to_string(c.h));
        const std::string bytes = encoded(c.kind, c.w, c.h);
        const auto size = Texture::declaredSize(bytes);
        ASSERT_TRUE(size);
        EXPECT_EQ(size->first, c.w);
        EXPECT_EQ(size->second, c.h);
        std::string error;
        const auto texture = Texture::loadBytes(bytes, &error);
        EXPECT_EQ(bool(texture), c.loads) << error;
        if (!c.loads) {
            EXPECT_NE(error.find("declares"), std::string::npos) << error;
        }
    }
}

TEST(TextureBytesTest, AHeaderThatLiesAboutItsSizeIsRefusedAndBrokenFilesFailQuietly) {
    // A small PNG whose header claims a huge canvas: refused from the header alone.
    std::string png = encoded(Kind::Png, 4, 4);
    ASSERT_GE(png.size(), 24u);
    png[16] = '\x00', png[17] = '\x01', png[18] = '\x00', png[19] = '\x00'; // width 65536
    std::string error;
    EXPECT_FALSE(Texture::loadBytes(png, &error));
    EXPECT_NE(error.find("65536"), std::string::npos) << error;

    // Cut-off and unknown files never read past their end and fail as undecodable.
    const std::string jpeg = encoded(Kind::Jpeg, 8, 8);
    for (const std::string& broken : {jpeg.substr(0, 5), jpeg.substr(0, 3), std::string("\xFF\xD8\xFF"),
                                      std::string("GIF8"), std::string("BM"), std::string()}) {
        EXPECT_FALSE(Texture::loadBytes(broken, &error));
    }
}

} // namespace

/*
 * Checks how a picture is cut by a grid into at most nine pieces, first as plain arithmetic and
 * then as drawn pixels. The table cases call the static slicing function alone, so they need no
 * SDL surface. The last test draws a box through a software renderer into memory and looks for
 * pixels where the clear colour still shows, because fractional edges are where rounding could
 * part two neighbouring pieces.
 */
#include "platform/display/NineSlice.h"

#include "platform/render/SdlRenderer.h"
#include "platform/render/Texture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace platform;

namespace {

using Slice = NineSlice::Slice;

// Values are given in field order: picture size, grid in picture pixels, target size, expected
// pieces. A grid reads x, y, width, height, so Rect{0, 0, 10, 10} on a 20-wide picture leaves a
// right column of 10 and, at target width 40, a stretched part of 40 - 10 = 30.
struct SliceCase {
    const char* name;
    float sw, sh;
    std::optional<Rect> grid;
    float tw, th;
    // Pairs of source and target rectangle, row by row from the top left. The whole vector is
    // compared, so order and count matter as well as the numbers, and a piece with no width must
    // be absent rather than empty.
    std::vector<Slice> expected;
};

class NineSliceTest : public ::testing::TestWithParam<SliceCase> {};

TEST_P(NineSliceTest, SlicesKeepCornersAndStretchEdgesAndCentre) {
    const auto& c = GetParam();
    EXPECT_EQ(NineSlice::slices(c.sw, c.sh, c.grid, c.tw, c.th), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NineSliceTest,
    ::testing::Values(
        // 30 x 30 picture, 10-pixel corners, drawn at 100 x 50.
        SliceCase{"grown",
                  30,
                  30,
                  Rect{10, 10, 10, 10},
                  100,
                  50,
                  {{{0, 0, 10, 10}, {0, 0, 10, 10}},
                   {{10, 0, 10, 10}, {10, 0, 80, 10}},
                   {{20, 0, 10, 10}, {90, 0, 10, 10}},
                   {{0, 10, 10, 10}, {0, 10, 10, 30}},
                   {{10, 10, 10, 10}, {10, 10, 80, 30}},
                   {{20, 10, 10, 10}, {90, 10, 10, 30}},
                   {{0, 20, 10, 10}, {0, 40, 10, 10}},
                   {{10, 20, 10, 10}, {10, 40, 80, 10}},
                   {{20, 20, 10, 10}, {90, 40, 10, 10}}}},
        // Narrower than both corners: corners shrink in proportion, the centre column vanishes.
        SliceCase{"narrow",
                  30,
                  30,
                  Rect{10, 10, 10, 10},
                  10,
                  30,
                  {{{0, 0, 10, 10}, {0, 0, 5, 10}},
                   {{20, 0, 10, 10}, {5, 0, 5, 10}},
                   {{0, 10, 10, 10}, {0, 10, 5, 10}},
                   {{20, 10, 10, 10}, {5, 10, 5, 10}},
                   {{0, 20, 10, 10}, {0, 20, 5, 10}},
                   {{20, 20, 10, 10}, {5, 20, 5, 10}}}},
        // A grid touching the left edge has no left column.
        SliceCase{"noLeftColumn",
                  20,
                  10,
                  Rect{0, 0, 10, 10},
                  40,
                  10,
                  {{{0, 0, 10, 10}, {0, 0, 30, 10}}, {{10, 0, 10, 10}, {30, 0, 10, 10}}}},
        SliceCase{"noGridStretchesAll", 20, 10, std::nullopt, 40, 30, {{{0, 0, 20, 10}, {0, 0, 40, 30}}}},
        SliceCase{
            "gridOutsidePicture", 20, 10, Rect{5, 5, 30, 2}, 40, 30, {{{0, 0, 20, 10}, {0, 0, 40, 30}}}},
        SliceCase{"emptyTarget", 20, 10, Rect{5, 5, 5, 2}, 0, 30, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Drawn by the software renderer at a fractional place and scale (a popup box grown from its
// text and scaled to the screen), the slices meet: no background shows between them.
TEST(NineSliceDrawn, SlicesAtAFractionalPlaceLeaveNoSeam) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 32, SDL_PIXELFORMAT_ARGB8888);
    // The renderer draws straight into the surface's pixels, so the surface has to be freed after
    // it.
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(out);
    ASSERT_TRUE(sdl) << SDL_GetError();
    {
        // The inner scope ends the wrapper and the box with its texture while the SDL renderer
        // still exists.
        SdlRenderer renderer(sdl);
        SDL_Surface* red = SDL_CreateRGBSurfaceWithFormat(0, 90, 90, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(red, nullptr, 0xFFFF0000);
        auto box = std::make_shared<NineSlice>(Texture::fromSurface(red), Rect{30, 30, 30, 30});
        for (const float scale : {0.877f, 0.731f, 1.137f}) {
            SCOPED_TRACE(scale);
            renderer.clear(Color{0, 0, 255, 255});
            box->setSize(213.3f, 137.7f);
            box->setPosition(10.37f, 5.61f);
            box->render(renderer, Matrix::scaling(scale, scale), 1.f);
            // SDL may hold draw commands back in a batch; without the flush the pixels read below
            // could be out of date.
            SDL_RenderFlush(sdl);
            // The checked area is drawn in by a pixel, since border pixels may be only partly
            // covered. At scale 0.877 the left edge is 10.37 * 0.877 = 9.09, so counting starts at
            // 10 + 1 = 11.
            const int l = int(std::ceil(10.37f * scale)) + 1, t = int(std::ceil(5.61f * scale)) + 1;
            const int r = int((10.37f + 213.3f) * scale) - 1, b = int((5.61f + 137.7f) * scale) - 1;
            int background = 0;
            // The pitch is in bytes, hence the division by 4, and the mask drops alpha so that
            // only the blue clear colour is matched.
            for (int y = t; y < b; ++y)
                for (int x = l; x < r; ++x)
                    background += (static_cast<const Uint32*>(out->pixels)[y * (out->pitch / 4) + x] &
                                   0xFFFFFF) == 0x0000FF;
            EXPECT_EQ(background, 0);
        }
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(out);
}

} // namespace

/*
 * Checks the bitmap filters in two ways. A table of filter lists is run through the padding
 * calculation, which tells how much room an effect needs around its source. The other tests paint
 * small surfaces in memory, let FilterProcessor change them in place and probe single pixels,
 * placed so that an effect on the wrong side or with the wrong reach is noticed.
 */
#include "platform/render/FilterProcessor.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace platform;

namespace {

struct PaddingCase {
    // Becomes part of the test's name in GoogleTest, so it may hold letters and digits but no
    // spaces.
    const char* name;
    FilterList filters;
    // In the order left, top, right, bottom, as the shadow cases below show: upwards fills the
    // second number, to the right the third.
    FilterPadding expected;
};

class FilterPaddingTest : public ::testing::TestWithParam<PaddingCase> {};

TEST_P(FilterPaddingTest, RoomAroundTheSourceFollowsBlurDistanceAndAngle) {
    EXPECT_EQ(FilterProcessor::padding(GetParam().filters), GetParam().expected);
}

// The same blur both ways; the other settings keep their defaults, and tests change them on the
// returned copy.
GlowFilter glow(float blur, bool inner = false) {
    GlowFilter g;
    g.blurX = g.blurY = blur;
    g.inner = inner;
    return g;
}
DropShadowFilter shadow(float distance, float angle, float blur) {
    DropShadowFilter d;
    d.distance = distance;
    d.angle = angle;
    d.blurX = d.blurY = blur;
    return d;
}
BevelFilter bevel(BevelFilter::Type type, float distance, float blur) {
    BevelFilter b;
    b.type = type;
    b.distance = distance;
    b.blurX = b.blurY = blur;
    return b;
}

// A blur reaches half its size to each side, so glow(8) needs 4. The shadow at 45 degrees needs
// 3.54 + 2 = 5.54, so 6 pixels, right and down, and keeps the blur's 2 on the sides it moves away
// from. In the last case the glow's 4 and the shadow's 1 make 5 on each side, and the distance of
// 4 makes the right side 9.
INSTANTIATE_TEST_SUITE_P(
    Table, FilterPaddingTest,
    ::testing::Values(
        PaddingCase{"none", {}, {0, 0, 0, 0}}, PaddingCase{"outerGlow", {glow(8)}, {4, 4, 4, 4}},
        PaddingCase{"innerGlowNeedsNoRoom", {glow(8, true)}, {0, 0, 0, 0}},
        PaddingCase{"glowQualityThree",
                    {[] {
                        // Quality repeats the blur: half of 4 is 2, three times is 6.
                        GlowFilter g = glow(4);
                        g.quality = 3;
                        return g;
                    }()},
                    {6, 6, 6, 6}},
        // Distance 5 at 45 degrees reaches 3.54 right and down.
        PaddingCase{"shadowDownRight", {shadow(5, 45, 4)}, {2, 2, 6, 6}},
        PaddingCase{"shadowUp", {shadow(10, -90, 0)}, {0, 10, 0, 0}},
        PaddingCase{"innerBevelNeedsNoRoom", {bevel(BevelFilter::Type::Inner, 4, 4)}, {0, 0, 0, 0}},
        PaddingCase{"outerBevelBothSides", {bevel(BevelFilter::Type::Outer, 3, 2)}, {4, 4, 4, 4}},
        PaddingCase{"listAddsUp", {glow(8), shadow(4, 0, 2)}, {5, 5, 9, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

// A transparent 40 x 40 picture with an opaque white 20 x 20 square in the middle.
struct Canvas {
    // Owned by the Canvas and freed in its destructor, so a Canvas must not be copied.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_ARGB8888);
    Canvas() {
        SDL_FillRect(s, nullptr, 0);
        // Covers columns and rows 10 to 29; the probes in the tests are chosen from these edges.
        SDL_Rect sq{10, 10, 20, 20};
        SDL_FillRect(s, &sq, 0xFFFFFFFF);
    }
    ~Canvas() { SDL_FreeSurface(s); }
    // The pitch is in bytes and a row may be longer than its pixels, so it is divided by 4 to step
    // in 32-bit pixels. There is no range check: x and y must lie in 0 to 39.
    Uint32 at(int x, int y) const { return static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x]; }
    int alpha(int x, int y) const { return int(at(x, y) >> 24); }
    int red(int x, int y) const { return int((at(x, y) >> 16) & 0xFF); }
    int green(int x, int y) const { return int((at(x, y) >> 8) & 0xFF); }
    int blue(int x, int y) const { return int(at(x, y) & 0xFF); }
};

TEST(FilterProcessorTest, OuterGlowColoursTheRimAndLeavesTheShape) {
    Canvas c;
    GlowFilter g = glow(6);
    g.color = 0x00FF00;
    // The blurred rim is thin at its outer part; the strength multiplies it, so that two pixels
    // outside the edge it is still nearly opaque.
    g.strength = 4;
    FilterProcessor::apply(c.s, {g});
    EXPECT_GT(c.alpha(8, 20), 200) << "just outside the left edge";
    // Full green even where alpha may be below 255: the result holds straight colours, not
    // premultiplied ones.
    EXPECT_EQ(c.green(8, 20), 255);
    EXPECT_EQ(c.red(8, 20), 0);
    EXPECT_EQ(c.alpha(1, 1), 0) << "far corner stays clear";
    EXPECT_EQ(c.at(20, 20), 0xFFFFFFFFu) << "the shape itself is unchanged";
}

TEST(FilterProcessorTest, DropShadowFallsTowardsItsAngle) {
    Canvas c;
    // 5 at 45 degrees is 3.54 each way, in whole pixels 4, which moves the square's last row and
    // column from 29 to 33, the pixel probed next.
    FilterProcessor::apply(c.s, {shadow(5, 45, 0)});
    EXPECT_GT(c.alpha(33, 33), 200) << "below right of the square";
    EXPECT_EQ(c.red(33, 33), 0);
    EXPECT_EQ(c.alpha(7, 7), 0) << "nothing above left";
}

TEST(FilterProcessorTest, InnerBevelLightsTheEdgeFacingTheLight) {
    Canvas c;
    BevelFilter b = bevel(BevelFilter::Type::Inner, 2, 2);
    b.highlightColor = 0xFFFFFF;
    b.shadowColor = 0x000000;
    FilterProcessor::apply(c.s, {b});
    // A white highlight on a white square can't be seen, so this only shows that no shadow fell
    // here; the lower right corner carries the proof of shading.
    EXPECT_EQ(c.at(11, 11), 0xFFFFFFFFu) << "top left stays light";
    EXPECT_LT(c.red(28, 28), 128) << "bottom right is shaded";
    EXPECT_EQ(c.alpha(5, 5), 0) << "an inner bevel draws nothing outside";
}

TEST(FilterProcessorTest, OuterBevelShadesAroundTheShapeAndLeavesOrKnocksOutTheShapeItself) {
    for (bool knockout : {false, true}) {
        SCOPED_TRACE(knockout ? "knocked out" : "kept");
        Canvas c;
        BevelFilter b = bevel(BevelFilter::Type::Outer, 3, 2);
        b.highlightColor = 0xFF0000;
        b.shadowColor = 0x0000FF;
        b.angle = 45; // light from the upper left
        b.knockout = knockout;
        FilterProcessor::apply(c.s, {b});
        // Both probes lie two pixels outside a corner of the square, at 10 and at 29. Red and blue
        // tell the lit side from the shaded one.
        EXPECT_GT(c.alpha(8, 8), 0) << "lit outside the upper left corner";
        EXPECT_EQ(c.red(8, 8), 255);
        EXPECT_GT(c.alpha(31, 31), 0) << "shaded outside the lower right corner";
        EXPECT_EQ(c.blue(31, 31), 255);
        EXPECT_EQ(c.alpha(1, 38), 0) << "far corner stays clear";
        // Knocking out clears the whole pixel, colour included, so it is compared with 0 and not
        // just by alpha.
        EXPECT_EQ(c.at(20, 20), knockout ? 0u : 0xFFFFFFFFu);
        EXPECT_EQ(c.at(10, 29), knockout ? 0u : 0xFFFFFFFFu) << "the shape's own edge";
    }
}

TEST(FilterProcessorTest, EllipseMaskClearsTheCorners) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xFFFF0000);
    // Centre 10, 10 and radius 10 make a circle that touches all four sides. The corner pixel is
    // more than 13 away from the centre and falls outside.
    FilterProcessor::applyMask(s, Mask::circle(10, 10, 10));
    auto px = [s](int x, int y) { return static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x]; };
    EXPECT_EQ(px(0, 0) >> 24, 0u);
    EXPECT_EQ(px(10, 10), 0xFFFF0000u);
    SDL_FreeSurface(s);
}

TEST(FilterProcessorTest, UnpremultiplyRestoresColourOfHalfTransparentPixels) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    static_cast<Uint32*>(s->pixels)[0] = 0x80800000; // red 255 premultiplied by half
    FilterProcessor::unpremultiply(s);
    // Red 128 at alpha 128 becomes 128 * 255 / 128 = 255, while alpha stays as it was.
    EXPECT_EQ(static_cast<Uint32*>(s->pixels)[0], 0x80FF0000u);
    SDL_FreeSurface(s);
}

TEST(FilterProcessorTest, OffsetPointsAlongTheAngleWithYDown) {
    const Point p = FilterProcessor::offset(10, 90);
    // Compared with a tolerance, since the cosine of 90 degrees isn't exactly 0 in floating point.
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.y, 10, 1e-4);
}

} // namespace

// Draws a test scene with the SDL software renderer into display-screenshot.png (in the folder the
// test runs in, the build folder under CTest) and checks a handful of its pixels.

#include "platform/display/Bitmap.h"
#include "platform/display/FontLibrary.h"
#include "platform/display/Label.h"
#include "platform/display/NineSlice.h"
#include "platform/display/PictureLoader.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/render/SdlRenderer.h"
#include "platform/timing/Clock.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace platform;

namespace {

struct Rgb {
    int r, g, b;
};

// Everything is drawn into a surface in memory, so the test needs no window and can read the
// result directly. The raw SDL handles start as null because TearDown also runs when an assertion
// stops SetUp halfway.
class DisplayScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        clock = std::make_shared<Clock>();
        Clock::setCurrent(clock);
        PictureLoader::setCurrent(nullptr);
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1024, 600, 32, SDL_PIXELFORMAT_ARGB8888);
        // The software renderer draws into this surface but does not own it, so the surface is
        // freed separately, after the renderer.
        sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_TRUE(sdl) << SDL_GetError();
        renderer = std::make_shared<SdlRenderer>(sdl);
    }
    void TearDown() override {
        // Goes from user to used: display objects first, including removed ones still waiting for
        // release, then the wrapper, the SDL renderer it was given, the surface, and SDL itself
        // last.
        stage.reset();
        DisplayObject::releaseRemovedObjects();
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
        Clock::setCurrent(nullptr);
        SDL_Quit();
    }

    // A picture file filled with one colour, with an optional inner rectangle of another.
    std::filesystem::path picture(const std::string& name, int w, int h, Uint32 argb, SDL_Rect inner = {},
                                  Uint32 innerArgb = 0) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, argb);
        // The default rectangle has zero width and means a single colour, so no second fill is
        // made.
        if (inner.w > 0) SDL_FillRect(s, &inner, innerArgb);
        const auto file = dir / name;
        // A non-fatal check is used since the fatal kind returns without a value, which does not
        // compile in a function that returns a path.
        EXPECT_EQ(IMG_SavePNG(s, file.string().c_str()), 0);
        SDL_FreeSurface(s);
        return file;
    }

    Rgb pixel(int x, int y) const {
        // The pitch is in bytes and a pixel takes four, so dividing gives the row length in
        // pixels, including any padding. Coordinates must lie within 1024 by 600, as nothing
        // checks them here.
        const Uint32 p = static_cast<const Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x];
        return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
    }
    // The default tolerance of 2 absorbs rounding from blending; callers pass 0 where the colour
    // should arrive unblended.
    void expectPixel(int x, int y, Rgb want, int tolerance = 2) const {
        const Rgb got = pixel(x, y);
        EXPECT_NEAR(got.r, want.r, tolerance) << "at " << x << "," << y;
        EXPECT_NEAR(got.g, want.g, tolerance) << "at " << x << "," << y;
        EXPECT_NEAR(got.b, want.b, tolerance) << "at " << x << "," << y;
    }

    test::TempDir dir;
    std::shared_ptr<Clock> clock;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::shared_ptr<SdlRenderer> renderer;
    // Created with the fixture, before SDL is started, so the stage itself must not need SDL at
    // that point.
    std::shared_ptr<Stage> stage = Stage::create();
};

// The theme's text look at scale 1, size 46.
FilterList textFilters() {
    BevelFilter bevel;
    bevel.distance = 1.5f;
    bevel.highlightAlpha = 0.6f;
    bevel.shadowColor = 0x00CCFF;
    bevel.shadowAlpha = 0.6f;
    bevel.blurX = bevel.blurY = 2;
    GlowFilter glow;
    glow.color = 0x0C473C;
    glow.blurX = glow.blurY = 5;
    glow.strength = 10;
    DropShadowFilter shadow;
    shadow.distance = 5;
    shadow.alpha = 0.3f;
    shadow.blurX = shadow.blurY = 5;
    // The three effects are handed over as one ordered list, which both large labels share.
    return {bevel, glow, shadow};
}

TEST_F(DisplayScreenshotTest, SceneWithPicturesLabelsNineSliceAndDimmedOverlay) {
    const auto bgFile = picture("bg.png", 64, 64, 0xFF336699);
    const auto spriteFile = picture("sprite.png", 40, 40, 0xFFDD2222, {10, 10, 20, 20}, 0xFFFFFFFF);
    const auto squareFile = picture("square.png", 100, 100, 0xFFFFDD00);
    const auto panelFile = picture("panel.png", 30, 30, 0xFF202020, {10, 10, 10, 10}, 0xFFC0C0C0);

    auto bg = std::make_shared<Bitmap>();
    bg->setSourceFile(bgFile);
    // The size is set before the picture has loaded, and must still hold after the 64 by 64 file
    // arrives.
    bg->setSize(1024, 600);
    stage->addChild(bg);
    for (int i = 0; i < 6; ++i) {
        auto sprite = std::make_shared<Bitmap>();
        sprite->setSourceFile(spriteFile);
        // The sprites start at x 50, 120, 190, 260, 330 and 400. Only the last is turned and
        // smoothed, and the pixel checks use the upright first one, whose edges are exact.
        sprite->setPosition(50.f + float(i) * 70.f, 50);
        if (i == 5) {
            sprite->setRotation(45);
            sprite->setSmoothing(true);
        }
        stage->addChild(sprite);
    }
    auto lens = std::make_shared<Bitmap>();
    lens->setSourceFile(squareFile);
    lens->setPosition(600, 30);
    lens->setMask(Mask::circle(50, 50, 50));
    stage->addChild(lens);
    auto clipped = std::make_shared<Shape>();
    clipped->graphics().fillRect(0, 0, 100, 100, 0x22CC22);
    // Lies at y 180 on the stage and is 4 thick. It runs to x 1000, well past the mask's right
    // edge at 900, so samples at x 870 and 930 on it fall inside and outside.
    clipped->graphics().line(0, 150, 150, 150, 4, 0xFFFFFF);
    clipped->setPosition(850, 30);
    clipped->setMask(Mask::rectangle(0, 0, 50, 200));
    stage->addChild(clipped);
    auto title = std::make_shared<Label>("Hidden scene");
    title->setFontSize(46);
    title->setColor(0xFFFFFF);
    title->setFilters(textFilters());
    title->setPosition(50, 180);
    stage->addChild(title);
    auto frame = std::make_shared<NineSlice>();
    frame->setSourceFile(panelFile);
    // On the 30 by 30 picture this leaves borders 10 wide. At 300 by 150 the corners keep their
    // size and the middle grows to 280 by 130.
    frame->setScaleGrid(Rect{10, 10, 10, 10});
    frame->setPosition(50, 300);
    frame->setSize(300, 150);
    stage->addChild(frame);

    // The popup over the dimmed scene.
    auto dim = std::make_shared<Shape>();
    // Black at half alpha halves what was added before it. The popup is added afterwards and keeps
    // its full colours, which the checks rely on.
    dim->graphics().fillRect(0, 0, 1024, 600, 0x000000, 0.5f);
    stage->addChild(dim);
    auto popup = std::make_shared<DisplayObjectContainer>();
    popup->setPosition(420, 250);
    stage->addChild(popup);
    auto box = std::make_shared<NineSlice>();
    box->setSourceFile(panelFile);
    box->setScaleGrid(Rect{10, 10, 10, 10});
    box->setSize(400, 220);
    popup->addChild(box);
    auto caption = std::make_shared<Label>("Well done!");
    caption->setFontSize(46);
    caption->setColor(0xFFFFFF);
    caption->setTextAlign(TextAlign::Center);
    caption->setWidth(400);
    caption->setY(20);
    caption->setFilters(textFilters());
    popup->addChild(caption);
    auto spaced = std::make_shared<Label>("S P A C E D");
    spaced->setFontFamily(FontLibrary::WORD_DEFAULT);
    spaced->setFontSize(24);
    spaced->setColor(0x000000);
    spaced->setLetterSpacing(3);
    spaced->setHorizontalScale(1.3f);
    spaced->setPosition(40, 150);
    popup->addChild(spaced);

    clock->advance(0); // the pictures arrive
    ASSERT_TRUE(bg->loaded() && frame->loaded() && box->loaded() && lens->loaded());

    // Has to follow the clock step: before it, the bitmaps and panels would have no picture to
    // draw.
    stage->render(*renderer);
    const auto out = std::filesystem::current_path() / "display-screenshot.png";
    ASSERT_EQ(IMG_SavePNG(surface, out.string().c_str()), 0);

    // Integer halves of the background colour 0x336699, that is 25, 51 and 76; the tolerance
    // covers a renderer that rounds the other way.
    const Rgb dimBg{0x33 / 2, 0x66 / 2, 0x99 / 2};
    expectPixel(1000, 580, dimBg);                       // background under the overlay
    expectPixel(55, 55, {0xDD / 2, 0x22 / 2, 0x22 / 2}); // a sprite's red rim
    expectPixel(70, 70, {0x80, 0x80, 0x80});             // its white centre, dimmed
    expectPixel(650, 80, {0x80, 0x6E, 0});               // inside the lens
    expectPixel(603, 33, dimBg);                         // the lens's masked corner shows the scene
    expectPixel(870, 50, {0x11, 0x66, 0x11});            // inside the rectangle mask
    expectPixel(930, 100, dimBg);                        // clipped off by it
    expectPixel(870, 180, {0x80, 0x80, 0x80});           // the thick line, inside the mask
    expectPixel(930, 180, dimBg);                        // and clipped
    expectPixel(55, 305, {0x10, 0x10, 0x10});            // nine-slice corner, dimmed
    expectPixel(200, 305, {0x10, 0x10, 0x10});           // its stretched top edge
    // The centre colour 0xC0 halved by the overlay is 0x60, while the same picture in the popup
    // shows the full 0xC0.
    expectPixel(200, 375, {0x60, 0x60, 0x60});           // its stretched centre
    expectPixel(425, 255, {0x20, 0x20, 0x20}, 0);        // popup frame corner, above the overlay
    expectPixel(810, 460, {0x20, 0x20, 0x20}, 0);        // its far corner (420 + 400 - 10, 250 + 220 - 10)
    expectPixel(620, 440, {0xC0, 0xC0, 0xC0}, 0);        // its centre

    // The caption shows white text with its dark green glow around it.
    int white = 0, glow = 0;
    // The scan covers the caption's band within the popup. The panel's own greys, 0x20 and 0xC0,
    // match neither test: 192 is below the white limit of 230, and 32 is below the green minimum
    // of 50. The glow colour (12, 71, 60) fits the second.
    for (int y = 265; y < 330; ++y)
        for (int x = 430; x < 810; ++x) {
            const Rgb p = pixel(x, y);
            if (p.r > 230 && p.g > 230 && p.b > 230) ++white;
            if (p.r < 40 && p.g > 50 && p.g < 110 && p.b < 90) ++glow;
        }
    // Counts are used instead of fixed positions, so the check does not depend on where single
    // glyph edges fall.
    EXPECT_GT(white, 200);
    EXPECT_GT(glow, 200);
}

// A box drawn at a fractional place and scale, as a scaled popup draws it: its slices meet without a
// seam, so nothing behind shows through.
TEST_F(DisplayScreenshotTest, ANineSliceAtAFractionalPlaceAndScaleLeavesNoSeamBetweenItsSlices) {
    const auto panelFile = picture("panel.png", 30, 30, 0xFF202020, {10, 10, 10, 10}, 0xFF404040);
    auto behind = std::make_shared<Shape>();
    behind->graphics().fillRect(0, 0, 1024, 600, 0xFFFFFF);
    stage->addChild(behind);
    auto box = std::make_shared<NineSlice>();
    box->setSourceFile(panelFile);
    box->setScaleGrid(Rect{10, 10, 10, 10});
    box->setPosition(100.3f, 50.6f);
    box->setSize(537.7f, 413.3f);
    box->setScale(0.781f);
    stage->addChild(box);
    clock->advance(0);
    ASSERT_TRUE(box->loaded());
    stage->render(*renderer);

    const Rect drawn = box->getBounds(nullptr);
    int seen = 0;
    for (int y = int(std::ceil(drawn.y)) + 1; y < int(drawn.bottom()) - 1; ++y)
        for (int x = int(std::ceil(drawn.x)) + 1; x < int(drawn.right()) - 1; ++x)
            seen += pixel(x, y).r > 0x80;
    EXPECT_EQ(seen, 0) << "pixels of the white sheet behind the box";
}

} // namespace

// A subtree under an ellipse mask is drawn and masked on the renderer's side, in a layer the renderer
// keeps. It must look as the same subtree made in CPU pixels and masked there does (the reference
// renderer below keeps no layers), wherever it stands, however it moves, and after the device let
// go of its render targets' pixels.
#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Shape.h"
#include "platform/render/SdlRenderer.h"
#include "platform/timing/Clock.h"
#include "support/PixelCompositesRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr int W = 320, H = 240;

enum class Alpha { Opaque, Fading, SoftEdge };

// A picture with detail everywhere: colour ramps, and an alpha that is full, falls to the right, or
// is half at the outermost pixels only (as a picture drawn smoothed has it).
std::shared_ptr<Texture> picture(int w, int h, Alpha alpha) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            const Uint32 a = alpha == Alpha::Fading             ? Uint32(255 - x * 200 / w)
                             : alpha == Alpha::SoftEdge && edge ? 128
                                                                : 255;
            row[x] = (a << 24) | (Uint32(200 + x * 55 / w) << 16) | (Uint32(y * 255 / h) << 8) |
                     Uint32((x + y) % 64 + 150);
        }
    }
    return Texture::fromSurface(s);
}

struct Difference {
    int largest = 0;
    Point where;
};

class MaskedLayerPixelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        Clock::setCurrent(std::make_shared<Clock>());
        useOutput(W, H);
        // Dark behind, so that any of the picture showing where it should not shows plainly.
        auto back = std::make_shared<Shape>();
        back->graphics().fillRect(0, 0, float(W), float(H), 0x102030);
        root->addChild(back);
    }
    void TearDown() override {
        root.reset();
        lens.reset();
        content.reset();
        DisplayObject::releaseRemovedObjects();
        dropOutput();
        Clock::setCurrent(nullptr);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    // A software renderer over a width x height picture, the W x H scene scaled into it.
    void useOutput(int width, int height) {
        dropOutput();
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_TRUE(sdl) << SDL_GetError();
        SDL_RenderSetLogicalSize(sdl, W, H);
        ours = std::make_unique<SdlRenderer>(sdl);
        reference = std::make_unique<test::PixelCompositesRenderer>(*ours);
    }
    void dropOutput() {
        reference.reset();
        ours.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
        sdl = nullptr;
        surface = nullptr;
    }
    // The lens: a picture larger than the opening, under a circle, as a magnifier has it.
    void makeLens(Alpha alpha, float radius = 60) {
        lens = std::make_shared<DisplayObjectContainer>();
        lens->setMask(Mask::circle(radius + 10, radius + 10, radius));
        lens->setMaskedContentMoves(true);
        content = std::make_shared<Bitmap>(picture(400, 300, alpha));
        content->setSmoothing(true);
        lens->addChild(content);
        root->addChild(lens);
    }
    std::vector<Uint32> draw(Renderer& r) {
        r.clear(Color{0, 0, 0, 255});
        root->render(r, Matrix{}, 1.f);
        SDL_RenderFlush(sdl);
        std::vector<Uint32> out;
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                              y * surface->pitch);
            out.insert(out.end(), row, row + surface->w);
        }
        return out;
    }
    Difference compare(const std::vector<Uint32>& a, const std::vector<Uint32>& b) const {
        Difference d;
        for (std::size_t i = 0; i < a.size(); ++i)
            for (int shift : {0, 8, 16}) {
                const int diff = std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF));
                if (diff > d.largest) d = {diff, {float(int(i) % surface->w), float(int(i) / surface->w)}};
            }
        return d;
    }
    // Ours against the reference, both drawn now.
    Difference drawBoth() {
        const auto made = draw(*reference);
        return compare(draw(*ours), made);
    }
    Uint32 pixelAt(int x, int y) const {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                               y * surface->pitch)[x];
    }

    // Rounding apart (the reference divides the drawing's colour by its alpha, ours never does).
    static constexpr int TOLERANCE = 3;

    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<SdlRenderer> ours;
    std::unique_ptr<test::PixelCompositesRenderer> reference;
    std::shared_ptr<DisplayObjectContainer> root = std::make_shared<DisplayObjectContainer>();
    std::shared_ptr<DisplayObjectContainer> lens;
    std::shared_ptr<Bitmap> content;
};

TEST_F(MaskedLayerPixelsTest, LooksAsTheMaskMadeInCpuPixels) {
    struct Case {
        const char* what;
        Alpha pictureAlpha;
        float x, y; // the lens's place
        Point picturePlace = {-70, -40};
        float alpha = 1, scale = 1;
        int outputScale = 1;
        bool clipped = false; // inside a parent whose rectangle mask cuts the lens
    };
    const Case cases[] = {
        {"an opaque picture, inside the window", Alpha::Opaque, 90, 50},
        {"a picture fading out", Alpha::Fading, 90, 50},
        {"a picture with a soft edge, over all of the opening", Alpha::SoftEdge, 90, 50},
        {"a picture with a soft edge, its edge in the opening", Alpha::SoftEdge, 90, 50, {40, 30}},
        {"at the window's left and top edges", Alpha::Opaque, -45, -30},
        {"at the window's right and bottom edges", Alpha::Opaque, W - 80, H - 70},
        {"faded", Alpha::Opaque, 60, 40, {-70, -40}, 0.6f},
        {"a fading picture, faded", Alpha::Fading, 60, 40, {-70, -40}, 0.6f},
        {"enlarged", Alpha::Opaque, 40, 20, {-70, -40}, 1, 1.5f},
        {"on an output twice the window", Alpha::Opaque, 90, 50, {-70, -40}, 1, 1, 2},
        {"cut by a parent's rectangle", Alpha::Opaque, 90, 50, {-70, -40}, 1, 1, 1, true},
        {"at a fraction of a pixel", Alpha::Opaque, 90.5f, 50.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        useOutput(W * c.outputScale, H * c.outputScale);
        makeLens(c.pictureAlpha);
        content->setPosition(c.picturePlace.x, c.picturePlace.y);
        lens->setPosition(c.x, c.y);
        lens->setAlpha(c.alpha);
        lens->setScale(c.scale);
        std::shared_ptr<DisplayObjectContainer> cut;
        if (c.clipped) {
            root->removeChild(lens);
            cut = std::make_shared<DisplayObjectContainer>();
            cut->setMask(Mask::rectangle(0, 0, 180, 140));
            cut->addChild(lens);
            root->addChild(cut);
        }
        const Difference d = drawBoth();
        EXPECT_LE(d.largest, TOLERANCE) << "at " << d.where.x << "," << d.where.y;
        // The picture shows in the opening.
        const Point centre = lens->localToGlobal({70, 70});
        if (centre.x >= 0 && centre.y >= 0 && centre.x < W && centre.y < H) {
            EXPECT_NE(pixelAt(int(centre.x) * c.outputScale, int(centre.y) * c.outputScale) & 0xFFFFFF,
                      0x102030u);
        }
        // Drawn again from what the renderer kept.
        const auto kept = draw(*ours);
        const Difference again = compare(kept, draw(*reference));
        EXPECT_LE(again.largest, TOLERANCE) << "drawn again, at " << again.where.x << "," << again.where.y;
        root->removeChild(cut ? std::static_pointer_cast<DisplayObject>(cut) : lens);
    }
}

// The picture moves under the opening and the opening over the window, a frame each, as a finger
// drags a magnifier; each frame shows where things are now.
TEST_F(MaskedLayerPixelsTest, AMovingLensShowsEachFrameWhereItIs) {
    makeLens(Alpha::Opaque);
    const struct {
        float lensX, lensY, pictureX, pictureY;
    } steps[] = {
        {90, 50, -70, -40},     {92, 51, -74, -42},     {120, 80, -130, -100}, {-40, 60, 20, -60},
        {W - 90, -20, -250, 0}, {W - 90, -20, -250, 0}, {10, 10, 0, 0},
    };
    int step = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE("step " + std::to_string(step++));
        lens->setPosition(s.lensX, s.lensY);
        content->setPosition(s.pictureX, s.pictureY);
        // Only our own drawing in between: the layer alone follows the moves.
        const auto drawn = draw(*ours);
        const Difference d = compare(drawn, draw(*reference));
        EXPECT_LE(d.largest, TOLERANCE) << "at " << d.where.x << "," << d.where.y;
    }
}

// A device may let go of what its render targets held (SDL says so with a notice); a layer kept from
// before is drawn again, never shown stale.
TEST_F(MaskedLayerPixelsTest, ALayerIsDrawnAgainWhenTheTargetsWereReset) {
    makeLens(Alpha::Opaque);
    content->setPosition(-70, -40);
    lens->setPosition(90, 50);
    draw(*ours);
    // What the layer would show after the device lost it and nothing in the tree changed: here the
    // picture's pixels change while the tree hears nothing, so only a new drawing shows them.
    SDL_FillRect(content->texture()->surface(), nullptr, 0xFF20E040);
    content->texture()->markPixelsChanged();
    SDL_Event reset{};
    reset.type = SDL_RENDER_TARGETS_RESET;
    SDL_PushEvent(&reset);

    draw(*ours);
    const Point centre = lens->localToGlobal({70, 70});
    EXPECT_EQ(pixelAt(int(centre.x), int(centre.y)), 0xFF20E040u);
    const auto afterReset = draw(*ours);
    const Difference d = compare(afterReset, draw(*reference));
    EXPECT_LE(d.largest, TOLERANCE) << "at " << d.where.x << "," << d.where.y;
}

} // namespace

// Filtered and masked subtrees are drawn into CPU pixels. They must look as they did when they were
// drawn into a render target that was then read back: the reference below does exactly that.
#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/render/FilterProcessor.h"
#include "platform/render/SdlRenderer.h"
#include "platform/timing/Clock.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

using namespace platform;

namespace {

constexpr int W = 240, H = 180;

// A smooth picture whose alpha falls from opaque at the left to clear at the right.
std::shared_ptr<Texture> fadingPicture(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            const Uint32 a = Uint32(255 - x * 255 / w), r = Uint32(x * 255 / w), g = Uint32(y * 255 / h);
            row[x] = (a << 24) | (r << 16) | (g << 8) | 0x40;
        }
    }
    return Texture::fromSurface(s);
}

Uint32 pixelAt(const SDL_Surface* s, int x, int y) {
    return static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
}

int largestDifference(const SDL_Surface* a, const SDL_Surface* b) {
    int worst = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x)
            for (int shift : {0, 8, 16, 24})
                worst = std::max(worst, std::abs(int((pixelAt(a, x, y) >> shift) & 0xFF) -
                                                 int((pixelAt(b, x, y) >> shift) & 0xFF)));
    return worst;
}

class CompositePixelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::setCurrent(std::make_shared<Clock>());
        ours = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
        before = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
        oursSdl = SDL_CreateSoftwareRenderer(ours);
        beforeSdl = SDL_CreateSoftwareRenderer(before);
        oursRenderer = std::make_unique<SdlRenderer>(oursSdl);
        beforeRenderer = std::make_unique<SdlRenderer>(beforeSdl);
    }
    void TearDown() override {
        oursRenderer.reset();
        beforeRenderer.reset();
        SDL_DestroyRenderer(oursSdl);
        SDL_DestroyRenderer(beforeSdl);
        SDL_FreeSurface(ours);
        SDL_FreeSurface(before);
        DisplayObject::releaseRemovedObjects();
        Clock::setCurrent(nullptr);
    }

    // The subtree drawn into a render target, read back, filtered and masked on the CPU, and drawn
    // where the object is: how composites were made before.
    void drawReadBack(DisplayObject& object) {
        SdlRenderer& r = *beforeRenderer;
        const Matrix m = object.localMatrix();
        float scale = std::max(m.scaleX(), m.scaleY());
        const FilterList filters = object.filters();
        const std::optional<Mask> mask = object.mask();
        Rect area = object.localBounds();
        const FilterPadding pad = FilterProcessor::padding(filters);
        area = {area.x - pad.left / scale, area.y - pad.top / scale,
                area.width + (pad.left + pad.right) / scale, area.height + (pad.top + pad.bottom) / scale};
        if (mask) area = area.intersected(mask->rect);
        const int w = std::max(1, int(std::ceil(area.width * scale)));
        const int h = std::max(1, int(std::ceil(area.height * scale)));
        const Matrix inner = Matrix::scaling(scale, scale) * Matrix::translation(-area.x, -area.y);

        // The subtree alone, at exactly `inner` (an inverted matrix would leave rounding behind).
        const float alpha = object.alpha(), x = object.x(), y = object.y(), rotation = object.rotation();
        const float scaleX = object.scaleX(), scaleY = object.scaleY();
        object.setFilters({});
        object.setMask(std::nullopt);
        object.setAlpha(1);
        object.setPosition(0, 0);
        object.setRotation(0);
        object.setScale(1);
        auto target = r.createRenderTarget(w, h);
        ASSERT_TRUE(target);
        r.pushRenderTarget(target);
        r.clear(Color{0, 0, 0, 0});
        object.render(r, inner, 1.f);
        SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Rect all{0, 0, w, h};
        ASSERT_EQ(
            SDL_RenderReadPixels(r.sdl(), &all, SDL_PIXELFORMAT_ARGB8888, pixels->pixels, pixels->pitch), 0);
        r.popRenderTarget();
        object.setFilters(filters);
        object.setMask(mask);
        object.setAlpha(alpha);
        object.setPosition(x, y);
        object.setRotation(rotation);
        object.setScale(scaleX, scaleY);

        FilterProcessor::unpremultiply(pixels);
        FilterProcessor::apply(pixels, filters);
        if (mask) {
            Mask inPixels = *mask;
            inPixels.rect = inner.mapRect(mask->rect);
            FilterProcessor::applyMask(pixels, inPixels);
        }
        auto picture = Texture::fromSurface(pixels);
        const Rect dst{area.x, area.y, float(picture->width()) / scale, float(picture->height()) / scale};
        r.drawTexture(*picture, {0, 0, float(w), float(h)}, dst, m, alpha, true);
    }

    void drawOurs(DisplayObject& object) {
        oursRenderer->clear(Color{40, 50, 60, 255});
        object.render(*oursRenderer, Matrix{}, 1.f);
        SDL_RenderFlush(oursSdl);
    }
    // Draws the object on both outputs, ours through the display tree.
    void drawBoth(DisplayObject& object) {
        beforeRenderer->clear(Color{40, 50, 60, 255});
        drawReadBack(object);
        SDL_RenderFlush(beforeSdl);
        drawOurs(object);
    }

    SDL_Surface* ours = nullptr;
    SDL_Surface* before = nullptr;
    SDL_Renderer* oursSdl = nullptr;
    SDL_Renderer* beforeSdl = nullptr;
    std::unique_ptr<SdlRenderer> oursRenderer;
    std::unique_ptr<SdlRenderer> beforeRenderer;
};

TEST_F(CompositePixelsTest, CompositesLookAsTheReadBackOnesDid) {
    GlowFilter glow;
    glow.color = 0xFFCC00;
    glow.blurX = glow.blurY = 10;
    DropShadowFilter shadow;
    shadow.distance = 6;
    shadow.blurX = shadow.blurY = 5;
    BevelFilter bevel;
    struct Case {
        const char* what;
        FilterList filters;
        std::optional<Mask> mask;
        float x, y, scale, rotation, alpha;
        bool nestedGlow; // a filtered child inside the filtered object
    };
    const Case cases[] = {
        {"glow around a fading picture", {glow}, std::nullopt, 30, 20, 1, 0, 1, false},
        {"shadow and bevel, scaled up", {shadow, bevel}, std::nullopt, 20.5f, 10.25f, 1.6f, 0, 1, false},
        {"shadow, rotated and faded", {shadow}, std::nullopt, 110, 20, 1, 25, 0.6f, false},
        {"ellipse mask, rotated", {}, Mask::ellipse(10, 5, 90, 60), 60, 30, 1, -15, 1, false},
        {"glow inside a shadow", {shadow}, std::nullopt, 40, 30, 1, 0, 1, true},
    };
    for (const auto& c : cases) {
        auto object = std::make_shared<DisplayObjectContainer>();
        auto picture = std::make_shared<Bitmap>(fadingPicture(120, 80));
        picture->setPosition(4, 6);
        object->addChild(picture);
        auto box = std::make_shared<Shape>();
        box->graphics().fillRect(0, 0, 50, 30, 0x2080FF);
        box->setPosition(60, 40);
        box->setAlpha(0.7f);
        if (c.nestedGlow) box->setFilters({glow});
        object->addChild(box);
        object->setFilters(c.filters);
        object->setMask(c.mask);
        object->setPosition(c.x, c.y);
        object->setScale(c.scale);
        object->setRotation(c.rotation);
        object->setAlpha(c.alpha);

        drawBoth(*object);
        EXPECT_LE(largestDifference(ours, before), 2) << c.what;
        // Drawn from the cache the second time, still the same.
        drawOurs(*object);
        EXPECT_LE(largestDifference(ours, before), 2) << c.what << ", drawn again";
    }
}

// A picture taken of a subtree (the zoom lens's snapshot) is made in CPU pixels, so that a masked
// or filtered object can draw it later; it shows what a render target showed.
TEST_F(CompositePixelsTest, APictureOfASubtreeHasCpuPixelsAndCanBeDrawnUnderAMask) {
    auto scene = std::make_shared<DisplayObjectContainer>();
    scene->addChild(std::make_shared<Bitmap>(fadingPicture(160, 120)));
    auto box = std::make_shared<Shape>();
    box->graphics().fillRect(0, 0, 40, 40, 0xFF2020);
    box->setPosition(100, 70);
    scene->addChild(box);

    auto snapshot = Stage::drawToTexture(*oursRenderer, *scene, 160, 120, Matrix::scaling(0.5f, 0.5f));
    ASSERT_TRUE(snapshot);
    ASSERT_NE(snapshot->surface(), nullptr);
    auto target = beforeRenderer->createRenderTarget(160, 120);
    beforeRenderer->pushRenderTarget(target);
    beforeRenderer->clear(Color{0, 0, 0, 0});
    scene->render(*beforeRenderer, Matrix::scaling(0.5f, 0.5f), 1.f);
    SDL_Surface* readBack = SDL_CreateRGBSurfaceWithFormat(0, 160, 120, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect all{0, 0, 160, 120};
    ASSERT_EQ(SDL_RenderReadPixels(beforeRenderer->sdl(), &all, SDL_PIXELFORMAT_ARGB8888, readBack->pixels,
                                   readBack->pitch),
              0);
    beforeRenderer->popRenderTarget();
    EXPECT_LE(largestDifference(snapshot->surface(), readBack), 2);
    SDL_FreeSurface(readBack);

    // The lens: the snapshot under an ellipse mask.
    auto lens = std::make_shared<DisplayObjectContainer>();
    lens->addChild(std::make_shared<Bitmap>(snapshot));
    lens->setMask(Mask::ellipse(10, 10, 60, 50));
    lens->setPosition(30, 20);
    drawBoth(*lens);
    EXPECT_LE(largestDifference(ours, before), 2);
    const Uint32 inside = pixelAt(ours, 30 + 40, 20 + 35);
    EXPECT_NE(inside & 0xFFFFFF, 0x28323Cu) << "the snapshot shows inside the lens";
}

// Drawing into pixels uses copies of its own: the window's copy of a picture stays uploaded, and a
// picture that exists only on the GPU is left out rather than read back.
TEST_F(CompositePixelsTest, DrawingIntoPixelsLeavesTheWindowsCopiesAlone) {
    auto shared = fadingPicture(60, 40);
    SDL_Texture* uploaded = oursRenderer->sdlTexture(*shared);
    ASSERT_NE(uploaded, nullptr);
    auto gpuOnly = oursRenderer->createRenderTarget(30, 30);
    ASSERT_TRUE(gpuOnly);

    auto object = std::make_shared<DisplayObjectContainer>();
    object->addChild(std::make_shared<Bitmap>(shared));
    auto gpuBitmap = std::make_shared<Bitmap>(gpuOnly);
    object->addChild(gpuBitmap);
    object->setFilters({GlowFilter{}});
    for (int frame = 0; frame < 2; ++frame) {
        gpuBitmap->setX(float(frame)); // remade each frame
        drawOurs(*object);
        EXPECT_EQ(oursRenderer->sdlTexture(*shared), uploaded) << "frame " << frame;
    }
    // The glow still shows around the picture.
    EXPECT_NE(pixelAt(ours, 62, 20) & 0xFFFFFF, 0x28323Cu);

    // The copy kept for drawing into pixels follows the picture's pixels when they change.
    SDL_FillRect(shared->surface(), nullptr, 0xFF00FF00);
    shared->markPixelsChanged();
    gpuBitmap->setX(5);
    drawOurs(*object);
    EXPECT_EQ(pixelAt(ours, 20, 20) & 0xFFFFFF, 0x00FF00u);
}

// Every drawing into pixels starts transparent, whatever was drawn before it, small or large.
TEST_F(CompositePixelsTest, EachDrawingIntoPixelsStartsClear) {
    const struct { int first, second; } sizes[] = {{50, 40}, {40, 50}, {1100, 1000}, {1100, 1000}, {30, 30}};
    for (const auto& size : sizes) {
        SDL_Surface* painted = oursRenderer->drawToPixels(size.first, size.first, [&](Renderer& r) {
            r.fillRect({0, 0, float(size.first), float(size.first)}, Matrix{}, Color{255, 0, 0, 255}, 1.f);
        });
        ASSERT_TRUE(painted);
        EXPECT_EQ(pixelAt(painted, size.first - 1, size.first - 1), 0xFFFF0000u);
        SDL_FreeSurface(painted);
        SDL_Surface* empty = oursRenderer->drawToPixels(size.second, size.second, [](Renderer&) {});
        ASSERT_TRUE(empty);
        ASSERT_EQ(empty->w, size.second);
        for (int y = 0; y < empty->h; y += 7)
            for (int x = 0; x < empty->w; x += 7)
                ASSERT_EQ(pixelAt(empty, x, y), 0u)
                    << size.first << " then " << size.second << " at " << x << "," << y;
        SDL_FreeSurface(empty);
    }
}

} // namespace

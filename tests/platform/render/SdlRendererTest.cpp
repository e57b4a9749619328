/*
 * Compares what SdlRenderer draws with the same scene drawn by plain SDL calls. The fixture keeps
 * two software renderers, each with its own surface, and the tests send equal pictures or fills to
 * both, flush them, and look for the largest difference in a colour channel. A difference of up to
 * 2 is allowed for rounding. Scenes are drawn over several frames, prepared ahead or changed in
 * between, so that copies the renderer keeps are tested as well as first drawings.
 */
#include "platform/render/SdlRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr int W = 320, H = 240;

// A smooth picture; `alpha` below 255 makes every pixel translucent.
std::shared_ptr<Texture> gradient(int w, int h, Uint8 alpha, int shift = 0) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y) {
        // Rows are found through the pitch, which is in bytes and may be larger than w * 4.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            // Red grows to the right and green downwards, so a shifted or wrongly scaled picture
            // differs in its colours. The shift moves red on and wraps at 256: with 90 the right
            // edge of a 320 wide picture has (254 + 90) & 255 = 88. That sets a background apart
            // from the picture drawn over it.
            const Uint32 r = Uint32((x * 255 / w + shift) & 0xFF), g = Uint32(y * 255 / h), b = 128;
            row[x] = (Uint32(alpha) << 24) | (r << 16) | (g << 8) | b;
        }
    }
    return Texture::fromSurface(s);
}

// Draws the same pictures through SdlRenderer and through plain blended SDL copies.
class SdlRendererTest : public ::testing::Test {
protected:
    // Software renderers draw straight into their surfaces, so after a flush the pixels can be
    // read from there without a window.
    void SetUp() override {
        ours = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
        bare = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
        oursSdl = SDL_CreateSoftwareRenderer(ours);
        bareSdl = SDL_CreateSoftwareRenderer(bare);
        renderer = std::make_unique<SdlRenderer>(oursSdl);
    }
    void TearDown() override {
        // The SdlRenderer works on oursSdl and must go before it, and both SDL renderers must go
        // before the surfaces they draw into.
        renderer.reset();
        SDL_DestroyRenderer(oursSdl);
        SDL_DestroyRenderer(bareSdl);
        SDL_FreeSurface(ours);
        SDL_FreeSurface(bare);
    }

    struct Draw {
        std::shared_ptr<Texture> texture;
        Rect dst;
        float alpha;
    };
    // Draws one whole frame on each side, both starting from the same clear colour. Each picture
    // must still have its CPU pixels, because the plain side reads them from surface().
    void drawBoth(const std::vector<Draw>& draws) {
        renderer->clear(Color{40, 50, 60, 255});
        for (const auto& d : draws)
            renderer->drawTexture(*d.texture, {0, 0, float(d.texture->width()), float(d.texture->height())},
                                  d.dst, Matrix{}, d.alpha, true);
        // SDL queues drawing commands; without the flush the surface could still show an older
        // state when it is compared.
        SDL_RenderFlush(oursSdl);

        SDL_SetRenderDrawColor(bareSdl, 40, 50, 60, 255);
        SDL_RenderClear(bareSdl);
        for (const auto& d : draws) {
            // Made anew for each drawing, so the plain side shows the picture's present pixels and
            // has no kept copy that could be out of date.
            SDL_Texture* t = SDL_CreateTextureFromSurface(bareSdl, d.texture->surface());
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
            // Turns 0 to 1 into 0 to 255 with rounding: 0.5 gives 127.5 + 0.5 = 128.
            SDL_SetTextureAlphaMod(t, Uint8(d.alpha * 255.f + 0.5f));
            SDL_FRect dst{d.dst.x, d.dst.y, d.dst.width, d.dst.height};
            SDL_RenderCopyF(bareSdl, t, nullptr, &dst);
            SDL_RenderFlush(bareSdl);
            SDL_DestroyTexture(t);
        }
    }
    // The largest difference of one colour channel between the two outputs.
    int largestDifference() const {
        int worst = 0;
        for (int y = 0; y < H; ++y) {
            const auto* a =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(ours->pixels) + y * ours->pitch);
            const auto* b =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(bare->pixels) + y * bare->pitch);
            for (int x = 0; x < W; ++x)
                for (int shift : {0, 8, 16})
                    worst =
                        std::max(worst, std::abs(int((a[x] >> shift) & 0xFF) - int((b[x] >> shift) & 0xFF)));
        }
        return worst;
    }

    SDL_Surface* ours = nullptr;
    SDL_Surface* bare = nullptr;
    SDL_Renderer* oursSdl = nullptr;
    SDL_Renderer* bareSdl = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
};

// Opaque pictures skip blending and large stretched ones are kept stretched; neither may change
// what is seen, on the first frame or on later ones.
TEST_F(SdlRendererTest, ShortcutsDrawWhatPlainBlendedCopiesDraw) {
    struct Case {
        const char* what;
        Draw draw;
    };
    // Opaque and translucent, stretched and unstretched, full and faded are mixed so that a
    // shortcut taken wrongly shows: an opaque picture drawn at 0.4, for instance, still has to be
    // blended.
    const Case cases[] = {
        {"opaque scene stretched down", {gradient(512, 384, 255), {0, 0, 256, 192}, 1.f}},
        {"opaque scene stretched up, fractional place",
         {gradient(300, 230, 255), {10.5f, 5.25f, 310, 235}, 1.f}},
        {"translucent scene stretched", {gradient(512, 384, 128), {20, 20, 200, 150}, 1.f}},
        {"opaque scene faded", {gradient(512, 384, 255), {0, 0, 256, 192}, 0.4f}},
        {"opaque sprite at its size", {gradient(40, 40, 255), {100, 100, 40, 40}, 1.f}},
        {"opaque sprite faded", {gradient(40, 40, 255), {100, 100, 40, 40}, 0.5f}},
    };
    for (const auto& c : cases) {
        for (int frame = 0; frame < 3; ++frame) {
            // The background is a new texture in each frame, but c.draw holds the same one
            // throughout, so from the second frame on the renderer can use what it kept of it.
            drawBoth({{gradient(W, H, 255, 90), {0, 0, float(W), float(H)}, 1.f}, c.draw});
            EXPECT_LE(largestDifference(), 2) << c.what << ", frame " << frame;
        }
    }
}

// A picture made ready ahead (uploaded, its stretched copy made) is drawn later as it would have
// been drawn straight away, also when the size it was made ready for is not the size drawn.
TEST_F(SdlRendererTest, APicturePreparedAheadIsReadyAndDrawsAsPlainBlendedCopiesDraw) {
    struct Case {
        const char* what;
        std::shared_ptr<Texture> picture;
        // Where the picture is made ready for and where it is then drawn; in the second case the
        // two differ in place and size, so a copy made for 300 x 220 must not be used as it is for
        // 256 x 192.
        Rect prepared, drawn;
    };
    const Case cases[] = {
        {"opaque scene, drawn at the size prepared",
         gradient(512, 384, 255),
         {0, 0, 256, 192},
         {0, 0, 256, 192}},
        {"opaque scene, laid out again before drawn",
         gradient(512, 384, 255),
         {0, 0, 300, 220},
         {8, 4, 256, 192}},
        {"translucent scene", gradient(512, 384, 128), {20, 20, 200, 150}, {20, 20, 200, 150}},
        {"sprite at its size", gradient(40, 40, 255), {100, 100, 40, 40}, {100, 100, 40, 40}},
    };
    for (const auto& c : cases) {
        const Rect all{0, 0, float(c.picture->width()), float(c.picture->height())};
        renderer->prepareTexture(*c.picture, all, c.prepared, Matrix{}, true);
        // Checked before any drawing, so the upload can only have come from prepareTexture().
        EXPECT_NE(c.picture->backend(), nullptr) << c.what << ": uploaded ahead";
        for (int frame = 0; frame < 2; ++frame) {
            drawBoth({{c.picture, c.drawn, 1.f}});
            EXPECT_LE(largestDifference(), 2) << c.what << ", frame " << frame;
        }
    }
    // As a drawing does, making a picture from a file ready lets its CPU pixels go.
    auto fromFile = Texture::fromFile(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888),
                                      "scene.png");
    renderer->prepareTexture(*fromFile, {0, 0, 64, 64}, {0, 0, 64, 64}, Matrix{}, true);
    EXPECT_TRUE(fromFile->pixelsReleased());
}

TEST_F(SdlRendererTest, AStretchedPictureWhosePixelsChangeIsDrawnAnew) {
    auto scene = gradient(512, 384, 255);
    const Draw draw{scene, {0, 0, 256, 192}, 1.f};
    drawBoth({draw});
    // The second drawing lets the renderer settle on a kept stretched copy, which the change below
    // then has to replace.
    drawBoth({draw});
    SDL_FillRect(scene->surface(), nullptr, 0xFF00FF00);
    // SDL_FillRect writes into the surface without the texture noticing; this call is what tells
    // the renderer that its copies are out of date.
    scene->markPixelsChanged();
    drawBoth({draw});
    EXPECT_LE(largestDifference(), 2);
    // 100, 100 lies well inside the 256 x 192 area drawn. The pitch is divided by 4 to count in
    // pixels, and the mask below drops alpha.
    const Uint32 centre = static_cast<const Uint32*>(ours->pixels)[100 * (ours->pitch / 4) + 100];
    EXPECT_EQ(centre & 0xFFFFFF, 0x00FF00u);
    // Transparent pixels painted into a picture that was opaque must blend again.
    SDL_FillRect(scene->surface(), nullptr, 0x00000000);
    scene->markPixelsChanged();
    drawBoth({draw});
    const Uint32 cleared = static_cast<const Uint32*>(ours->pixels)[100 * (ours->pitch / 4) + 100];
    // 0x28, 0x32 and 0x3C are 40, 50 and 60, the colour drawBoth() clears with.
    EXPECT_EQ(cleared & 0xFFFFFF, 0x28323Cu) << "the background shows through";
}

// Translucent colours over a frame without alpha are copies of a picture of the colour at a
// constant alpha rather than SDL's pixel-by-pixel blend: they must look as SDL's own fill and cover
// the same pixels, also at fractional edges and under a clip.
TEST_F(SdlRendererTest, TranslucentFillsOnAFrameWithoutAlphaLookAsSdlsOwnFill) {
    struct Case {
        const char* what;
        Rect rect;
        Color colour;
        float alpha;
        std::optional<Rect> clip;
    };
    // The cases cover full, fractional, overhanging, clipped and small areas. The last has its
    // alpha in the colour instead of the factor: 128 * 1 must give the same kind of fill as 255 *
    // 0.5.
    const Case cases[] = {
        {"the whole frame at half", {0, 0, float(W), float(H)}, {0, 0, 0, 255}, 0.5f, {}},
        {"fractional edges", {10.5f, 20.7f, 280.2f, 100.9f}, {255, 255, 255, 255}, 0.6f, {}},
        {"larger than a tile, over the edges", {-20, -10, 300, 260}, {200, 30, 40, 255}, 0.9f, {}},
        {"cut by a clip", {0, 0, float(W), float(H)}, {10, 20, 200, 255}, 0.3f, Rect{50, 40, 100.5f, 80}},
        {"smaller than is worth copying", {5, 5, 20, 20}, {0, 0, 0, 255}, 0.5f, {}},
        {"a colour translucent itself", {30, 30, 200, 150}, {0, 0, 0, 128}, 1.f, {}},
    };
    const auto ground = gradient(W, H, 255, 90);
    const Rect all{0, 0, float(W), float(H)};
    for (const auto& c : cases) {
        // The fill goes into a target without alpha, as this is the kind of frame the test is
        // about; it is brought to the output surface afterwards so that both sides can be compared
        // there.
        auto frame = renderer->createOpaqueRenderTarget(W, H);
        ASSERT_TRUE(frame);
        renderer->pushRenderTarget(frame);
        renderer->clear(Color{40, 50, 60, 255});
        renderer->drawTexture(*ground, all, all, Matrix{}, 1.f, false);
        if (c.clip) renderer->pushClip(*c.clip);
        renderer->fillRect(c.rect, Matrix{}, c.colour, c.alpha);
        // The clip is taken off before the target, in the reverse order of pushing, and only if
        // this case pushed one.
        if (c.clip) renderer->popClip();
        renderer->popRenderTarget();
        renderer->replaceWith(*frame);
        SDL_RenderFlush(oursSdl);

        SDL_SetRenderDrawColor(bareSdl, 40, 50, 60, 255);
        SDL_RenderClear(bareSdl);
        SDL_Texture* t = SDL_CreateTextureFromSurface(bareSdl, ground->surface());
        SDL_RenderCopy(bareSdl, t, nullptr, nullptr);
        SDL_DestroyTexture(t);
        if (c.clip) {
            // A fractional clip covers every pixel it touches: the near edges are cut down and the
            // far ones rounded up. From x 50 with a width of 100.5 the right edge is 150.5,
            // rounded to 151, so the clip is 101 wide.
            const SDL_Rect clip{int(c.clip->x), int(c.clip->y),
                                int(std::ceil(c.clip->right())) - int(c.clip->x),
                                int(std::ceil(c.clip->bottom())) - int(c.clip->y)};
            SDL_RenderSetClipRect(bareSdl, &clip);
        }
        SDL_SetRenderDrawBlendMode(bareSdl, SDL_BLENDMODE_BLEND);
        // The colour's own alpha and the factor are multiplied into one value: 0.5 * 255 + 0.5
        // gives 128.
        SDL_SetRenderDrawColor(bareSdl, c.colour.r, c.colour.g, c.colour.b,
                               Uint8(c.alpha * float(c.colour.a) + 0.5f));
        const SDL_FRect r{c.rect.x, c.rect.y, c.rect.width, c.rect.height};
        SDL_RenderFillRectF(bareSdl, &r);
        // The plain renderer lives on through all cases, so a clip left set would cut the next
        // case's background.
        SDL_RenderSetClipRect(bareSdl, nullptr);
        SDL_RenderFlush(bareSdl);
        EXPECT_LE(largestDifference(), 2) << c.what;
    }
}

// A target with alpha keeps what a translucent fill leaves of it: drawn later over something else,
// the fill must still let that show through.
TEST_F(SdlRendererTest, ATranslucentFillOnATargetWithAlphaKeepsItsAlpha) {
    auto layer = renderer->createRenderTarget(128, 128);
    ASSERT_TRUE(layer);
    renderer->pushRenderTarget(layer);
    // Starts fully transparent, so the alpha read back comes from the fill alone.
    renderer->clear(Color{0, 0, 0, 0});
    renderer->fillRect({0, 0, 128, 128}, Matrix{}, Color{255, 0, 0, 255}, 0.5f);
    std::vector<Uint32> pixels(128 * 128);
    // Reads the current target, so it has to happen before the layer is popped. The last argument
    // is the length of a row in bytes, 128 pixels of 4.
    ASSERT_EQ(SDL_RenderReadPixels(oursSdl, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 128 * 4), 0);
    renderer->popRenderTarget();
    // The pixel in the middle, row 64 and column 64. Half of 255 is 127.5, so either rounding, 127
    // or 128, is accepted.
    EXPECT_NEAR(int(pixels[64 * 128 + 64] >> 24), 128, 1);
}

} // namespace

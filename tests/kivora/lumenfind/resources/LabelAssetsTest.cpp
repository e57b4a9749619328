// What the text filters do to a label on the screen: each label is drawn by the software renderer
// with the real font over a grey ground, once with the filters its theme gives it and once plain,
// and the pixels that the filters add (the halo) are measured.
#include "CatalogueFixture.h"

#include "kivora/lumenfind/components/LMFLabel.h"
#include "kivora/lumenfind/components/WordLabel.h"
#include "platform/display/FontLibrary.h"
#include "platform/display/Shape.h"
#include "platform/render/SdlRenderer.h"
#include "support/FakeScaler.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace kivora::lumenfind;
using kivora::lumenfind::test::CatalogueFixture;

namespace {

constexpr int W = 1024, H = 600;
constexpr int GROUND = 0x80;

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool white() const { return r > 230 && g > 230 && b > 230; }
    bool onGround() const {
        return std::abs(r - GROUND) <= 12 && std::abs(g - GROUND) <= 12 && std::abs(b - GROUND) <= 12;
    }
    bool grey() const { return std::max({r, g, b}) - std::min({r, g, b}) <= 4; }
};

struct Box {
    int minX = W, minY = H, maxX = -1, maxY = -1;
    void add(int x, int y) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
};

struct Look {
    int haloPixels = 0;
    // The mean colour of the halo left of the text, where no shadow falls: the glow's own.
    Rgb glow;
    // How far the ink reaches beyond the plain text on each side, in pixels.
    int left = 0, top = 0, right = 0, bottom = 0;
    // White pixels of the text with its filters, and plain.
    int white = 0, plainWhite = 0;
};

enum class Kind { Label, Word };

class LabelAssetsTest : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        platform::TextMeasurer::setCurrent(std::make_shared<platform::FontLibrary>());
        surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_TRUE(sdl) << SDL_GetError();
        renderer = std::make_shared<platform::SdlRenderer>(sdl);
    }
    void TearDown() override {
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
        platform::TextMeasurer::setCurrent(nullptr);
        CatalogueFixture::TearDown();
    }

    Rgb pixel(int x, int y) const {
        const Uint32 p = static_cast<const Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x];
        return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
    }

    // "88" as a screen makes it: styles first, then on the display, then the scaler it is injected
    // with. Plain: its filters cleared afterwards, as the level-complete screen does.
    std::vector<Rgb> draw(Kind kind, int fontSize, double ratio, bool plain) {
        stage->removeChildren();
        auto ground = std::make_shared<platform::Shape>();
        ground->graphics().fillRect(0, 0, W, H, GROUND << 16 | GROUND << 8 | GROUND);
        stage->addChild(ground);
        std::shared_ptr<LMFLabel> label =
            kind == Kind::Word ? std::make_shared<WordLabel>() : std::make_shared<LMFLabel>();
        label->setFontSize(fontSize);
        label->setText("88");
        label->setPosition(300, 150);
        stage->addChild(label);
        auto scaler = std::make_shared<test::FakeScaler>();
        scaler->ratio = ratio;
        label->setScaler(scaler);
        if (plain) label->clearFilters();
        turn();
        stage->render(*renderer);
        std::vector<Rgb> pixels(W * H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                pixels[y * W + x] = pixel(x, y);
        return pixels;
    }

    Look look(const std::string& theme, Kind kind, int fontSize, double ratio = 1) {
        setSkin((R"({"skin": ")" + theme + "\"}").c_str());
        const auto plain = draw(kind, fontSize, ratio, true);
        const auto filtered = draw(kind, fontSize, ratio, false);
        Look l;
        Box text, ink;
        for (int i = 0; i < W * H; ++i) {
            if (!plain[i].onGround()) text.add(i % W, i / W);
            if (!filtered[i].onGround()) ink.add(i % W, i / W);
            l.white += filtered[i].white();
            l.plainWhite += plain[i].white();
        }
        long r = 0, g = 0, b = 0, glowPixels = 0;
        for (int i = 0; i < W * H; ++i) {
            if (filtered[i].onGround() || !plain[i].onGround()) continue;
            ++l.haloPixels;
            if (i % W >= text.minX) continue;
            ++glowPixels;
            r += filtered[i].r;
            g += filtered[i].g;
            b += filtered[i].b;
        }
        if (glowPixels > 0) l.glow = {int(r / glowPixels), int(g / glowPixels), int(b / glowPixels)};
        l.left = text.minX - ink.minX;
        l.top = text.minY - ink.minY;
        l.right = ink.maxX - text.maxX;
        l.bottom = ink.maxY - text.maxY;
        return l;
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::shared_ptr<platform::SdlRenderer> renderer;
};

std::string describe(const std::string& theme, Kind kind) {
    return theme + (kind == Kind::Word ? " word" : " label");
}

TEST_F(LabelAssetsTest, EachThemeGivesItsTextsAGlowOfItsOwnColourAndAnUnknownThemeNone) {
    enum class Glow { None, Teal, Dark, Light };
    const struct {
        const char* theme;
        Kind kind;
        Glow glow;
    } cases[] = {
        {"blue", Kind::Label, Glow::Teal},      {"blue", Kind::Word, Glow::Teal},
        {"steampunk", Kind::Label, Glow::Dark}, {"steampunk", Kind::Word, Glow::Light},
        {"other", Kind::Label, Glow::None},     {"other", Kind::Word, Glow::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(describe(c.theme, c.kind));
        // Big text: the word glow is faint at the plain size.
        const Look l = look(c.theme, c.kind, 92);
        const Rgb g = l.glow;
        switch (c.glow) {
        case Glow::None:
            EXPECT_EQ(l.haloPixels, 0);
            break;
        case Glow::Teal:
            EXPECT_GT(g.g, g.r + 15);
            EXPECT_GT(g.b, g.r + 10);
            EXPECT_LT(g.g, GROUND);
            break;
        case Glow::Dark:
            EXPECT_TRUE(g.grey());
            EXPECT_LT(g.r, GROUND - 50);
            break;
        case Glow::Light:
            EXPECT_TRUE(g.grey());
            EXPECT_GT(g.r, GROUND + 8);
            break;
        }
        EXPECT_TRUE(c.glow == Glow::None || l.haloPixels > 0);
    }
}

// The look is sized by the text size times the scaler's ratio, relative to the plain size 46.
TEST_F(LabelAssetsTest, TheHaloGrowsWithTheTextSizeTimesTheScalersRatio) {
    for (const char* theme : {"blue", "steampunk"}) {
        SCOPED_TRACE(theme);
        const Look plain = look(theme, Kind::Label, 46);
        const Look twice = look(theme, Kind::Label, 92);
        EXPECT_GE(twice.right * 10, plain.right * 16);
        EXPECT_GE(twice.bottom * 10, plain.bottom * 16);
        const auto same = [](const Look& a, const Look& b) {
            EXPECT_LE(std::abs(a.left - b.left), 1);
            EXPECT_LE(std::abs(a.top - b.top), 1);
            EXPECT_LE(std::abs(a.right - b.right), 1);
            EXPECT_LE(std::abs(a.bottom - b.bottom), 1);
        };
        // Ratio 2 at size 46 looks like size 92; ratio 2 at size 23 like size 46.
        same(look(theme, Kind::Label, 46, 2), twice);
        same(look(theme, Kind::Label, 23, 2), plain);
    }
}

TEST_F(LabelAssetsTest, TheShadowFallsBelowAndRightOfTheLabelAndTheTextStaysWhite) {
    for (const char* theme : {"blue", "steampunk"})
        for (Kind kind : {Kind::Label, Kind::Word}) {
            SCOPED_TRACE(describe(theme, kind));
            const Look l = look(theme, kind, 46);
            if (kind == Kind::Label) {
                EXPECT_GE(l.right, l.left + 3);
                EXPECT_GE(l.bottom, l.top + 3);
            }
            // No filter knocks the text out or hides it; the blue bevel tints only its edges.
            EXPECT_GE(l.white * 3, l.plainWhite * 2);
        }
}

} // namespace

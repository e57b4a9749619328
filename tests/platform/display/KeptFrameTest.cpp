// The stage's kept frame: after each change only the parts under what changed are drawn again,
// and the frame must show exactly what a whole drawing of the stage shows.
#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/render/SdlRenderer.h"
#include "platform/timing/Clock.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr int W = 240, H = 180;

std::shared_ptr<Shape> square(float x, float y, std::uint32_t rgb) {
    auto s = std::make_shared<Shape>();
    s->graphics().fillRect(0, 0, 30, 30, rgb);
    s->setPosition(x, y);
    return s;
}

class KeptFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::setCurrent(std::make_shared<Clock>());
        surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(surface);
        renderer = std::make_unique<SdlRenderer>(sdl);
        stage = Stage::create(W, H);
        stage->setBackgroundColor({20, 30, 40, 255});
        layer = std::make_shared<DisplayObjectContainer>();
        stage->addChild(layer);
        a = std::static_pointer_cast<Shape>(layer->addChild(square(10, 10, 0xFF2020)));
        b = std::static_pointer_cast<Shape>(layer->addChild(square(150, 100, 0x20FF20)));
        glowing = std::make_shared<DisplayObjectContainer>();
        glowing->setPosition(100, 20);
        glowing->setFilters({GlowFilter{}});
        inner = std::static_pointer_cast<Shape>(glowing->addChild(square(0, 0, 0x2020FF)));
        stage->addChild(glowing);
    }
    void TearDown() override {
        stage.reset();
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
        DisplayObject::releaseRemovedObjects();
        Clock::setCurrent(nullptr);
    }
    std::vector<Uint32> pixels() {
        SDL_RenderFlush(sdl);
        const auto* px = static_cast<const Uint32*>(surface->pixels);
        return {px, px + std::size_t(surface->pitch / 4 * H)};
    }
    // The kept frame against the stage drawn whole in a frame of the same kind (straight on the
    // output when the frame cannot be kept); answers the number of differing pixels.
    int frameDiffers() {
        stage->renderFrame(*renderer);
        const auto kept = pixels();
        if (stage->backgroundColor().a == 255) {
            auto whole = renderer->createOpaqueRenderTarget(W, H);
            renderer->pushRenderTarget(whole);
            stage->render(*renderer);
            renderer->popRenderTarget();
            renderer->replaceWith(*whole);
        } else {
            stage->render(*renderer);
        }
        const auto whole = pixels();
        int differing = 0;
        for (std::size_t i = 0; i < kept.size(); ++i)
            differing += kept[i] != whole[i];
        return differing;
    }
    bool redrawnWhole() const {
        const auto& r = stage->lastRedrawn();
        return r.size() == 1 && r.front() == Rect{0, 0, W, H};
    }
    // Whether the parts drawn again lie inside `box` and cover `mustCover`.
    bool redrawnWithin(const Rect& box, const Rect& mustCover) const {
        Rect all;
        for (const auto& r : stage->lastRedrawn()) {
            if (box.intersected(r) != r) return false;
            all = all.isEmpty() ? r : all.united(r);
        }
        return mustCover.isEmpty() || all.intersected(mustCover) == mustCover;
    }

public:
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    std::shared_ptr<Stage> stage;
    std::shared_ptr<DisplayObjectContainer> layer, glowing;
    std::shared_ptr<Shape> a, b, inner;
};

TEST_F(KeptFrameTest, OnlyWhatChangedIsDrawnAgainAndTheFrameEqualsAWholeDrawing) {
    struct Case {
        std::string what;
        std::function<void(KeptFrameTest&)> change;
        Rect within;    // where the parts drawn again lie (output pixels)
        Rect mustCover; // what they must include
    };
    const std::vector<Case> cases = {
        {"a moved", [](KeptFrameTest& t) { t.a->setPosition(40, 50); }, {0, 0, 80, 90}, {10, 10, 60, 70}},
        {"b hidden", [](KeptFrameTest& t) { t.b->setVisible(false); }, {140, 90, 50, 50}, {150, 100, 30, 30}},
        {"b shown at half alpha",
         [](KeptFrameTest& t) {
             t.b->setVisible(true);
             t.b->setAlpha(0.5f);
         },
         {140, 90, 50, 50},
         {150, 100, 30, 30}},
        {"a's drawing changed",
         [](KeptFrameTest& t) { t.a->graphics().fillRect(0, 0, 10, 10, 0xFFFFFF); },
         {30, 40, 50, 50},
         {40, 50, 30, 30}},
        {"the layer moved", [](KeptFrameTest& t) { t.layer->setX(5); }, {0, 0, W, H}, {}},
        {"a removed", [](KeptFrameTest& t) { t.layer->removeChild(t.a); }, {0, 0, W, H}, {45, 50, 30, 30}},
        // Inside a filtered subtree the whole subtree's picture, glow included, is drawn again.
        {"a child of the glowing layer moved",
         [](KeptFrameTest& t) { t.inner->setX(20); },
         {80, 0, 100, 80},
         {97, 17, 56, 36}},
        // The glow around the square goes with it.
        {"the glowing layer's filter taken away",
         [](KeptFrameTest& t) { t.glowing->clearFilters(); },
         {80, 0, 100, 80},
         {117, 17, 36, 36}},
    };
    EXPECT_EQ(frameDiffers(), 0) << "first frame";
    EXPECT_TRUE(redrawnWhole()) << "the first frame is drawn whole";
    EXPECT_EQ(frameDiffers(), 0) << "nothing changed";
    EXPECT_TRUE(stage->lastRedrawn().empty()) << "an unchanged frame is only copied";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(*this);
        EXPECT_EQ(frameDiffers(), 0);
        EXPECT_TRUE(redrawnWithin(c.within, c.mustCover));
    }
}

// While a drawing waits for pictures, the stage makes those in ready on the renderer: nothing is
// drawn (the window keeps its last frame, the next frame still draws every change), and a hidden
// subtree is made ready only where it is to be shown the moment its pictures are in.
TEST_F(KeptFrameTest, APreparedFrameDrawsNothingAndTheNextFrameShowsEveryChange) {
    const auto picture = [](std::uint32_t argb) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 400, 300, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, argb);
        const SDL_Rect corner{0, 0, 200, 150};
        SDL_FillRect(s, &corner, 0xFFFFFFFF);
        return Texture::fromSurface(s);
    };
    EXPECT_EQ(frameDiffers(), 0);
    const auto before = pixels();

    auto area = std::make_shared<DisplayObjectContainer>();
    area->setVisible(false);
    area->setPreparedWhileHidden(true);
    auto scene = std::make_shared<Bitmap>(picture(0xFF336699));
    scene->setSmoothing(true);
    scene->setSize(120, 90); // drawn stretched
    scene->setPosition(20, 60);
    area->addChild(scene);
    stage->addChild(area);
    auto other = std::make_shared<DisplayObjectContainer>();
    other->setVisible(false);
    auto elsewhere = std::make_shared<Bitmap>(picture(0xFF996633));
    other->addChild(elsewhere);
    stage->addChild(other);
    a->setPosition(60, 30);

    stage->prepareFrame(*renderer);
    EXPECT_EQ(pixels(), before) << "nothing drawn";
    EXPECT_TRUE(stage->changedSinceRender()) << "the changes are still to be drawn";
    EXPECT_NE(scene->texture()->backend(), nullptr) << "the picture to be shown is ready";
    EXPECT_EQ(elsewhere->texture()->backend(), nullptr) << "a hidden picture is left alone";

    EXPECT_EQ(frameDiffers(), 0) << "the moved square";
    area->setVisible(true);
    EXPECT_EQ(frameDiffers(), 0) << "the shown picture, from its copy made ahead";
    EXPECT_TRUE(redrawnWithin({0, 40, 160, 130}, {20, 60, 120, 90}));
}

TEST_F(KeptFrameTest, AResetOrAChangedBackgroundDrawsTheWholeFrame) {
    stage->renderFrame(*renderer);
    a->setX(12);
    stage->invalidateFrame(); // the renderer's targets were reset
    EXPECT_EQ(frameDiffers(), 0);
    EXPECT_TRUE(redrawnWhole());
    stage->setBackgroundColor({200, 10, 10, 255});
    EXPECT_EQ(frameDiffers(), 0);
    EXPECT_TRUE(redrawnWhole());
    // A background with transparency cannot be kept: the stage is drawn whole, straight on.
    stage->setBackgroundColor({200, 10, 10, 128});
    a->setX(30);
    EXPECT_EQ(frameDiffers(), 0);
    EXPECT_TRUE(redrawnWhole());
    stage->setBackgroundColor({200, 10, 10, 255});
    a->setX(60);
    EXPECT_EQ(frameDiffers(), 0);
    EXPECT_TRUE(redrawnWhole()) << "a frame kept from before missed the straight drawings";
}

} // namespace

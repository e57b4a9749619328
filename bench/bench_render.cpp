// Render time of a 1024 x 600 scene (background, 60 sprites, 10 labels, a popup over a dimmed
// scene) through the display tree on the SDL software renderer, against a bare SDL loop drawing
// the same textures; prints the ratio of the two.

#include "platform/display/Bitmap.h"
#include "platform/display/Label.h"
#include "platform/display/NineSlice.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/render/SdlRenderer.h"
#include "platform/timing/Clock.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr int W = 1024, H = 600;

SDL_Surface* solid(int w, int h, Uint32 argb, SDL_Rect inner = {}, Uint32 innerArgb = 0) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, argb);
    if (inner.w > 0) SDL_FillRect(s, &inner, innerArgb);
    return s;
}

// One drawing of the scene: what the display tree is told, and what a bare loop copies.
struct Scene {
    SDL_Surface* target = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::shared_ptr<SdlRenderer> renderer;
    std::shared_ptr<Stage> stage = Stage::create(W, H);
    std::shared_ptr<Texture> bgTex, spriteTex, panelTex;
    std::vector<std::shared_ptr<Label>> labels;
    std::shared_ptr<NineSlice> panel;

    struct Copy {
        SDL_Texture* tex;
        SDL_Rect src;
        SDL_FRect dst;
        Uint8 alpha;
    };
    std::vector<SDL_Texture*> bareTextures;
    std::vector<std::shared_ptr<Texture>> labelPictures;
    std::vector<Copy> bare;
    SDL_FRect dim{0, 0, float(W), float(H)};
    std::size_t dimAt = 0; // the overlay is filled before bare[dimAt]

    Scene() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_Init(SDL_INIT_VIDEO);
        Clock::setCurrent(std::make_shared<Clock>());
        target = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(target);
        renderer = std::make_shared<SdlRenderer>(sdl);
        bgTex = Texture::fromSurface(solid(W, H, 0xFF336699, {100, 100, 600, 300}, 0xFF447744));
        spriteTex = Texture::fromSurface(solid(48, 48, 0x80DD2222, {12, 12, 24, 24}, 0xFFFFFFFF));
        panelTex = Texture::fromSurface(solid(30, 30, 0xFF202020, {10, 10, 10, 10}, 0xFFC0C0C0));
        buildTree();
        // One frame first: label pictures and filters are made once and cached, as in the game.
        stage->render(*renderer);
        buildBare();
    }
    ~Scene() {
        for (SDL_Texture* t : bareTextures)
            SDL_DestroyTexture(t);
        labels.clear();
        labelPictures.clear();
        stage.reset();
        DisplayObject::releaseRemovedObjects();
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(target);
    }

    void buildTree() {
        auto bg = std::make_shared<Bitmap>(bgTex);
        stage->addChild(bg);
        for (int i = 0; i < 60; ++i) {
            auto s = std::make_shared<Bitmap>(spriteTex);
            s->setPosition(float(20 + (i % 12) * 82), float(20 + (i / 12) * 110));
            stage->addChild(s);
        }
        GlowFilter glow;
        glow.color = 0x0C473C;
        glow.blurX = glow.blurY = 5;
        glow.strength = 10;
        for (int i = 0; i < 8; ++i) {
            auto l = std::make_shared<Label>("Score " + std::to_string(i * 1234));
            l->setFontSize(32);
            l->setColor(0xFFFFFF);
            l->setFilters({glow});
            l->setPosition(float(30 + (i % 4) * 250), float(80 + (i / 4) * 300));
            stage->addChild(l);
            labels.push_back(l);
        }
        auto dimShape = std::make_shared<Shape>();
        dimShape->graphics().fillRect(0, 0, float(W), float(H), 0x000000, 0.5f);
        stage->addChild(dimShape);
        auto popup = std::make_shared<DisplayObjectContainer>();
        popup->setPosition(312, 150);
        stage->addChild(popup);
        panel = std::make_shared<NineSlice>(panelTex, Rect{10, 10, 10, 10});
        panel->setSize(400, 300);
        popup->addChild(panel);
        for (int i = 0; i < 2; ++i) {
            auto l = std::make_shared<Label>(i == 0 ? "Level complete" : "Tap to go on");
            l->setFontSize(36);
            l->setColor(0xFFFFFF);
            l->setFilters({glow});
            l->setPosition(40, float(40 + i * 120));
            popup->addChild(l);
            labels.push_back(l);
        }
    }

    SDL_Texture* upload(SDL_Surface* s) {
        SDL_Texture* t = SDL_CreateTextureFromSurface(sdl, s);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        bareTextures.push_back(t);
        return t;
    }

    void buildBare() {
        SDL_Texture* bg = upload(bgTex->surface());
        SDL_Texture* sprite = upload(spriteTex->surface());
        SDL_Texture* panelT = upload(panelTex->surface());
        bare.push_back({bg, {0, 0, W, H}, {0, 0, float(W), float(H)}, 255});
        for (int i = 0; i < 60; ++i)
            bare.push_back({sprite,
                            {0, 0, 48, 48},
                            {float(20 + (i % 12) * 82), float(20 + (i / 12) * 110), 48, 48},
                            255});
        // The labels' finished pictures (text and glow), drawn off the tree once.
        auto labelCopy = [&](const std::shared_ptr<Label>& l) {
            const Rect b = l->getBounds(nullptr);
            const int w = int(b.width) + 12, h = int(b.height) + 12;
            auto pic = Stage::drawToTexture(*renderer, *l, w, h, Matrix::translation(6, 6));
            labelPictures.push_back(pic);
            bare.push_back(
                {renderer->sdlTexture(*pic), {0, 0, w, h}, {b.x - 6, b.y - 6, float(w), float(h)}, 255});
        };
        for (int i = 0; i < 8; ++i)
            labelCopy(labels[std::size_t(i)]);
        dimAt = bare.size();
        for (const auto& s : NineSlice::slices(30, 30, Rect{10, 10, 10, 10}, 400, 300))
            bare.push_back({panelT,
                            {int(s.src.x), int(s.src.y), int(s.src.width), int(s.src.height)},
                            {312 + s.dst.x, 150 + s.dst.y, s.dst.width, s.dst.height},
                            255});
        for (int i = 8; i < 10; ++i)
            labelCopy(labels[std::size_t(i)]);
    }

    void drawBare() {
        SDL_SetRenderTarget(sdl, nullptr);
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        for (std::size_t i = 0; i < bare.size(); ++i) {
            if (i == dimAt) {
                SDL_SetRenderDrawColor(sdl, 0, 0, 0, 128);
                SDL_RenderFillRectF(sdl, &dim);
            }
            const Copy& c = bare[i];
            SDL_SetTextureAlphaMod(c.tex, c.alpha);
            SDL_RenderCopyF(sdl, c.tex, &c.src, &c.dst);
        }
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

std::map<std::string, double> g_nsPerFrame;

void BM_DisplayTree(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        s.stage->render(*s.renderer);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DisplayTree)->Unit(benchmark::kMicrosecond);

void BM_BareSdl(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        s.drawBare();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BareSdl)->Unit(benchmark::kMicrosecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                g_nsPerFrame[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto tree = g_nsPerFrame.find("BM_DisplayTree"), bare = g_nsPerFrame.find("BM_BareSdl");
    if (tree != g_nsPerFrame.end() && bare != g_nsPerFrame.end() && bare->second > 0)
        std::printf("display tree / bare SDL = %.3f (aim: at most 1.3)\n", tree->second / bare->second);
    benchmark::Shutdown();
    return 0;
}

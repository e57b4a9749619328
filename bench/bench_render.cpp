// Render time through the display tree on the SDL software renderer against a bare loop that makes
// the very SDL calls the tree's renderer made for the same frame (recorded from one frame, then
// replayed: the same textures, blend modes, alpha, scale modes, pre-stretched copies and clip
// rectangles, with nothing around them): a synthetic 1024 x 600 scene (background, 60 sprites, 10
// labels, a popup over a dimmed scene), the real play screen of level 1, and that play screen on a
// 2048 x 1536 output, and that play screen with the magnifier dragged over the picture, the lens
// moving every frame. The two sides run in interleaved repetitions and the median of their ratios
// is printed.

#include "BenchFolders.h"
#include "BenchTiming.h"
#include "Lumenfind.h"
#include "SdlTrace.h"
#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/components/gameView/IntroContainer.h"
#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/level/ILevel.h"
#include "kivora/lumenfind/level/data/ILevelData.h"
#include "kivora/lumenfind/level/data/ILevelList.h"
#include "kivora/lumenfind/views/GameView.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Label.h"
#include "platform/display/NineSlice.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/files/Files.h"
#include "platform/inject/BeanContext.h"
#include "platform/log/Log.h"
#include "platform/render/FilterProcessor.h"
#include "platform/render/SdlRenderer.h"
#include "platform/store/LocalStore.h"
#include "platform/timing/Clock.h"
#include "platform/ui/ViewNavigator.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr int W = 1024, H = 600;

// The default inner rectangle has width 0, which leaves the surface in one colour.
SDL_Surface* solid(int w, int h, Uint32 argb, SDL_Rect inner = {}, Uint32 innerArgb = 0) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, argb);
    if (inner.w > 0) SDL_FillRect(s, &inner, innerArgb);
    return s;
}

// The SDL calls one frame makes; the calls on other renderers (pictures drawn into CPU pixels) are
// left out, so a frame that makes such pictures replays without them: say so when it happens.
std::vector<sdltrace::Call> recordFrame(const std::function<void()>& frame, const char* name = nullptr) {
    sdltrace::start();
    frame();
    auto calls = sdltrace::stop();
    sdltrace::stopFollowing();
    if (calls.empty()) return calls;
    // A texture's own settings name no renderer (its renderer is known only for textures made meanwhile).
    SDL_Renderer* output = calls.back().renderer;
    const auto elsewhere = std::erase_if(
        calls, [output](const sdltrace::Call& c) { return c.renderer && c.renderer != output; });
    if (elsewhere > 0 && name)
        std::printf("(%zu SDL calls of %s on other renderers not replayed)\n", elsewhere, name);
    return calls;
}

// The SDL calls of one frame on the output, with the pictures that frame made on the output
// (uploaded while it drew) made once beforehand: the bare side draws what the frame drew, with
// nothing made while drawing.
struct RecordedFrame {
    std::vector<sdltrace::Call> calls;
    std::map<SDL_Texture*, SDL_Texture*> textures; // as recorded -> as replayed
    std::vector<SDL_Texture*> made;                // the copies made for the replay
    int madeWhileDrawing = 0;
    RecordedFrame() = default;
    RecordedFrame(const RecordedFrame&) = delete;
    RecordedFrame& operator=(const RecordedFrame&) = delete;
    ~RecordedFrame() {
        for (SDL_Texture* t : made)
            SDL_DestroyTexture(t);
    }
    void replay() const { sdltrace::replay(calls, nullptr, &textures); }
};

void recordFrameWithPictures(RecordedFrame& out, const std::function<void()>& frame) {
    sdltrace::State& state = sdltrace::state();
    std::uint64_t firstMade = 0;
    {
        std::lock_guard lock(state.mutex);
        firstMade = state.created;
    }
    sdltrace::start();
    frame();
    out.calls = sdltrace::stop();
    std::map<SDL_Texture*, sdltrace::SurfacePtr> madePixels;
    SDL_Renderer* output = out.calls.empty() ? nullptr : out.calls.back().renderer;
    std::erase_if(out.calls,
                  [output](const sdltrace::Call& c) { return c.renderer && c.renderer != output; });
    {
        std::lock_guard lock(state.mutex);
        for (const auto& c : out.calls) {
            if (!c.texture) continue;
            auto it = state.textures.find(c.texture);
            if (it != state.textures.end() && it->second.order >= firstMade &&
                it->second.kind == sdltrace::TextureInfo::Kind::Pixels && it->second.pixels)
                madePixels[c.texture] = it->second.pixels;
        }
    }
    sdltrace::stopFollowing();
    for (const auto& c : out.calls) {
        if (!c.texture || out.textures.count(c.texture)) continue;
        SDL_Texture* use = c.texture;
        if (auto it = madePixels.find(c.texture); it != madePixels.end()) {
            use = SDL_CreateTextureFromSurface(output, it->second.get());
            out.made.push_back(use);
            ++out.madeWhileDrawing;
        }
        out.textures[c.texture] = use;
    }
}

// Whether the replay draws what the tree drew: the output's pixels after each, compared.
void checkReplay(const char* name, SDL_Surface* output, const std::function<void()>& tree,
                 const std::function<void()>& bare) {
    const auto pixels = [output] {
        std::vector<Uint8> copy;
        for (int y = 0; y < output->h; ++y) {
            const auto* row = static_cast<const Uint8*>(output->pixels) + y * output->pitch;
            copy.insert(copy.end(), row, row + output->w * 4);
        }
        return copy;
    };
    SDL_FillRect(output, nullptr, 0);
    tree();
    const auto drawn = pixels();
    SDL_FillRect(output, nullptr, 0);
    bare();
    const auto replayed = pixels();
    std::size_t differ = 0;
    for (std::size_t i = 0; i < drawn.size(); i += 4)
        differ += std::memcmp(&drawn[i], &replayed[i], 4) != 0;
    if (differ > 0)
        std::printf("(the replay of %s differs from the tree's frame in %zu pixels)\n", name, differ);
}

// One drawing of the scene through the display tree, and the SDL calls it made, for the bare loop.
struct Scene {
    SDL_Surface* target = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::shared_ptr<SdlRenderer> renderer;
    std::shared_ptr<Stage> stage = Stage::create(W, H);
    std::shared_ptr<Texture> bgTex, spriteTex, panelTex;
    std::vector<std::shared_ptr<Label>> labels;
    std::shared_ptr<NineSlice> panel;
    std::vector<sdltrace::Call> bare;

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
        bare = recordFrame([this] { drawTree(); });
    }
    ~Scene() {
        labels.clear();
        stage.reset();
        DisplayObject::releaseRemovedObjects();
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(target);
    }

    // Positions, sizes and child order here are repeated by hand in buildBare. A change on one
    // side has to be made on the other, or the two loops no longer draw the same scene.
    void buildTree() {
        auto bg = std::make_shared<Bitmap>(bgTex);
        stage->addChild(bg);
        for (int i = 0; i < 60; ++i) {
            auto s = std::make_shared<Bitmap>(spriteTex);
            // Five rows of twelve: sprite 13 is in column 1 of row 1, at x = 20 + 82 = 102 and y =
            // 20 + 110 = 130.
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
            // Two rows of four: label 5 stands at x = 30 + 250 = 280 and y = 80 + 300 = 380.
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
        // The rectangle marks the middle third of the 30 x 30 picture as the centre slice.
        panel = std::make_shared<NineSlice>(panelTex, Rect{10, 10, 10, 10});
        panel->setSize(400, 300);
        popup->addChild(panel);
        for (int i = 0; i < 2; ++i) {
            auto l = std::make_shared<Label>(i == 0 ? "Level complete" : "Tap to go on");
            l->setFontSize(36);
            l->setColor(0xFFFFFF);
            l->setFilters({glow});
            // Relative to the popup at (312, 150), so the first of these labels is at (352, 190)
            // on the stage and the second at (352, 310).
            l->setPosition(40, float(40 + i * 120));
            popup->addChild(l);
            labels.push_back(l);
        }
    }

    void drawTree() {
        stage->render(*renderer);
        SDL_RenderFlush(sdl);
    }
    void drawBare() { sdltrace::replay(bare); }
};

// Built on the first call and shared by both benchmarks and main, so setup stays outside the timed
// loops only if the call comes before them. It is destroyed after main returns.
Scene& scene() {
    static Scene s;
    return s;
}

// Filled by RatioReporter under the benchmark's name. The times are in the unit each benchmark is
// registered with; main divides one by the other, so both must keep the same unit.
std::map<std::string, double> g_nsPerFrame;

void BM_DisplayTree(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        s.drawTree();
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

// ------------------------------------------------------------------ interleaved comparison

using bench::compare;
using bench::median;

// The whole game headless on the manual clock, showing level 1's play screen with the intro closed.
struct PlayScreen {
    std::shared_ptr<Clock> clock = std::make_shared<Clock>();
    std::shared_ptr<Lumenfind> game;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::shared_ptr<SdlRenderer> renderer;

    // The clock and folders are set before the game is created, and the output exists before
    // begin, so the turns that follow also render.
    explicit PlayScreen(const std::filesystem::path& assets) {
        Clock::setCurrent(clock);
        Files::setAssetsDir(assets);
        const auto data = std::filesystem::temp_directory_path() / "lumenfind-bench-render";
        std::filesystem::create_directories(data);
        Files::setPrivateDir(data);
        game = Lumenfind::create(Lumenfind::Options{true});
        useOutput(W, H);
        game->begin();
        turns(10);
        auto record = game->levelList->getLevelData(1, 0);
        // Without the level the screen stays unprepared; main asks ready() before it compares
        // anything.
        if (!record) return;
        kivora::lumenfind::ViewData play;
        play.levelData = record;
        kivora::lumenfind::ViewEvent e(kivora::lumenfind::ViewEvent::GAME_VIEW, play);
        game->context()->bus()->dispatch(e);
        // Stops as soon as the level is active, or after 300 turns, which is 300 x 34 = 10200 of
        // clock time.
        for (int i = 0; i < 300 && !ready(); ++i)
            turns(1);
        // A press and release in the middle of the button closes the intro the way a player would.
        // If no visible object has that name, the step is skipped.
        if (auto close = find(game->stage(), kivora::lumenfind::IntroContainer::CLOSE_BUTTON)) {
            const auto box = close->getBounds(nullptr);
            const Point p{box.x + box.width / 2, box.y + box.height / 2};
            game->stage()->pointerDown(p);
            game->stage()->pointerUp(p);
        }
        turns(90);
        // Frozen in place: the clock no longer moves, so every frame draws the same screen.
    }
    // The game goes first, then the objects it removed, and only then the renderer they were drawn
    // with. dropOutput checks for the missing game.
    ~PlayScreen() {
        game.reset();
        DisplayObject::releaseRemovedObjects();
        dropOutput();
        LocalStore::closeAll();
        Clock::setCurrent(nullptr);
    }
    // False as well while there is no current level.
    bool ready() const {
        auto level = game->gameData->currentLevel();
        return level && level->active();
    }
    void turns(int n) {
        for (int i = 0; i < n; ++i) {
            game->turn(34);
            // Renders after each turn once there is an output, so the screen is also drawn on the
            // way to the measured state.
            if (renderer) game->stage()->render(*renderer);
        }
    }
    // A software renderer over a width x height picture, the game scaled into it as in its window.
    void useOutput(int width, int height) {
        // The old output has to go first, since the raw pointers below are overwritten.
        dropOutput();
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(surface);
        // SDL scales and centres the 1024 x 600 area: on 2048 x 1536 the factor is 2, giving 2048
        // x 1200 with bars of 168 above and below. The bare replay uses the same SDL renderer, so
        // it is scaled alike.
        SDL_RenderSetLogicalSize(sdl, W, H);
        renderer = std::make_shared<SdlRenderer>(sdl);
        game->stage()->setRenderer(renderer);
    }
    void dropOutput() {
        // Detaches the stage before the renderer it was given is released.
        if (game) game->stage()->setRenderer(nullptr);
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
        // Cleared so that a second call finds nothing to destroy.
        sdl = nullptr;
        surface = nullptr;
    }
    // Depth first in child order, returning the first match. A hidden object hides its whole
    // subtree from the search.
    static std::shared_ptr<DisplayObject> find(const std::shared_ptr<DisplayObject>& o,
                                               const std::string& name) {
        if (!o || !o->visible()) return nullptr;
        if (o->name() == name) return o;
        if (auto c = std::dynamic_pointer_cast<DisplayObjectContainer>(o))
            for (int i = 0; i < c->numChildren(); ++i)
                if (auto found = find(c->getChildAt(i), name)) return found;
        return nullptr;
    }
    void frame() {
        game->stage()->render(*renderer);
        SDL_RenderFlush(sdl);
    }
};

void comparePlayScreen(PlayScreen& play, const char* name, int width, int height) {
    play.useOutput(width, height);
    play.frame(); // uploads and pre-stretched copies are made once, as in the game
    const auto bare = recordFrame([&] { play.frame(); }, name);
    checkReplay(
        name, play.surface, [&] { play.frame(); }, [&] { sdltrace::replay(bare); });
    compare(
        name, [&] { play.frame(); }, [&] { sdltrace::replay(bare); });
}

// The magnifier on the play screen, dragged along the picture: the lens and the enlarged picture
// under it move every frame.
void compareLensOnPlayScreen(PlayScreen& play, const char* name) {
    using kivora::lumenfind::GameView;
    play.useOutput(W, H);
    auto view = std::dynamic_pointer_cast<GameView>(play.game->navigator()->activeView());
    if (!view) {
        std::printf("no play screen; no lens frames\n");
        return;
    }
    if (!view->zoomHolder()->visible()) {
        if (auto button = PlayScreen::find(play.game->stage(), "magnifierButton")) {
            const auto box = button->getBounds(nullptr);
            const Point p{box.x + box.width / 2, box.y + box.height / 2};
            play.game->stage()->pointerDown(p);
            play.game->stage()->pointerUp(p);
        }
        play.turns(3);
        if (auto close =
                PlayScreen::find(play.game->stage(), kivora::lumenfind::IntroContainer::CLOSE_BUTTON)) {
            const auto box = close->getBounds(nullptr);
            const Point p{box.x + box.width / 2, box.y + box.height / 2};
            play.game->stage()->pointerDown(p);
            play.game->stage()->pointerUp(p);
        }
        play.turns(3);
    }
    if (!view->zoomHolder()->visible()) {
        std::printf("the magnifier did not open; no lens frames\n");
        return;
    }
    const Rect area = view->imageHolder()->getBounds(nullptr);
    float along = 0;
    const auto frame = [&] {
        along = along >= area.width - 200 ? 0 : along + 3;
        const Point at = view->zoomHolder()->globalToLocal({area.x + 100 + along, area.y + area.height / 2});
        view->handleZoomOnMove(at.x, at.y, true);
        play.frame();
    };
    frame(); // the lens's own pictures are made once, as in the game
    RecordedFrame bare;
    recordFrameWithPictures(bare, frame);
    if (bare.madeWhileDrawing > 0)
        std::printf("(%d pictures that a lens frame made while drawing are made beforehand for the replay)\n",
                    bare.madeWhileDrawing);
    // The lens stays where the recorded frame had it.
    checkReplay(
        name, play.surface,
        [&] {
            const Point at =
                view->zoomHolder()->globalToLocal({area.x + 100 + along, area.y + area.height / 2});
            view->handleZoomOnMove(at.x, at.y, true);
            play.frame();
        },
        [&] { bare.replay(); });
    compare(name, frame, [&] { bare.replay(); });
}

// The zoom lens: a 1024 x 600 picture under an ellipse mask, moved every frame, so the masked
// picture is remade every frame. Against the same done by drawing into a render target and reading
// it back (what a GPU renderer stalls on).
void compareLens() {
    Scene& s = scene();
    auto lens = std::make_shared<DisplayObjectContainer>();
    auto picture = std::make_shared<Bitmap>(s.bgTex);
    lens->addChild(picture);
    lens->setMask(Mask::ellipse(0, 0, 200, 200));
    lens->setPosition(400, 200);
    float shift = 0;
    // Both sides share this counter. The picture moves one pixel per frame, from 0 to -301 and
    // back to 0, so two frames in a row never have the same masked picture.
    const auto move = [&] {
        shift = shift > 300 ? 0 : shift + 1;
        picture->setX(-shift);
    };
    const auto readBack = [&] {
        move();
        auto target = s.renderer->createRenderTarget(200, 200);
        s.renderer->pushRenderTarget(target);
        // Starts from full transparency, so places the picture does not cover stay clear.
        s.renderer->clear(Color{0, 0, 0, 0});
        picture->render(*s.renderer, Matrix{}, 1.f);
        SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Rect all{0, 0, 200, 200};
        // Reads from the current target, so it must come before the pop below.
        SDL_RenderReadPixels(s.renderer->sdl(), &all, SDL_PIXELFORMAT_ARGB8888, pixels->pixels,
                             pixels->pitch);
        s.renderer->popRenderTarget();
        // Blending onto a transparent target leaves colours multiplied by their alpha; that is
        // undone before the mask changes the alpha.
        FilterProcessor::unpremultiply(pixels);
        FilterProcessor::applyMask(pixels, Mask::ellipse(0, 0, 200, 200));
        auto made = Texture::fromSurface(pixels);
        // Placed with the lens's own matrix, so both sides draw at the same spot.
        s.renderer->drawTexture(*made, {0, 0, 200, 200}, {0, 0, 200, 200}, lens->localMatrix(), 1.f, true);
    };
    compare(
        "lens remade (vs read back)",
        [&] {
            move();
            lens->render(*s.renderer, Matrix{}, 1.f);
        },
        readBack);
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Keeps the normal console table and also stores single runs; aggregates such as means are
    // left out. Runs repeated under one name overwrite each other, so the last one stays.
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

    std::printf(
        "\ninterleaved, 15 repetitions; the bare side makes the SDL calls the tree's renderer made for "
        "the same frame (recorded once: the same textures, blend modes, alpha and scale modes, "
        "pre-stretched copies, clip rectangles), replayed with nothing around them:\n");
    Scene& synthetic = scene();
    checkReplay(
        "the synthetic scene", synthetic.target, [&] { synthetic.drawTree(); },
        [&] { synthetic.drawBare(); });
    compare(
        "synthetic scene 1024 x 600", [&] { synthetic.drawTree(); }, [&] { synthetic.drawBare(); });
    const auto dir = bench::assetsDir(argv[0]);
    Log::setMinimumLevel(LogLevel::Error);
    {
        PlayScreen play(dir);
        if (!play.ready()) {
            std::printf("level 1 never became ready; no play-screen replay\n");
        } else {
            comparePlayScreen(play, "play screen 1024 x 600", W, H);
            comparePlayScreen(play, "play screen on 2048 x 1536", 2048, 1536);
            compareLensOnPlayScreen(play, "play screen, lens moving 1024 x 600");
        }
    }
    std::printf(
        "\nthe zoom lens masked anew every frame, against drawing it into a render target and reading that "
        "back:\n");
    compareLens();
    benchmark::Shutdown();
    return 0;
}

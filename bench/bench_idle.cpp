// The CPU an idle screen costs while its looping clip plays (the main menu with its logo, the level
// select and the pause screen with their signs): the whole game on a window, its loop turns paced at
// 60 a second in real time, each changed frame drawn and presented, for a few seconds per run;
// CPU time of the process per second.
// - "kept frame": the game as it runs, only what changed drawn again on its kept frame;
// - "whole frame": the same screen drawn whole at every change (as before the frame was kept);
// - bare side: a plain SDL program on the same window and renderer that keeps the same still
//   picture (the screen as drawn) in a target texture of the kind the game keeps its frame in
//   (without alpha on the software renderer) and, at each 30 Hz clip step, copies the
//   still picture's part under each clip and then the clip's frame (the same sheet texture and
//   rectangles the game draws) into it, copies the target whole onto the window and presents.
// Runs interleave (the machine may be busy) and the medians are printed. With DISPLAY set the
// window is real (X11), timed with the software renderer and with the accelerated default;
// otherwise SDL's dummy driver with the software renderer.

#include "BenchFolders.h"
#include "BenchTiming.h"
#include "Lumenfind.h"
#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/components/gameView/IntroContainer.h"
#include "kivora/lumenfind/components/gameView/LeftControlBox.h"
#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/level/ILevel.h"
#include "kivora/lumenfind/level/LevelList.h"
#include "kivora/lumenfind/level/data/ILevelList.h"
#include "kivora/lumenfind/views/GameView.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "kivora/mobile/components/spriteSheet/AnimatedSpriteSheet.h"
#include "platform/display/Stage.h"
#include "platform/files/Files.h"
#include "platform/inject/BeanContext.h"
#include "platform/log/Log.h"
#include "platform/render/SdlRenderer.h"
#include "platform/store/LocalStore.h"
#include "platform/timing/Clock.h"
#include "platform/ui/ViewNavigator.h"

#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace platform;
using namespace kivora::lumenfind;

namespace {

constexpr int W = 1024, H = 600;
constexpr int RUN_SECONDS = 2;
constexpr int REPETITIONS = 5;

std::filesystem::path g_assets;

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

using bench::median;

// CPU seconds per second of `seconds` real seconds of loop turns paced at 60 a second.
double cpuPerSecond(const std::function<void(int turn)>& turn) {
    const double cpu0 = cpuSeconds();
    const Uint64 start = SDL_GetTicks64();
    const int turns = RUN_SECONDS * 60;
    for (int i = 0; i < turns; ++i) {
        turn(i);
        const Uint64 due = start + Uint64(i + 1) * 1000 / 60;
        const Uint64 now = SDL_GetTicks64();
        if (due > now) SDL_Delay(Uint32(due - now));
    }
    return (cpuSeconds() - cpu0) / RUN_SECONDS;
}

// One step of a clip as drawn: which part of which sheet lands where on the window.
struct ClipDraw {
    std::shared_ptr<Texture> sheet;
    Rect src, dst;
};

void findClips(const std::shared_ptr<DisplayObject>& o,
               std::vector<std::shared_ptr<kivora::mobile::AnimatedSpriteSheet>>& out) {
    if (!o || !o->visible()) return;
    if (auto clip = std::dynamic_pointer_cast<kivora::mobile::AnimatedSpriteSheet>(o);
        clip && clip->playing())
        out.push_back(clip);
    if (auto c = std::dynamic_pointer_cast<DisplayObjectContainer>(o))
        for (int i = 0; i < c->numChildren(); ++i)
            findClips(c->getChildAt(i), out);
}

struct Screen {
    std::string name;
    std::function<void()> reach;
};

class Bench {
public:
    explicit Bench(bool software) : m_software(software) {}
    ~Bench() { close(); }

    bool open() {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, m_software ? "software" : "");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, m_software ? "0" : "1");
        m_window = SDL_CreateWindow("bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, W, H, 0);
        if (!m_window) return false;
        m_sdl =
            SDL_CreateRenderer(m_window, -1, m_software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED);
        if (!m_sdl) return false;
        SDL_RenderSetLogicalSize(m_sdl, W, H);
        SDL_RendererInfo info;
        SDL_GetRendererInfo(m_sdl, &info);
        m_rendererName = info.name;
        return true;
    }
    const std::string& rendererName() const { return m_rendererName; }

    // The whole game on the manual clock, drawn by a renderer on this window, brought to a screen.
    bool start(const Screen& screen) {
        m_clock = std::make_shared<Clock>();
        Clock::setCurrent(m_clock);
        Files::setAssetsDir(g_assets);
        const auto data = std::filesystem::temp_directory_path() / "lumenfind-bench-idle";
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        Files::setPrivateDir(data);
        LevelList::reset();
        game = Lumenfind::create(Lumenfind::Options{true});
        m_renderer = std::make_shared<SdlRenderer>(m_sdl);
        game->stage()->setRenderer(m_renderer);
        game->begin();
        turns(60);
        screen.reach();
        turns(90);
        std::vector<std::shared_ptr<kivora::mobile::AnimatedSpriteSheet>> clips;
        findClips(game->stage(), clips);
        if (clips.empty()) return false;
        // One loop of the clips' steps as they are drawn, for the bare side.
        m_steps.clear();
        for (int i = 0; i < 60; ++i) {
            game->turn(34);
            std::vector<ClipDraw> step;
            for (const auto& c : clips)
                if (c->data() && c->data()->bitmapData())
                    step.push_back({c->data()->bitmapData(), c->drawnSource(),
                                    c->getBounds(nullptr).intersected(Rect{0, 0, W, H})});
            m_steps.push_back(step);
        }
        for (const auto& c : clips) {
            const auto b = c->getBounds(nullptr);
            std::printf("  %s: clip %.0f x %.0f at %.0f,%.0f\n", screen.name.c_str(), b.width, b.height, b.x,
                        b.y);
        }
        return true;
    }
    void stop() {
        if (!game) return;
        m_still.reset();
        game->stage()->setRenderer(nullptr);
        game.reset();
        DisplayObject::releaseRemovedObjects();
        m_renderer.reset();
        LocalStore::closeAll();
        LevelList::reset();
        Clock::setCurrent(nullptr);
    }
    void close() {
        stop();
        if (m_sdl) SDL_DestroyRenderer(m_sdl);
        if (m_window) SDL_DestroyWindow(m_window);
        m_sdl = nullptr;
        m_window = nullptr;
    }

    void turns(int n) {
        for (int i = 0; i < n; ++i) {
            game->turn(34);
            if (game->stage()->changedSinceRender()) {
                game->stage()->renderFrame(*m_renderer);
                SDL_RenderPresent(m_sdl);
            }
        }
    }

    // The game's loop turn as it runs: a frame drawn and presented when anything changed.
    double runGame(bool kept) {
        auto stage = game->stage();
        stage->invalidateFrame();
        Uint64 last = SDL_GetTicks64();
        return cpuPerSecond([&](int) {
            const Uint64 now = SDL_GetTicks64();
            game->turn(TimeMs(now - last));
            last = now;
            if (!stage->changedSinceRender()) return;
            if (kept)
                stage->renderFrame(*m_renderer);
            else
                stage->render(*m_renderer);
            SDL_RenderPresent(m_sdl);
        });
    }

    double bare() {
        SdlRenderer& r = *m_renderer;
        if (!m_still) {
            // The screen as drawn, read back once: the still picture under the clips.
            SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
            game->stage()->render(r);
            SDL_RenderReadPixels(m_sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch);
            m_still = Texture::fromSurface(shot);
            m_frame = r.createOpaqueRenderTarget(W, H);
        }
        SDL_Texture* still = r.sdlTexture(*m_still);
        SDL_Texture* frame = r.sdlTexture(*m_frame);
        SDL_SetTextureBlendMode(still, SDL_BLENDMODE_NONE);
        SDL_SetRenderTarget(m_sdl, frame);
        SDL_RenderCopy(m_sdl, still, nullptr, nullptr);
        SDL_SetRenderTarget(m_sdl, nullptr);
        std::size_t at = 0;
        return cpuPerSecond([&](int turn) {
            if (turn % 2) return; // the clips step at 30 Hz
            const auto& step = m_steps[at++ % m_steps.size()];
            SDL_SetRenderTarget(m_sdl, frame);
            for (const auto& d : step) {
                const SDL_Rect dst{int(d.dst.x), int(d.dst.y), int(d.dst.width), int(d.dst.height)};
                SDL_RenderCopy(m_sdl, still, &dst, &dst);
                SDL_Texture* sheet = r.sdlTexture(*d.sheet);
                SDL_SetTextureBlendMode(sheet, SDL_BLENDMODE_BLEND);
                const SDL_Rect src{int(d.src.x), int(d.src.y), int(d.src.width), int(d.src.height)};
                const SDL_FRect to{d.dst.x, d.dst.y, d.src.width, d.src.height};
                SDL_RenderCopyF(m_sdl, sheet, &src, &to);
            }
            SDL_SetRenderTarget(m_sdl, nullptr);
            SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(m_sdl, frame, nullptr, nullptr);
            SDL_RenderPresent(m_sdl);
        });
    }

    std::shared_ptr<Lumenfind> game;

private:
    bool m_software;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_sdl = nullptr;
    std::string m_rendererName;
    std::shared_ptr<Clock> m_clock;
    std::shared_ptr<SdlRenderer> m_renderer;
    std::vector<std::vector<ClipDraw>> m_steps;
    std::shared_ptr<Texture> m_still, m_frame;
};

void send(Bench& b, const char* type, std::optional<ViewData> data = std::nullopt) {
    ViewEvent e(type, std::move(data));
    b.game->context()->bus()->dispatch(e);
    b.turns(30);
}

void tapOn(Bench& b, const std::shared_ptr<DisplayObject>& o) {
    if (!o) return;
    const auto box = o->getBounds(nullptr);
    const Point p{box.x + box.width / 2, box.y + box.height / 2};
    b.game->stage()->pointerDown(p);
    b.game->stage()->pointerUp(p);
    b.turns(10);
}

std::shared_ptr<DisplayObject> findShown(const std::shared_ptr<DisplayObject>& root,
                                         const std::string& name) {
    if (!root || !root->visible()) return nullptr;
    if (root->name() == name) return root;
    auto container = std::dynamic_pointer_cast<DisplayObjectContainer>(root);
    if (!container) return nullptr;
    for (int i = 0; i < container->numChildren(); ++i)
        if (auto found = findShown(container->getChildAt(i), name)) return found;
    return nullptr;
}

void runRenderer(bool software) {
    Bench bench(software);
    if (!bench.open()) {
        std::printf("no %s renderer: %s\n", software ? "software" : "accelerated", SDL_GetError());
        return;
    }
    std::printf("\nrenderer %s, %d s per run, %d interleaved runs, CPU per second (medians):\n",
                bench.rendererName().c_str(), RUN_SECONDS, REPETITIONS);
    const std::vector<Screen> screens = {
        {"main menu", [] {}},
        {"level select",
         [&bench] {
             ViewData select;
             select.mode = 0;
             send(bench, ViewEvent::LEVEL_SELECT_VIEW, select);
         }},
        {"pause",
         [&bench] {
             ViewData play;
             play.levelData = bench.game->levelList->getLevelData(1, 0);
             send(bench, ViewEvent::GAME_VIEW, play);
             for (int i = 0; i < 300 && !(bench.game->gameData->currentLevel() &&
                                          bench.game->gameData->currentLevel()->active());
                  ++i)
                 bench.turns(1);
             bench.turns(30);
             tapOn(bench, findShown(bench.game->stage(), IntroContainer::CLOSE_BUTTON));
             auto view = std::dynamic_pointer_cast<GameView>(bench.game->navigator()->activeView());
             if (view) tapOn(bench, view->leftControlBox()->pauseButton());
         }},
    };
    for (Screen screen : screens) {
        if (!bench.start(screen)) {
            std::printf("  %s: no clip plays\n", screen.name.c_str());
            bench.stop();
            continue;
        }
        std::vector<double> kept, whole, bare;
        for (int i = 0; i < REPETITIONS; ++i) {
            kept.push_back(bench.runGame(true));
            whole.push_back(bench.runGame(false));
            bare.push_back(bench.bare());
        }
        const double k = median(kept), w = median(whole), b = median(bare);
        std::printf(
            "  %-13s kept frame %.4f  whole frame %.4f  bare %.4f  kept/bare x %.2f  whole/bare x %.2f\n",
            screen.name.c_str(), k, w, b, b > 0 ? k / b : 0.0, b > 0 ? w / b : 0.0);
        bench.stop();
    }
}

} // namespace

int main(int, char** argv) {
    const bool display = std::getenv("DISPLAY") != nullptr;
    if (!display) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::printf("no video: %s\n", SDL_GetError());
        return 1;
    }
    g_assets = bench::assetsDir(argv[0]);
    Log::setMinimumLevel(LogLevel::Error);
    std::printf("idle screens with a looping clip; bare side: the same still picture kept in a target\n"
                "texture of the game's frame kind (no alpha on the software renderer), only each clip's\n"
                "rectangle drawn again at its 30 Hz steps (the still part under\n"
                "it, then the clip's frame from its sheet), the target copied whole onto the window, one\n"
                "present per step\n");
    runRenderer(true);
    if (display) runRenderer(false);
    SDL_Quit();
    return 0;
}

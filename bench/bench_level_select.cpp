// The level select's frame with the shipped catalogue of 18 levels and with one grown to 1,500, on
// the SDL software renderer at 1024 x 600: at rest on the first page, and halfway through a swipe
// to the second. Each against a bare SDL side that makes the SDL calls of the tiles in view only:
// the copies and fills the tree made on that frame, replayed by plain SDL calls, without those that
// lie wholly outside the output or their clip. The two sides run in interleaved repetitions (the
// machine may be busy) and the medians are printed; then a whole loop turn with its frame, at both
// sizes, as the game runs it (the logo animates, so every turn draws).

#include "BenchFolders.h"
#include "Lumenfind.h"
#include "SdlReplay.h"
#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/level/LevelList.h"
#include "kivora/lumenfind/views/LevelSelectView.h"
#include "platform/display/Stage.h"
#include "platform/files/Files.h"
#include "platform/inject/BeanContext.h"
#include "platform/log/Log.h"
#include "platform/render/SdlRenderer.h"
#include "platform/store/LocalStore.h"
#include "platform/timing/Clock.h"
#include "platform/ui/HScroller.h"
#include "platform/ui/ViewNavigator.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

using namespace platform;
using kivora::lumenfind::LevelList;
using kivora::lumenfind::LevelSelectView;

namespace {

constexpr int W = 1024, H = 600;

std::filesystem::path g_assets;

// The shipped catalogue grown to `total` levels: story levels repeat the shipped story levels in
// turn (so the first pages are the shipped ones), the promotional levels stay last.
LevelList::Source grownCatalogue(int total) {
    const LevelList::Source shipped = LevelList::bundleSource();
    const int stories = shipped.integer(LevelList::LEVELS_PER_MODE_KEY).value_or(15);
    const int promos = shipped.integer(LevelList::PROMO_LEVELS_PER_MODE_KEY).value_or(3);
    LevelList::Source grown;
    grown.integer = [=](const std::string& key) -> std::optional<int> {
        return key == LevelList::LEVELS_PER_MODE_KEY ? total - promos : promos;
    };
    grown.text = [=](const std::string& entry) -> std::optional<std::string> {
        const int n = std::atoi(entry.c_str() + std::string("level_").size());
        const int ownStories = total - promos;
        const int from = n <= ownStories ? (n - 1) % stories + 1 : stories + (n - ownStories);
        auto text = shipped.text("level_" + std::to_string(from));
        // The description's root names its own number.
        const std::string id = "id=\"" + std::to_string(from) + "\"";
        if (text)
            if (auto at = text->find(id); at != std::string::npos)
                text->replace(at, id.size(), "id=\"" + std::to_string(n) + "\"");
        return text;
    };
    return grown;
}

// The whole game headless on the manual clock, showing the image-mode level select over a catalogue
// of that many levels, drawn by a software renderer.
struct LevelSelectScreen {
    int levels;
    std::shared_ptr<Clock> clock = std::make_shared<Clock>();
    std::shared_ptr<Lumenfind> game;
    std::shared_ptr<LevelSelectView> view;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::shared_ptr<SdlRenderer> renderer;

    explicit LevelSelectScreen(int levelCount) : levels(levelCount) {
        Clock::setCurrent(clock);
        Files::setAssetsDir(g_assets);
        const auto data = std::filesystem::temp_directory_path() / "lumenfind-bench-level-select";
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        Files::setPrivateDir(data);
        LevelList::reset();
        game = Lumenfind::create(Lumenfind::Options{true});
        surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(surface);
        renderer = std::make_shared<SdlRenderer>(sdl);
        game->stage()->setRenderer(renderer);
        game->begin();
        turns(5);
        if (auto catalogue = std::dynamic_pointer_cast<LevelList>(game->levelList);
            catalogue && levels != 18) {
            LevelList::reset();
            catalogue->setSource(grownCatalogue(levels));
            catalogue->initialize();
        }
        kivora::lumenfind::ViewData select;
        select.mode = 0;
        kivora::lumenfind::ViewEvent e(kivora::lumenfind::ViewEvent::LEVEL_SELECT_VIEW, select);
        game->context()->bus()->dispatch(e);
        turns(30);
        view = std::dynamic_pointer_cast<LevelSelectView>(game->navigator()->activeView());
    }
    ~LevelSelectScreen() {
        view.reset();
        game->stage()->setRenderer(nullptr);
        game.reset();
        DisplayObject::releaseRemovedObjects();
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
        LocalStore::closeAll();
        LevelList::reset();
        Clock::setCurrent(nullptr);
    }
    bool ready() const { return view && view->dataProvider() && !view->dataProvider()->empty(); }
    std::size_t tiles() const { return view && view->dataProvider() ? view->dataProvider()->size() : 0; }
    void turns(int n) {
        for (int i = 0; i < n; ++i) {
            game->turn(34);
            game->stage()->render(*renderer);
        }
    }
    // The strip at rest on its first page, or halfway to the second as a finger holds it.
    void place(bool midSwipe) {
        view->list()->setHorizontalScrollPosition(midSwipe ? view->list()->visibleWidth() / 2 : 0);
    }
    void frame() {
        game->stage()->render(*renderer);
        SDL_RenderFlush(sdl);
    }
    // One loop turn of a display frame and its drawing, as the running game makes them.
    void turnAndFrame() {
        game->turn(34);
        if (game->stage()->changedSinceRender()) frame();
    }
};

// One game at a time: the game's globals (clock, catalogue, stores) are process-wide.
std::unique_ptr<LevelSelectScreen> g_screen;

LevelSelectScreen& screen(int levels) {
    if (!g_screen || g_screen->levels != levels) {
        g_screen.reset();
        g_screen = std::make_unique<LevelSelectScreen>(levels);
    }
    return *g_screen;
}

void BM_LevelSelectFrame(benchmark::State& state) {
    auto& s = screen(int(state.range(0)));
    if (!s.ready()) {
        state.SkipWithError("the level select did not come up");
        return;
    }
    s.place(false);
    for (auto _ : state)
        s.frame();
    state.counters["tiles"] = double(s.tiles());
}
BENCHMARK(BM_LevelSelectFrame)->Arg(18)->Arg(1500)->Unit(benchmark::kMicrosecond);

void compareScreen(LevelSelectScreen& s, bool midSwipe) {
    s.place(midSwipe);
    bench::CapturingRenderer capture(*s.renderer);
    s.game->stage()->render(capture);
    bench::BareReplay bare(s.sdl, capture, {true, true});
    const std::string name = std::to_string(s.levels) + " levels, " + (midSwipe ? "mid-swipe" : "at rest");
    if (capture.skipped > 0)
        std::printf("(%d draws of %s not replayable by the bare loop)\n", capture.skipped, name.c_str());
    std::printf("%s: the tree makes %zu draws, %zu of them in view\n", name.c_str(), capture.draws(false),
                capture.draws(true));
    if (std::getenv("LUMENFIND_BENCH_LIST_DRAWS"))
        for (const auto& op : capture.ops)
            if (op.kind != bench::CapturingRenderer::Op::Kind::Clip)
                std::printf("  %d at %.0f,%.0f %.0fx%.0f%s\n", int(op.kind), op.dst.x, op.dst.y, op.dst.w,
                            op.dst.h, op.inView ? "" : " (out of view)");
    bench::compare(
        name.c_str(), [&] { s.frame(); }, [&] { bare.draw(); });
}

} // namespace

int main(int argc, char** argv) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_Init(SDL_INIT_VIDEO);
    g_assets = bench::assetsDir(argv[0]);
    Log::setMinimumLevel(LogLevel::Error);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    std::printf(
        "\nbare side: the SDL calls the display tree's renderer made on the same frame (copies, fills,\n"
        "lines, quads, clips; opaque pictures unblended, large ones kept stretched), recorded and made\n"
        "again on the same software renderer without every draw that lies wholly outside the output or\n"
        "its clip: the SDL calls for the tiles in view only\n"
        "interleaved, 15 repetitions:\n");
    double turnMs[2] = {0, 0};
    int at = 0;
    for (int levels : {18, 1500}) {
        auto& s = screen(levels);
        if (!s.ready()) {
            std::printf("the level select with %d levels did not come up\n", levels);
            g_screen.reset(); // the game goes before the process's statics do
            return 1;
        }
        compareScreen(s, false);
        compareScreen(s, true);
        s.place(false);
        s.turnAndFrame();
        turnMs[at++] = bench::median({bench::timeFrames([&] { s.turnAndFrame(); }, 30),
                                      bench::timeFrames([&] { s.turnAndFrame(); }, 30),
                                      bench::timeFrames([&] { s.turnAndFrame(); }, 30)});
    }
    g_screen.reset();
    std::printf("loop turn with its frame: %.3f ms at 18 levels, %.3f ms at 1,500 (x %.2f)\n", turnMs[0],
                turnMs[1], turnMs[0] > 0 ? turnMs[1] / turnMs[0] : 0.0);
    benchmark::Shutdown();
    return 0;
}

// The level catalogue's initialize over the real descriptions, and a level from init to ready with
// the real pictures (the generated assets folder; $LUMENFIND_ASSETS_DIR names another one).

#include "BenchFolders.h"
#include "kivora/lumenfind/beans/GameData.h"
#include "kivora/lumenfind/beans/PowerupData.h"
#include "kivora/lumenfind/events/LevelEvent.h"
#include "kivora/lumenfind/level/Level.h"
#include "kivora/lumenfind/level/LevelList.h"
#include "kivora/lumenfind/level/data/ILevelData.h"
#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/PictureLoader.h"
#include "platform/files/Files.h"
#include "platform/inject/BeanContext.h"
#include "platform/log/Log.h"
#include "platform/render/Texture.h"
#include "platform/resources/ResourceBundles.h"
#include "platform/store/LocalStore.h"
#include "platform/timing/Clock.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace kivora::lumenfind;

namespace {

// The assets folder is worked out from the program's own path, the private files go to a folder
// under the system's temp directory, which is kept between runs, and only errors are logged, so
// that log output doesn't add to the timings.
void setUpFolders(const char* argv0) {
    platform::Files::setAssetsDir(bench::assetsDir(argv0));
    static auto data = std::filesystem::temp_directory_path() / "lumenfind-bench-level";
    std::filesystem::create_directories(data);
    platform::Files::setPrivateDir(data);
    platform::Log::setMinimumLevel(platform::LogLevel::Error);
}

// The factory for "levelList" returns the very object passed in, so the caller can go on to
// initialize and query the same list the context holds.
std::shared_ptr<platform::BeanContext> makeContext(std::shared_ptr<LevelList> list) {
    auto context = std::make_shared<platform::BeanContext>();
    context->build({
        {"gameData", [] { return std::make_shared<GameData>(); }},
        {"powerupData", [] { return std::make_shared<PowerupData>(); }},
        {"levelList", [list] { return list; }},
    });
    return context;
}

// The reset, the new list and the context's build sit inside the loop, so their cost counts in the
// result along with initialize().
void BM_CatalogueInitialize(benchmark::State& state) {
    for (auto _ : state) {
        LevelList::reset();
        auto list = std::make_shared<LevelList>();
        auto context = makeContext(list);
        list->initialize();
        benchmark::DoNotOptimize(list->getLevelData(18, 2));
    }
    LevelList::reset();
}
BENCHMARK(BM_CatalogueInitialize)->Unit(benchmark::kMillisecond);

void BM_LevelInitToReady(benchmark::State& state) {
    // The loop below advances Clock::current(), so a clock has to be installed before the first
    // round.
    platform::Clock::setCurrent(std::make_shared<platform::Clock>());
    LevelList::reset();
    auto list = std::make_shared<LevelList>();
    auto context = makeContext(list);
    list->initialize();
    auto record = list->getLevelData(1, 0);
    if (!record) {
        state.SkipWithError("no level 1 in the catalogue");
        return;
    }
    for (auto _ : state) {
        // The previous round let its pictures go, so they are loaded again.
        auto level = std::make_shared<Level>(record);
        context->setUp(level);
        bool ready = false;
        // The handler writes to ready by reference; c is declared after it and so is destroyed
        // first at the end of the round.
        auto c = level->addEventListener(LevelEvent::LEVEL_READY, [&](platform::Event&) { ready = true; });
        auto area = std::make_shared<platform::DisplayObjectContainer>();
        area->setSize(1024, 600);
        level->init(area);
        // Each turn advances the clock by 0 ms, so no game time passes while the level loads. A
        // level ready straight after init() takes no turns, and one still not ready after 100 ends
        // the benchmark with an error.
        for (int turn = 0; turn < 100 && !ready; ++turn)
            platform::Clock::current().advance(0);
        if (!ready) {
            state.SkipWithError("the level never became ready");
            // SkipWithError doesn't leave a range-based loop by itself, hence the break.
            break;
        }
        // This clean-up is timed too, so the figure covers a level's whole life.
        level->destroy();
        context->tearDown(level);
        platform::DisplayObject::releaseRemovedObjects();
        platform::Clock::current().advance(0);
    }
}
BENCHMARK(BM_LevelInitToReady)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setUpFolders(argv[0]);
    // The video driver hint only works if it is set before SDL's video starts.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    platform::LocalStore::closeAll();
    return 0;
}

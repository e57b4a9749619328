// What a player waits for, timed on the whole game: from the release of level 1's tile to the first
// drawn play-screen frame (and to the first frame of the ready level), in-process on the software
// renderer; from exec to the first drawn main menu, against a bare SDL program that makes the same
// window and renderer and draws three pictures; and the CPU time of ten idle seconds on the main menu.

#include "Lumenfind.h"
#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/components/LevelThumbnailRenderer.h"
#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/level/ILevel.h"
#include "kivora/lumenfind/level/data/ILevelData.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "platform/display/PictureLoader.h"
#include "platform/display/Stage.h"
#include "platform/display/ThreadedPictureLoader.h"
#include "platform/files/Files.h"
#include "platform/inject/BeanContext.h"
#include "platform/log/Log.h"
#include "platform/render/SdlRenderer.h"
#include "platform/store/LocalStore.h"
#include "platform/timing/Clock.h"
#include "platform/ui/ViewNavigator.h"

#include <SDL.h>
#include <SDL_image.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace kivora::lumenfind;
using Ms = std::chrono::duration<double, std::milli>;

namespace {

// Timings come from two halves that main runs one after the other: child processes that are
// forked, executed and waited for, then a game driven turn by turn inside this process. Rounds add
// their numbers to vectors, which printSpread sums up as minimum, median and maximum. The
// executable is also its own yardstick: started with --bare-first-frame, it runs the bare SDL
// program and exits. Both paths here are set at the start of main, before the bare run or either
// half reads them.
std::filesystem::path g_exeDir;
std::filesystem::path g_assets;

// Takes a copy, so sorting leaves the caller's rounds in order. An even count averages the middle
// two: 4, 1, 3, 2 sorts to 1, 2, 3, 4 and gives 2.5.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// An empty vector prints nothing; without that test the minimum and maximum would dereference
// end().
void printSpread(const char* what, const std::vector<double>& v, const char* unit) {
    if (v.empty()) return;
    std::printf("%-58s min %8.2f  median %8.2f  max %8.2f %s\n", what, *std::min_element(v.begin(), v.end()),
                median(v), *std::max_element(v.begin(), v.end()), unit);
}

// Searches depth first and gives up on a hidden object together with its whole branch, so a tile
// under an invisible parent is not found.
std::shared_ptr<LevelThumbnailRenderer> findTile(const std::shared_ptr<platform::DisplayObject>& o, int id) {
    if (!o || !o->visible()) return nullptr;
    if (auto tile = std::dynamic_pointer_cast<LevelThumbnailRenderer>(o))
        if (tile->data() && tile->data()->id() == id) return tile;
    // A tile with another id does not end the search; its own children are still looked through if
    // it is a container.
    if (auto c = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(o))
        for (int i = 0; i < c->numChildren(); ++i)
            if (auto found = findTile(c->getChildAt(i), id)) return found;
    return nullptr;
}

// The whole game in this process, drawn by the software renderer into a 1024 x 600 picture; each
// turn moves the clock on by the real time it took and draws only when the tree changed, as the
// game's own loop does.
struct Game {
    std::shared_ptr<platform::Clock> clock = std::make_shared<platform::Clock>();
    std::shared_ptr<Lumenfind> game;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::shared_ptr<platform::SdlRenderer> renderer;
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();

    // The clock and the picture loader are made current before the game is created, so they are in
    // place for whatever it does while starting. The closing 30 turns pause 2 ms each, which gives
    // start-up at least 60 ms of real time.
    Game() {
        platform::Clock::setCurrent(clock);
        platform::PictureLoader::setCurrent(std::make_shared<platform::ThreadedPictureLoader>());
        surface = SDL_CreateRGBSurfaceWithFormat(0, Lumenfind::WIDTH, Lumenfind::HEIGHT, 32,
                                                 SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(surface);
        renderer = std::make_shared<platform::SdlRenderer>(sdl);
        game = Lumenfind::create(Lumenfind::Options{true});
        game->stage()->setRenderer(renderer);
        game->begin();
        turns(30);
    }
    // Order matters: the game goes while its renderer, clock and loader still exist, the wrapper
    // goes before the SDL renderer it was built on, and that goes before the surface it draws
    // into.
    ~Game() {
        game.reset();
        platform::DisplayObject::releaseRemovedObjects();
        platform::PictureLoader::setCurrent(nullptr);
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
        platform::LocalStore::closeAll();
        platform::Clock::setCurrent(nullptr);
    }
    // One loop turn; answers whether it drew.
    bool turn() {
        const auto now = std::chrono::steady_clock::now();
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count();
        last = now;
        // Whole milliseconds are passed on, held between 1 and 1000: a turn after 0.4 ms truncates
        // to 0 and counts as 1, so the clock still moves, and a stall of 3 seconds counts as one.
        game->turn(std::clamp<std::int64_t>(elapsed, 1, 1000));
        if (!game->stage()->changedSinceRender()) return false;
        game->stage()->render(*renderer);
        // SDL queues drawing commands; the flush carries them out now, so their cost falls inside
        // the turn being timed.
        SDL_RenderFlush(sdl);
        return true;
    }
    void turns(int n) {
        for (int i = 0; i < n; ++i) {
            turn();
            SDL_Delay(2);
        }
    }
    std::shared_ptr<ILevel> level() const { return game->gameData->currentLevel(); }
};

// Frames drawn in ten seconds of clock time on a screen left alone.
int framesDrawnIdle(Game& g) {
    int drawn = 0;
    for (int i = 0; i < 300; ++i) {
        // 300 steps of 34 ms make 10.2 s of game time, run without sleeping. This bypasses
        // Game::turn, so `last` stays as it was.
        g.game->turn(34);
        if (!g.game->stage()->changedSinceRender()) continue;
        g.game->stage()->render(*g.renderer);
        ++drawn;
    }
    return drawn;
}

// Tile release to the first drawn play screen and to the first drawn frame of the ready level.
void levelEntry(int rounds) {
    Game g;
    // The line is left open here; round 0 completes it with the level select's count.
    std::printf("frames drawn in 10 s left alone: main menu %d", framesDrawnIdle(g));
    std::vector<double> firstFrame, readyFrame, longestTurn;
    for (int round = 0; round < rounds; ++round) {
        ViewData select;
        select.mode = 0;
        ViewEvent e(ViewEvent::LEVEL_SELECT_VIEW, select);
        g.game->context()->bus()->dispatch(e);
        // At least 120 ms of real time for the level select to come up before its tile is looked
        // for.
        g.turns(60);
        if (round == 0) std::printf(", level select %d (of 300 turns)\n", framesDrawnIdle(g));
        auto tile = findTile(g.game->stage(), 1);
        if (!tile) {
            std::printf("no tile of level 1 on the level select\n");
            return;
        }
        const auto box = tile->getBounds(nullptr);
        const platform::Point p{box.x + box.width / 2, box.y + box.height / 2};
        g.game->stage()->pointerDown(p);
        g.turns(3);
        // Restarts the turn timer, so that the first timed turn does not count the pause that
        // ended the three turns of holding the press.
        g.last = std::chrono::steady_clock::now();
        const auto released = std::chrono::steady_clock::now();
        g.game->stage()->pointerUp(p);
        // -1 means not seen yet. The loop ends at the ready frame or after 5000 turns, whichever
        // comes first.
        double first = -1, ready = -1, longest = 0;
        for (int guard = 0; guard < 5000 && ready < 0; ++guard) {
            const auto before = std::chrono::steady_clock::now();
            const bool drew = g.turn();
            const auto after = std::chrono::steady_clock::now();
            // Turns that drew nothing count here too, but the 1 ms pause after them does not.
            longest = std::max(longest, Ms(after - before).count());
            if (!drew) {
                SDL_Delay(1);
                continue;
            }
            // Looked at after drawing, so both times include the frame's own drawing. A ready
            // frame must also be a play-screen frame, so `first` is set by the time `ready` is,
            // and no -1 reaches the vectors.
            const bool playing = g.game->navigator()->activeViewClass() == "GameView";
            if (playing && first < 0) first = Ms(after - released).count();
            if (playing && g.level() && g.level()->active()) ready = Ms(after - released).count();
        }
        // Giving up here also drops the rounds already timed, since the spreads are printed after
        // the loop.
        if (ready < 0) {
            std::printf("level 1 never became ready\n");
            return;
        }
        firstFrame.push_back(first);
        readyFrame.push_back(ready);
        longestTurn.push_back(longest);
    }
    printSpread("tile release -> first drawn play-screen frame", firstFrame, "ms");
    printSpread("tile release -> first drawn frame of the ready level", readyFrame, "ms");
    printSpread("longest single turn meanwhile", longestTurn, "ms");
}

// The status of -1 stands for a failed fork or wait and for a child ended by a signal; callers go
// on only with 0.
struct ChildRun {
    double wallMs = 0;
    double cpuS = 0;
    long maxRssKb = 0;
    int status = -1;
};

ChildRun runChild(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    // The pointers lead into the strings of `args`, which must stay alive until execv has read
    // them. execv also needs the closing null.
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // execv returns only when it fails. _exit then ends the child without running the exit
        // handlers or flushing the output buffers inherited from the parent, and 127 reaches the
        // parent as the status.
        execv(argv[0], argv.data());
        std::perror("execv");
        _exit(127);
    }
    ChildRun run;
    int status = 0;
    rusage usage{};
    // A failed fork is tested first, because wait4 with -1 would wait for any child. The usage it
    // fills in belongs to this child rather than to all children so far.
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return run;
    // The clock started before the fork and stops once the child has ended, so its shutdown is
    // part of the time.
    run.wallMs = Ms(std::chrono::steady_clock::now() - start).count();
    run.cpuS = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    // Linux reports this in kilobytes, hence the division by 1024 where it is printed as MB.
    run.maxRssKb = usage.ru_maxrss;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The bare program: the game's window and renderer, three pictures drawn, one present.
int bareFirstFrame() {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // SDL_GetHint also sees the environment variable, so a software run can be chosen from
    // outside; the window surface is then kept off 3D acceleration too.
    if (const char* r = SDL_GetHint(SDL_HINT_RENDER_DRIVER); r && std::string(r) == "software")
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_AUDIO) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Lumenfind::WIDTH,
                         Lumenfind::HEIGHT, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Without an accelerated renderer, any renderer SDL can offer will do.
    if (!r) r = SDL_CreateRenderer(window, -1, 0);
    SDL_RenderSetLogicalSize(r, Lumenfind::WIDTH, Lumenfind::HEIGHT);
    SDL_RenderClear(r);
    const char* pictures[] = {"levels/level_1/background.jpg", "levels/level_2/background.jpg",
                              "levels/level_3/background.jpg"};
    int drawn = 0;
    for (const char* name : pictures) {
        SDL_Surface* s = IMG_Load((g_assets / name).string().c_str());
        // A picture that does not load is skipped, which leaves `drawn` below 3, turns the exit
        // status into 2 and makes startUpAndIdle stop.
        if (!s) continue;
        SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
        // Each picture is shifted from the one before, so the third lies at 80, 60 and overlaps
        // the others.
        SDL_FRect dst{float(drawn * 40), float(drawn * 30), 600, 450};
        SDL_RenderCopyF(r, t, nullptr, &dst);
        // The texture has its own copy of the pixels; it is released later along with the
        // renderer.
        SDL_FreeSurface(s);
        ++drawn;
    }
    SDL_RenderPresent(r);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return drawn == 3 ? 0 : 2;
}

void startUpAndIdle(int rounds, int idleSeconds) {
    const std::string game = (g_exeDir.parent_path() / "lumenfind").string();
    const std::string self = (g_exeDir / "bench_startup").string();
    if (!std::filesystem::exists(game)) {
        std::printf("no game at %s\n", game.c_str());
        return;
    }
    // Interleaved, so that a busy moment of the machine weighs on both alike.
    std::vector<double> gameMs, bareMs, shareMs, rssMb;
    for (int i = 0; i < rounds; ++i) {
        const ChildRun g = runChild({game, "--quit-after-first-frame"});
        const ChildRun b = runChild({self, "--bare-first-frame"});
        if (g.status != 0 || b.status != 0) {
            std::printf("a start-up run failed (game %d, bare %d)\n", g.status, b.status);
            return;
        }
        gameMs.push_back(g.wallMs);
        bareMs.push_back(b.wallMs);
        // Subtracted round by round, so the median is taken of the differences. Game 300, 310, 320
        // against bare 100, 180, 150 gives 200, 130, 170 and a median of 170, where subtracting
        // the medians would give 160.
        shareMs.push_back(g.wallMs - b.wallMs);
        rssMb.push_back(double(g.maxRssKb) / 1024);
    }
    printSpread("exec -> first drawn main menu (game)", gameMs, "ms");
    printSpread("exec -> three pictures presented (bare SDL)", bareMs, "ms");
    printSpread("game's own share (game - bare, same round)", shareMs, "ms");
    printSpread("peak RSS up to the first main-menu frame", rssMb, "MB");

    // Zero or a negative number of seconds skips the idle measurement.
    if (idleSeconds <= 0) return;
    const ChildRun idle = runChild({game, "--quit-after-seconds=" + std::to_string(idleSeconds)});
    // A fresh start-up run supplies the CPU time to take off: 0.9 s for the idle run less 0.6 s
    // leaves 0.3 s.
    const ChildRun start = runChild({game, "--quit-after-first-frame"});
    if (idle.status != 0 || start.status != 0) {
        std::printf("the idle run failed (%d)\n", idle.status);
        return;
    }
    std::printf("main menu for %d s: CPU %.3f s (start-up alone %.3f s, so idle %.3f s), peak RSS %.1f MB\n",
                idleSeconds, idle.cpuS, start.cpuS, idle.cpuS - start.cpuS, double(idle.maxRssKb) / 1024);
}

} // namespace

int main(int argc, char** argv) {
    g_exeDir = std::filesystem::absolute(argv[0]).parent_path();
    const char* assets = std::getenv("LUMENFIND_ASSETS_DIR");
    g_assets = assets ? std::filesystem::path(assets) : g_exeDir.parent_path() / "assets";
    if (argc > 1 && std::strcmp(argv[1], "--bare-first-frame") == 0) return bareFirstFrame();
    // Child games find their assets and keep their progress apart from the player's.
    setenv("LUMENFIND_ASSETS_DIR", g_assets.string().c_str(), 0);
    // The folder has a fixed name and is not emptied, so what one run stores is there for the
    // next.
    const auto data = std::filesystem::temp_directory_path() / "lumenfind-bench-startup";
    std::filesystem::create_directories(data);
    // The final 1 replaces a data folder already set by the caller, whereas the assets folder
    // above is kept if set.
    setenv("LUMENFIND_DATA_DIR", data.string().c_str(), 1);
    setenv("LUMENFIND_NO_BROWSER", "1", 1);

    int rounds = 9, idleSeconds = 10;
    bool inProcess = true, children = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // The offsets 9 and 15 are the lengths of the option names with their equals signs. Text
        // that is no number reads as 0, which gives one round here.
        if (a.rfind("--rounds=", 0) == 0) rounds = std::max(1, std::atoi(a.c_str() + 9));
        if (a.rfind("--idle-seconds=", 0) == 0) idleSeconds = std::atoi(a.c_str() + 15);
        // Each of these two options switches off the other half, so giving both runs neither.
        if (a == "--level-only") children = false;
        if (a == "--start-only") inProcess = false;
    }
    platform::Log::setMinimumLevel(platform::LogLevel::Error);
    // The child runs first, while this process is still small (a forked child's peak RSS counts
    // what it copied before exec).
    if (children) startUpAndIdle(rounds, idleSeconds);
    if (inProcess) {
        platform::Files::setAssetsDir(g_assets);
        platform::Files::setPrivateDir(data);
        // The in-process game draws into a surface and needs no screen, unless the environment
        // names a video driver.
        if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_Init(SDL_INIT_VIDEO);
        levelEntry(rounds);
        // levelEntry has returned by now, so its Game has already destroyed its renderer and
        // surface.
        SDL_Quit();
    }
    return 0;
}

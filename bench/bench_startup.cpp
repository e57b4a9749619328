// What a player waits for, timed on the whole game, each measurement in a process of its own:
// - from exec to the first present, and to the present of the fully drawn main menu (all its pictures
//   and the first frame of its logo clip), against a bare SDL program that makes the same SDL calls for
//   that frame: the same window and renderer, the same picture files decoded into the same textures
//   (pre-stretched where the game pre-stretches them), the game's own calls of that frame replayed,
//   and one present. Game and bare runs interleave, so that a busy moment weighs on both alike;
// - level entry in the game's own loop (turns paced at 60 Hz, a present for each drawn frame): from
//   the release of level 1's tile to the first presented play-screen frame and to the first presented
//   frame of the ready level, and the peak RSS from that release through a while on the ready level;
//   against a bare SDL program that decodes the picture files the ready level holds (on 4 threads),
//   uploads them, draws each once and presents, holding them as textures. Game and bare processes
//   interleave;
// - the CPU time of ten idle seconds on the main menu.
// With DISPLAY set the windows are real (X11), timed with the software renderer and with the
// accelerated default; otherwise SDL's dummy driver with the software renderer.

#include "BenchFolders.h"
#include "BenchTiming.h"
#include "Lumenfind.h"
#include "SdlTrace.h"
#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/components/LevelThumbnailRenderer.h"
#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/level/ILevel.h"
#include "kivora/lumenfind/level/data/ILevelData.h"
#include "platform/display/PictureLoader.h"
#include "platform/display/Stage.h"
#include "platform/inject/BeanContext.h"
#include "platform/log/Log.h"
#include "platform/render/TextureCache.h"
#include "platform/runtime/Application.h"
#include "platform/ui/ViewNavigator.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

using namespace kivora::lumenfind;
using Ms = std::chrono::duration<double, std::milli>;
using SteadyClock = std::chrono::steady_clock;

namespace {

// Timings come from two halves that main runs one after the other: child processes that are
// forked, executed and waited for, then a game driven turn by turn inside this process. Rounds add
// their numbers to vectors, which printSpread sums up as minimum, median and maximum. The
// executable is also its own yardstick: started with --bare-first-frame, it runs the bare SDL
// program and exits. Both paths here are set at the start of main, before the bare run or either
// half reads them.
std::filesystem::path g_exeDir;
std::filesystem::path g_assets;

using bench::median;

// An empty vector prints nothing; without that test the minimum and maximum would dereference
// end().
void printSpread(const char* what, const std::vector<double>& v, const char* unit) {
    if (v.empty()) return;
    std::printf("%-58s min %8.2f  median %8.2f  max %8.2f %s\n", what, *std::min_element(v.begin(), v.end()),
                median(v), *std::max_element(v.begin(), v.end()), unit);
}

std::int64_t monotonicNs(SteadyClock::time_point t) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

// The peak resident set of this process since the last resetPeakRss(), in MB (0 if unknown).
double peakRssMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024;
    return 0;
}

bool resetPeakRss() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return bool(clear);
}

// Figures a child hands back: lines of "name value", appended.
void appendResult(const std::string& path, const std::string& name, double value) {
    if (path.empty()) return;
    std::ofstream out(path, std::ios::app);
    out << name << ' ' << value << '\n';
}

std::map<std::string, std::vector<double>> readResults(const std::string& path) {
    std::map<std::string, std::vector<double>> out;
    std::ifstream in(path);
    std::string name;
    double value = 0;
    while (in >> name >> value)
        out[name].push_back(value);
    return out;
}

// ------------------------------------------------------------------ child processes

struct ChildRun {
    double wallMs = 0;
    double cpuS = 0;
    long maxRssKb = 0;
    int status = -1;
    std::vector<double> presentsMs; // each present, in ms after the fork (with the probe)
};

// Runs args[0] with the environment changed by `env` (an empty value removes the name); with the
// probe preloaded, the child's presents are timed.
// What the children write to their error stream goes here, not between the figures.
std::filesystem::path g_childLog;

ChildRun runChild(const std::vector<std::string>& args, std::map<std::string, std::string> env, bool probe) {
    int pipeFds[2] = {-1, -1};
    if (probe) {
        if (pipe(pipeFds) != 0) return {};
        fcntl(pipeFds[0], F_SETFD, FD_CLOEXEC);
        env["LUMENFIND_BENCH_PRESENT_FD"] = std::to_string(pipeFds[1]);
        const char* preload = std::getenv("LD_PRELOAD");
        env["LD_PRELOAD"] =
            std::string(LF_PRESENT_PROBE) + (preload && *preload ? std::string(":") + preload : "");
    }
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (!env.count(entry.substr(0, entry.find('=')))) envText.push_back(entry);
    }
    for (const auto& [name, value] : env)
        if (!value.empty()) envText.push_back(name + "=" + value);
    std::vector<char*> argv, envp;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : envText)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    std::fflush(stdout);
    const auto start = SteadyClock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (probe) close(pipeFds[0]);
        if (!g_childLog.empty()) {
            const int log = open(g_childLog.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (log >= 0) dup2(log, STDERR_FILENO);
        }
        execve(argv[0], argv.data(), envp.data());
        std::perror("execve");
        _exit(127);
    }
    ChildRun run;
    if (probe) close(pipeFds[1]);
    int status = 0;
    rusage usage{};
    const bool waited = pid > 0 && wait4(pid, &status, 0, &usage) == pid;
    const auto end = SteadyClock::now();
    if (probe) {
        std::int64_t ns = 0;
        while (read(pipeFds[0], &ns, sizeof ns) == sizeof ns)
            run.presentsMs.push_back(double(ns - monotonicNs(start)) / 1e6);
        close(pipeFds[0]);
    }
    if (!waited) return run;
    run.wallMs = Ms(end - start).count();
    run.cpuS = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.maxRssKb = usage.ru_maxrss;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// ------------------------------------------------------------------ the fully drawn main menu, traced

// The script the bare program follows: the textures the game had made on its window's renderer when
// it presented the fully drawn main menu (from which picture file, stretched to which size) and the
// SDL calls of that frame.
struct Script {
    std::string renderer;
    struct Texture {
        std::string id, kind, file; // kind: picture (file decoded), pixels (a BMP copy), target
        int a = 0, b = 0, c = 0, d = 0;
    };
    std::vector<Texture> textures;
    std::vector<sdltrace::Call> calls;
};

std::string textureId(const void* t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%p", t);
    return buf;
}

// The recorded texture's address stands for it in the script; the bare program maps it to its own.
SDL_Texture* parseId(const std::string& id) {
    return reinterpret_cast<SDL_Texture*>(std::uintptr_t(std::strtoull(id.c_str(), nullptr, 16)));
}

void writeCall(std::ostream& out, const sdltrace::Call& c) {
    out << "call " << int(c.kind) << ' ' << (c.texture ? textureId(c.texture) : "0");
    for (int v : c.value)
        out << ' ' << v;
    out << ' ' << c.hasRect << ' ' << c.rect.x << ' ' << c.rect.y << ' ' << c.rect.w << ' ' << c.rect.h;
    out << ' ' << c.hasFRect << ' ' << c.frect.x << ' ' << c.frect.y << ' ' << c.frect.w << ' ' << c.frect.h;
    out << ' ' << c.vertices.size() << ' ' << c.indices.size();
    for (const auto& v : c.vertices)
        out << ' ' << v.position.x << ' ' << v.position.y << ' ' << int(v.color.r) << ' ' << int(v.color.g)
            << ' ' << int(v.color.b) << ' ' << int(v.color.a) << ' ' << v.tex_coord.x << ' ' << v.tex_coord.y;
    for (int i : c.indices)
        out << ' ' << i;
    out << '\n';
}

bool readScript(const std::string& path, Script& script) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "renderer") {
            words >> script.renderer;
        } else if (word == "picture" || word == "pixels" || word == "target") {
            Script::Texture t;
            t.kind = word;
            words >> t.id;
            if (word == "target") words >> t.a >> t.b >> t.c >> t.d;
            if (word == "picture") words >> t.a >> t.b;
            words >> std::ws;
            std::getline(words, t.file);
            script.textures.push_back(t);
        } else if (word == "call") {
            sdltrace::Call c;
            int kind = 0;
            std::string texture;
            std::size_t vertices = 0, indices = 0;
            words >> kind >> texture;
            c.kind = sdltrace::Call::Kind(kind);
            if (texture != "0") c.texture = parseId(texture);
            for (int& v : c.value)
                words >> v;
            words >> c.hasRect >> c.rect.x >> c.rect.y >> c.rect.w >> c.rect.h;
            words >> c.hasFRect >> c.frect.x >> c.frect.y >> c.frect.w >> c.frect.h;
            words >> vertices >> indices;
            c.vertices.resize(vertices);
            for (auto& v : c.vertices) {
                int r = 0, g = 0, b = 0, a = 0;
                words >> v.position.x >> v.position.y >> r >> g >> b >> a >> v.tex_coord.x >> v.tex_coord.y;
                v.color = SDL_Color{Uint8(r), Uint8(g), Uint8(b), Uint8(a)};
            }
            c.indices.resize(indices);
            for (int& i : c.indices)
                words >> i;
            if (!words) return false;
            script.calls.push_back(std::move(c));
        }
    }
    return !script.renderer.empty();
}

// In a process of its own: the game runs until its main menu is fully drawn, its SDL calls recorded;
// the script of that last frame goes to `path`.
int traceFirstFrame(const std::string& path) {
    sdltrace::start();
    std::string rendererName = "?";
    int code = 0;
    {
        auto game = Lumenfind::create(Lumenfind::Options{false, true, 0});
        auto& hooks = game->application()->hooks();
        hooks.render = [render = hooks.render, &rendererName](SDL_Renderer* r) {
            SDL_RendererInfo info;
            if (SDL_GetRendererInfo(r, &info) == 0) rendererName = info.name;
            render(r);
        };
        code = game->run();
    }
    const sdltrace::Frame frame = sdltrace::lastFrame();
    if (code != 0 || frame.calls.empty()) {
        std::printf("the traced game run failed (%d)\n", code);
        return 1;
    }
    std::vector<std::pair<SDL_Texture*, sdltrace::TextureInfo>> textures(frame.textures.begin(),
                                                                         frame.textures.end());
    std::sort(textures.begin(), textures.end(),
              [](const auto& a, const auto& b) { return a.second.order < b.second.order; });
    std::ofstream out(path);
    out.precision(9);
    out << "renderer " << rendererName << '\n';
    std::map<std::string, int> files;
    int stretched = 0, pixels = 0, targets = 0;
    for (const auto& [t, info] : textures) {
        switch (info.kind) {
        case sdltrace::TextureInfo::Kind::Picture:
            out << "picture " << textureId(t) << ' ' << info.origin.stretchW << ' ' << info.origin.stretchH
                << ' ' << info.origin.file << '\n';
            ++files[info.origin.file];
            if (info.origin.stretchW > 0) ++stretched;
            break;
        case sdltrace::TextureInfo::Kind::Pixels: {
            const std::string bmp = path + "." + std::to_string(pixels++) + ".bmp";
            if (!info.pixels || SDL_SaveBMP(info.pixels.get(), bmp.c_str()) != 0) {
                std::printf("a generated picture could not be kept: %s\n", SDL_GetError());
                return 1;
            }
            out << "pixels " << textureId(t) << ' ' << bmp << '\n';
            break;
        }
        case sdltrace::TextureInfo::Kind::Target:
            out << "target " << textureId(t) << ' ' << info.format << ' ' << info.access << ' ' << info.w
                << ' ' << info.h << '\n';
            ++targets;
            break;
        }
    }
    int updates = 0;
    for (const auto& c : frame.calls) {
        if (c.kind == sdltrace::Call::Kind::Update) {
            ++updates;
            continue;
        }
        writeCall(out, c);
    }
    std::printf("bare side: the game's window and renderer (%s); %zu picture files decoded in turn into %zu "
                "textures, %d of them pre-stretched as the game keeps them",
                rendererName.c_str(), files.size(), textures.size(), stretched);
    if (pixels > 0) std::printf(", %d pictures the game makes itself read from raw copies", pixels);
    if (targets > 0) std::printf(", %d render targets", targets);
    std::printf("; then the game's %zu SDL calls of the fully drawn frame (present %d) replayed, one present",
                frame.calls.size() - std::size_t(updates), frame.presents);
    if (frame.elsewhere + updates > 0)
        std::printf(" (%d calls on other renderers, %d texture updates left out)", frame.elsewhere, updates);
    std::printf("\n");
    return out ? 0 : 1;
}

// The window and renderer the game makes, as a bare program makes them; nothing on failure.
SDL_Renderer* bareWindow(SDL_Window*& window) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (const char* r = SDL_GetHint(SDL_HINT_RENDER_DRIVER); r && std::string(r) == "software")
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return nullptr;
    SDL_InitSubSystem(SDL_INIT_AUDIO);
    window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Lumenfind::WIDTH,
                              Lumenfind::HEIGHT, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(window, -1, 0);
    if (r) SDL_RenderSetLogicalSize(r, Lumenfind::WIDTH, Lumenfind::HEIGHT);
    return r;
}

// The bare program: what the script says, nothing else.
int bareFirstFrame(const std::string& path) {
    Script script;
    if (!readScript(path, script)) return 3;
    SDL_Window* window = nullptr;
    SDL_Renderer* r = bareWindow(window);
    if (!r) return 1;

    std::map<SDL_Texture*, SDL_Texture*> textures;
    std::map<std::string, SDL_Surface*> decoded; // each file once, as the game decodes it once
    const auto made = [&](const Script::Texture& t, SDL_Texture* texture) {
        if (!texture) return false;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        textures[parseId(t.id)] = texture;
        return true;
    };
    for (const auto& t : script.textures) {
        if (t.kind == "target") {
            if (!made(t, SDL_CreateTexture(r, Uint32(t.a), t.b, t.c, t.d))) return 2;
        } else if (t.kind == "pixels") {
            SDL_Surface* s = SDL_LoadBMP(t.file.c_str());
            if (!s || !made(t, SDL_CreateTextureFromSurface(r, s))) return 2;
            SDL_FreeSurface(s);
        } else {
            SDL_Surface*& s = decoded[t.file];
            if (!s) {
                s = IMG_Load(t.file.c_str());
                if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
                    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
                    SDL_FreeSurface(s);
                    s = argb;
                }
                if (!s) return 2;
            }
            if (t.a > 0) {
                SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, t.a, t.b, 32, SDL_PIXELFORMAT_ARGB8888);
                SDL_SoftStretchLinear(s, nullptr, out, nullptr);
                const bool ok = made(t, SDL_CreateTextureFromSurface(r, out));
                SDL_FreeSurface(out);
                if (!ok) return 2;
            } else if (!made(t, SDL_CreateTextureFromSurface(r, s))) {
                return 2;
            }
        }
    }
    for (auto& [file, s] : decoded)
        SDL_FreeSurface(s);
    const int missing = sdltrace::replay(script.calls, r, &textures);
    SDL_RenderPresent(r);
    for (auto& [id, t] : textures)
        SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return missing == 0 ? 0 : 4;
}

// The game program timed ("--game=PATH" names another build of it, say an older one to compare);
// "--entry-from=PATH" another build of this benchmark whose game enters the level, and
// "--pictures=PATH" a list of the level's pictures kept from an earlier run for the bare side.
std::string g_game, g_entryFrom, g_pictures;

void startUp(const std::map<std::string, std::string>& env, const std::filesystem::path& work, int rounds) {
    const std::string& game = g_game;
    const std::string self = (g_exeDir / "bench_startup").string();
    const std::string script = (work / "first-frame.script").string();
    const ChildRun trace = runChild({self, "--trace-first-frame=" + script}, env, false);
    if (trace.status != 0) {
        std::printf("no trace of the first frame (%d; see %s)\n", trace.status, g_childLog.c_str());
        return;
    }
    std::vector<double> firstMs, drawnMs, bareMs, shareFirst, shareDrawn, exitMs, rssMb;
    for (int i = 0; i < rounds; ++i) {
        const ChildRun g = runChild({game, "--quit-after-first-frame"}, env, true);
        const ChildRun b = runChild({self, "--bare-first-frame=" + script}, env, true);
        if (g.status != 0 || b.status != 0 || g.presentsMs.empty() || b.presentsMs.size() != 1) {
            std::printf("a start-up run failed (game %d with %zu presents, bare %d with %zu; see %s)\n",
                        g.status, g.presentsMs.size(), b.status, b.presentsMs.size(), g_childLog.c_str());
            return;
        }
        firstMs.push_back(g.presentsMs.front());
        drawnMs.push_back(g.presentsMs.back());
        bareMs.push_back(b.presentsMs.front());
        shareFirst.push_back(firstMs.back() - bareMs.back());
        shareDrawn.push_back(drawnMs.back() - bareMs.back());
        exitMs.push_back(g.wallMs);
        rssMb.push_back(double(g.maxRssKb) / 1024);
    }
    printSpread("exec -> first present (game)", firstMs, "ms");
    printSpread("exec -> fully drawn main menu presented (game)", drawnMs, "ms");
    printSpread("exec -> the same frame presented (bare SDL)", bareMs, "ms");
    printSpread("game - bare, same round: first present", shareFirst, "ms");
    printSpread("game - bare, same round: fully drawn main menu", shareDrawn, "ms");
    printSpread("exec -> exit after that frame (game)", exitMs, "ms");
    printSpread("peak RSS up to then (game)", rssMb, "MB");
    std::printf("fully drawn / bare (medians) = %.2f\n",
                median(bareMs) > 0 ? median(drawnMs) / median(bareMs) : 0);
}

void idleCpu(const std::map<std::string, std::string>& env, int idleSeconds) {
    const std::string& game = g_game;
    const ChildRun idle = runChild({game, "--quit-after-seconds=" + std::to_string(idleSeconds)}, env, false);
    const ChildRun start = runChild({game, "--quit-after-first-frame"}, env, false);
    if (idle.status != 0 || start.status != 0) {
        std::printf("the idle run failed (%d)\n", idle.status);
        return;
    }
    std::printf("main menu for %d s: CPU %.3f s (start-up alone %.3f s, so idle %.3f s), peak RSS %.1f MB\n",
                idleSeconds, idle.cpuS, start.cpuS, idle.cpuS - start.cpuS, double(idle.maxRssKb) / 1024);
}

// ------------------------------------------------------------------ level entry in the game's own loop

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

// Drives the running game from its end-of-turn hook: a while on the main menu, then the level select,
// a press and release on level 1's tile (as SDL mouse events, taken by the next turn), and the wait
// for the level; again from the level select, `rounds` times.
class LevelEntry {
public:
    // How long the ready level is left running before the peak RSS is read.
    static constexpr double PLAY_MS = 1500;

    LevelEntry(Lumenfind& game, int rounds, std::string results)
        : m_game(game), m_rounds(rounds), m_results(std::move(results)) {}

    void afterTurn(bool presented) {
        const auto now = SteadyClock::now();
        const double inPhase = Ms(now - m_phaseStart).count();
        switch (m_phase) {
        case Phase::Menu:
            if (presented && inPhase >= 2000) ++m_menuFrames;
            if (inPhase >= 4000) toSelect(now);
            break;
        case Phase::Select:
            if (m_round == 0 && presented && inPhase >= 1000) ++m_selectFrames;
            if (inPhase >= (m_round == 0 ? 3000 : 1000)) press(now);
            break;
        case Phase::Press:
            if (++m_pressTurns == 3) {
                if (m_round == 0) m_heldBefore = platform::TextureCache::shared().liveKeys();
                m_peakReset = resetPeakRss();
                mouse(SDL_MOUSEBUTTONUP);
                m_released = m_lastPresent = SteadyClock::now();
                m_releasedNow = true;
                m_first = -1;
                m_longest = 0;
                m_phase = Phase::Entering;
                m_phaseStart = m_released;
            }
            break;
        case Phase::Entering:
            entering(now, presented, inPhase);
            break;
        case Phase::Playing:
            if (inPhase >= PLAY_MS) played(now);
            break;
        case Phase::Done:
            break;
        }
    }

    void report() const {
        std::printf("frames presented in 2 s left alone: main menu %d, level select %d\n", m_menuFrames,
                    m_selectFrames);
        printSpread("tile release -> first presented play-screen frame", m_firstMs, "ms");
        printSpread("tile release -> first presented frame of the ready level", m_readyMs, "ms");
        printSpread("longest wait between two presents meanwhile", m_gapMs, "ms");
        printSpread(m_peakReset ? "peak RSS from the release through 1.5 s on the level"
                                : "peak RSS of the process (its peak could not be reset)",
                    m_rssMb, "MB");
    }
    bool complete() const { return int(m_readyMs.size()) == m_rounds; }
    bool entering() const { return m_phase == Phase::Entering; }
    Lumenfind& game() const { return m_game; }
    // The release time once, on the turn that pushed the release.
    std::optional<SteadyClock::time_point> takeRelease() {
        if (!std::exchange(m_releasedNow, false)) return std::nullopt;
        return m_released;
    }

private:
    enum class Phase { Menu, Select, Press, Entering, Playing, Done };

    void toSelect(SteadyClock::time_point now) {
        ViewData select;
        select.mode = 0;
        ViewEvent e(ViewEvent::LEVEL_SELECT_VIEW, select);
        m_game.context()->bus()->dispatch(e);
        m_phase = Phase::Select;
        m_phaseStart = now;
    }

    void press(SteadyClock::time_point now) {
        auto tile = findTile(m_game.stage(), 1);
        if (!tile) {
            std::printf("no tile of level 1 on the level select\n");
            finish();
            return;
        }
        const auto box = tile->getBounds(nullptr);
        m_tap = {box.x + box.width / 2, box.y + box.height / 2};
        mouse(SDL_MOUSEBUTTONDOWN);
        m_pressTurns = 0;
        m_phase = Phase::Press;
        m_phaseStart = now;
    }

    void entering(SteadyClock::time_point now, bool presented, double inPhase) {
        if (inPhase > 10000) {
            std::printf("level 1 never became ready\n");
            finish();
            return;
        }
        if (!presented) return;
        m_longest = std::max(m_longest, Ms(now - m_lastPresent).count());
        m_lastPresent = now;
        if (m_game.navigator()->activeViewClass() != "GameView") return;
        const double since = Ms(now - m_released).count();
        if (m_first < 0) m_first = since;
        auto level = m_game.gameData->currentLevel();
        if (!level || !level->active()) return;
        m_firstMs.push_back(m_first);
        m_readyMs.push_back(since);
        m_gapMs.push_back(m_longest);
        appendResult(m_results, "ready", since);
        m_phase = Phase::Playing;
        m_phaseStart = now;
    }

    void played(SteadyClock::time_point now) {
        m_rssMb.push_back(peakRssMb());
        appendResult(m_results, "rss", m_rssMb.back());
        if (m_round == 0 && !m_results.empty()) {
            // The files of the pictures the running level holds, for the bare side: "held" the ones
            // alive before the release already, "entry" the ones the entry loaded.
            std::ofstream list(m_results + ".pictures");
            const std::set<std::string> before(m_heldBefore.begin(), m_heldBefore.end());
            for (const auto& key : platform::TextureCache::shared().liveKeys())
                list << (before.count(key) ? "held " : "entry ") << key << '\n';
        }
        if (++m_round == m_rounds)
            finish();
        else
            toSelect(now);
    }

    // A left-button event at the tap, in window coordinates, as the system would deliver it.
    void mouse(Uint32 type) {
        auto& app = *m_game.application();
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(app.window());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        SDL_RenderLogicalToWindow(app.renderer(), m_tap.x, m_tap.y, &e.button.x, &e.button.y);
        SDL_PushEvent(&e);
    }

    void finish() {
        m_phase = Phase::Done;
        m_game.application()->quit();
    }

    Lumenfind& m_game;
    const int m_rounds;
    const std::string m_results;
    bool m_peakReset = false, m_releasedNow = false;
    std::vector<std::string> m_heldBefore;
    std::vector<double> m_rssMb;
    Phase m_phase = Phase::Menu;
    SteadyClock::time_point m_phaseStart = SteadyClock::now(), m_released, m_lastPresent;
    int m_round = 0, m_pressTurns = 0, m_menuFrames = 0, m_selectFrames = 0;
    platform::Point m_tap;
    double m_first = -1, m_longest = 0;
    std::vector<double> m_firstMs, m_readyMs, m_gapMs;
};

int levelEntry(int rounds, const std::string& results) {
    auto game = Lumenfind::create(Lumenfind::Options{});
    LevelEntry entry(*game, rounds, results);
    bool drew = false;
    auto& hooks = game->application()->hooks();
    // LUMENFIND_BENCH_ENTRY_TRACE=1 prints each turn of every entry: when its steps ran, from the release.
    static const bool traceTurns = std::getenv("LUMENFIND_BENCH_ENTRY_TRACE") != nullptr;
    static SteadyClock::time_point mark;
    static std::string line;
    const auto step = [](const char* name) {
        if (!traceTurns) return;
        char buf[64];
        std::snprintf(buf, sizeof buf, " %s@%.2f", name, Ms(SteadyClock::now() - mark).count());
        line += buf;
    };
    hooks.onSdlEvent = [on = hooks.onSdlEvent, step](SDL_Event& e) {
        if (e.type == SDL_MOUSEBUTTONUP) step("up");
        if (on) on(e);
        if (e.type == SDL_MOUSEBUTTONUP) step("handled");
    };
    hooks.pumpHttp = [pump = hooks.pumpHttp, step] {
        step("turn");
        if (pump) pump();
    };
    hooks.layout = [layout = hooks.layout, step] {
        step("layout");
        if (layout) layout();
        step("laid");
    };
    hooks.render = [render = hooks.render, &drew, step](SDL_Renderer* r) {
        drew = true;
        step("draw");
        render(r);
        step("drawn");
    };
    // LUMENFIND_BENCH_PERF_CTL=FIFO: perf's control fifo (perf record --control=fifo:FIFO -D -1),
    // sampling only from each release until the level is ready.
    static const int perfControl = [] {
        const char* fifo = std::getenv("LUMENFIND_BENCH_PERF_CTL");
        return fifo && *fifo ? open(fifo, O_WRONLY) : -1;
    }();
    static bool sampling = false;
    const auto sample = [](bool on) {
        if (perfControl < 0 || sampling == on) return;
        sampling = on;
        if (write(perfControl, on ? "enable\n" : "disable\n", on ? 7 : 8) < 0) std::perror("perf control");
    };
    hooks.endTurn = [endTurn = hooks.endTurn, &entry, &drew, step, sample] {
        endTurn();
        step("end");
        if (traceTurns) {
            // What the loop still waits for: answers or deferred calls (w), pictures decoding (d).
            if (entry.game().application()->workWaiting()) line += " w";
            if (platform::PictureLoader::current().decodingForAskers()) line += " d";
        }
        if (traceTurns && entry.entering()) std::printf("%s\n", line.c_str());
        line.clear();
        entry.afterTurn(std::exchange(drew, false));
        if (auto released = entry.takeRelease()) mark = *released;
        sample(entry.entering());
    };
    const int code = game->run();
    entry.report();
    return code == 0 && entry.complete() ? 0 : 1;
}

// The bare side of level entry: the same window and renderer; the pictures the game held already
// before the entry are decoded and uploaded first, untimed; then, `rounds` times, the ones the entry
// loaded are decoded on 4 threads, uploaded, each drawn once and presented (a round's textures are
// held until the next one starts).
int bareLevel(const std::string& listPath, int rounds, const std::string& results) {
    std::vector<std::string> files, held;
    {
        std::ifstream in(listPath);
        for (std::string kind, file; in >> kind >> std::ws && std::getline(in, file);)
            (kind == "held" ? held : files).push_back(file);
    }
    if (files.empty()) return 3;
    SDL_Window* window = nullptr;
    SDL_Renderer* r = bareWindow(window);
    if (!r) return 1;
    // What the game held before the entry is held here too, untimed.
    std::vector<SDL_Texture*> before;
    for (const auto& file : held) {
        SDL_Surface* s = IMG_Load(file.c_str());
        if (!s) return 2;
        before.push_back(SDL_CreateTextureFromSurface(r, s));
        SDL_FreeSurface(s);
    }
    std::vector<SDL_Texture*> entered;
    for (int round = 0; round < rounds; ++round) {
        for (SDL_Texture* t : entered)
            SDL_DestroyTexture(t);
        entered.clear();
        const auto start = SteadyClock::now();
        std::vector<SDL_Surface*> pixels(files.size(), nullptr);
        std::atomic<std::size_t> next{0};
        std::vector<std::thread> workers;
        for (int w = 0; w < 4; ++w)
            workers.emplace_back([&] {
                for (std::size_t i; (i = next++) < files.size();) {
                    SDL_Surface* s = IMG_Load(files[i].c_str());
                    if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
                        SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
                        SDL_FreeSurface(s);
                        s = argb;
                    }
                    pixels[i] = s;
                }
            });
        for (auto& w : workers)
            w.join();
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (SDL_Surface* s : pixels) {
            if (!s) return 2;
            SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
            SDL_FreeSurface(s);
            if (!t) return 2;
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            int w = 0, h = 0;
            SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
            // At most the window's size, as the level shows its pictures.
            const float k =
                std::min({1.f, float(Lumenfind::WIDTH) / float(w), float(Lumenfind::HEIGHT) / float(h)});
            const SDL_FRect d{0, 0, float(w) * k, float(h) * k};
            SDL_RenderCopyF(r, t, nullptr, &d);
            entered.push_back(t);
        }
        SDL_RenderPresent(r);
        appendResult(results, "bare", Ms(SteadyClock::now() - start).count());
    }
    appendResult(results, "bare_rss", peakRssMb());
    for (SDL_Texture* t : entered)
        SDL_DestroyTexture(t);
    for (SDL_Texture* t : before)
        SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

// Level entry: game and bare processes in turn, three pairs.
void levelEntryAgainstBare(const std::map<std::string, std::string>& env, const std::filesystem::path& work,
                           int rounds) {
    const std::string self = (g_exeDir / "bench_startup").string();
    const std::string entering = g_entryFrom.empty() ? self : g_entryFrom;
    const std::string results = (work / "level-entry.results").string();
    const std::string bareResults = (work / "level-bare.results").string();
    std::filesystem::remove(results);
    std::filesystem::remove(bareResults);
    const int perProcess = std::max(1, (rounds + 2) / 3);
    for (int pair = 0; pair < 3; ++pair) {
        const ChildRun g = runChild(
            {entering, "--level-entry", "--rounds=" + std::to_string(perProcess), "--results=" + results},
            env, false);
        const ChildRun b =
            runChild({self, "--bare-level=" + (g_pictures.empty() ? results + ".pictures" : g_pictures),
                      "--rounds=" + std::to_string(perProcess), "--results=" + bareResults},
                     env, false);
        if (g.status != 0 || b.status != 0) {
            std::printf("a level-entry run failed (game %d, bare %d; see %s)\n", g.status, b.status,
                        g_childLog.c_str());
            return;
        }
    }
    auto game = readResults(results);
    auto bare = readResults(bareResults);
    std::printf("over all rounds (%d processes of %d entries each, each after its own bare run):\n", 3,
                perProcess);
    printSpread("tile release -> ready level presented (game)", game["ready"], "ms");
    printSpread("decode on 4 threads + upload + draw + present (bare)", bare["bare"], "ms");
    printSpread("peak RSS entering and playing level 1 (game)", game["rss"], "MB");
    printSpread("peak RSS holding the same pictures (bare)", bare["bare_rss"], "MB");
    const auto ratio = [](const std::vector<double>& a, const std::vector<double>& b) {
        return median(b) > 0 ? median(a) / median(b) : 0;
    };
    std::printf("ready level / bare (medians) = %.2f; peak RSS game / bare (medians) = %.2f\n",
                ratio(game["ready"], bare["bare"]), ratio(game["rss"], bare["bare_rss"]));
}

} // namespace

int main(int argc, char** argv) {
    g_exeDir = bench::programDir(argv[0]);
    g_assets = bench::assetsDir(argv[0]);
    int rounds = 11, idleSeconds = 10;
    bool startOnly = false, levelOnly = false;
    std::string bare, trace, bareLevelList, results;
    bool entryChild = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--rounds=", 0) == 0) rounds = std::max(1, std::atoi(a.c_str() + 9));
        if (a.rfind("--idle-seconds=", 0) == 0) idleSeconds = std::atoi(a.c_str() + 15);
        if (a.rfind("--bare-first-frame=", 0) == 0) bare = a.substr(19);
        if (a.rfind("--trace-first-frame=", 0) == 0) trace = a.substr(20);
        if (a == "--level-entry") entryChild = true;
        if (a.rfind("--bare-level=", 0) == 0) bareLevelList = a.substr(13);
        if (a.rfind("--results=", 0) == 0) results = a.substr(10);
        if (a.rfind("--game=", 0) == 0) g_game = std::filesystem::absolute(a.substr(7)).string();
        if (a.rfind("--entry-from=", 0) == 0) g_entryFrom = std::filesystem::absolute(a.substr(13)).string();
        if (a.rfind("--pictures=", 0) == 0) g_pictures = std::filesystem::absolute(a.substr(11)).string();
        if (a == "--start-only") startOnly = true;
        if (a == "--level-only") levelOnly = true;
    }
    if (!bare.empty()) return bareFirstFrame(bare);
    if (!bareLevelList.empty()) return bareLevel(bareLevelList, rounds, results);
    if (g_game.empty()) g_game = (g_exeDir.parent_path() / "lumenfind").string();
    platform::Log::setMinimumLevel(platform::LogLevel::Error);
    if (!trace.empty()) return traceFirstFrame(trace);
    if (entryChild) return levelEntry(rounds, results);

    // The children find their assets and keep their progress apart from the player's.
    const auto work = std::filesystem::temp_directory_path() / "lumenfind-bench-startup";
    std::filesystem::create_directories(work / "data");
    g_childLog = work / "children.log";
    std::filesystem::remove(g_childLog);
    std::map<std::string, std::string> env{{"LUMENFIND_ASSETS_DIR", g_assets.string()},
                                           {"LUMENFIND_DATA_DIR", (work / "data").string()},
                                           {"LUMENFIND_NO_BROWSER", "1"}};
    const char* display = std::getenv("DISPLAY");
    const char* video = std::getenv("SDL_VIDEODRIVER");
    const bool real = display && *display && (!video || std::string(video) != "dummy");
    env["SDL_VIDEODRIVER"] = video && *video ? video : real ? "x11" : "dummy";
    if (real)
        std::printf("display: %s on %s, real windows\n", env["SDL_VIDEODRIVER"].c_str(), display);
    else
        std::printf(
            "display: SDL's dummy video driver (no DISPLAY): no window is shown, software renderer only\n");
    std::vector<std::string> renderers;
    if (const char* chosen = std::getenv("SDL_RENDER_DRIVER"); chosen && *chosen)
        renderers = {chosen};
    else if (real)
        renderers = {"software", ""};
    else
        renderers = {"software"};
    if (double load[3]; getloadavg(load, 3) == 3)
        std::printf("load average %.1f %.1f %.1f on %ld cores\n", load[0], load[1], load[2],
                    sysconf(_SC_NPROCESSORS_ONLN));

    for (const auto& renderer : renderers) {
        env["SDL_RENDER_DRIVER"] = renderer; // empty: SDL's choice, the accelerated one where there is one
        std::printf("\n== renderer: %s\n", renderer.empty() ? "the accelerated default" : renderer.c_str());
        if (!levelOnly) startUp(env, work, rounds);
        if (!startOnly) {
            std::printf("level entry in the game's own loop (60 Hz turns, a present per drawn frame):\n");
            levelEntryAgainstBare(env, work, rounds);
        }
    }
    if (!levelOnly && idleSeconds > 0) {
        env["SDL_RENDER_DRIVER"] = renderers.front();
        std::printf("\n");
        idleCpu(env, idleSeconds);
    }
    return 0;
}

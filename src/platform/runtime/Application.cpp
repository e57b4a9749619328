#include "platform/runtime/Application.h"

#include "platform/display/PictureLoader.h"
#include "platform/log/Log.h"
#include "platform/runtime/RuntimeFacts.h"
#include "platform/store/LocalStore.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <exception>
#include <utility>

namespace platform {

namespace {
constexpr const char* TAG = "runtime";
// Turns are paced at 60 a second: frame n is due at n * 1000 / 60 ms, so no rounding drift.
constexpr Uint64 FRAMES_PER_SECOND = 60;
constexpr TimeMs FRAME_MS = 1000 / FRAMES_PER_SECOND;
// Turns run back to back while work waits, at most this many before the loop sleeps its slot again.
constexpr int MAX_UNPACED_TURNS = 4;
// A drawing put off for pictures still decoding waits this long at most (the decoding of a screen's
// pictures takes about a frame; a screen drawn half loaded is drawn again a few ms later), and such
// waits keep at least this far apart.
constexpr TimeMs DECODE_WAIT_MS = 2 * FRAME_MS;
constexpr TimeMs DECODE_WAITS_APART_MS = 5 * FRAME_MS;
// A longer gap (a debugger stop, a suspended process) is not replayed frame by frame.
constexpr TimeMs MAX_TURN_MS = 1000;

// An exception is logged and ends this step only, so the rest of the turn still runs.
template <typename F> void guarded(const char* step, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::error(TAG, std::string(step) + " failed: " + e.what());
    } catch (...) {
        Log::error(TAG, std::string(step) + " failed");
    }
}

TimeMs systemWallMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}
} // namespace

Application::Application(Config config) : m_config(std::move(config)) {
    m_facts->setDescriptor(m_config.descriptor);
    // A write past the file-size limit would end the process; ignored, the write fails with EFBIG
    // and the store keeps its old file.
    std::signal(SIGXFSZ, SIG_IGN);
}

Application::~Application() {
    shutdown();
}

bool Application::start() {
    if (started()) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::error(TAG, std::string("cannot start: no display available (") + SDL_GetError() + ")");
        return false;
    }
    m_ownsSdl = true;
    // Without a display SDL falls back to drivers that show nothing; those count only when asked for.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // The hint may be a list, so a substring match lets "x11,dummy" count as asking for dummy.
    const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if ((driver == "offscreen" || driver == "dummy") &&
        !(requested && std::string(requested).find(driver) != std::string::npos)) {
        Log::error(TAG, "cannot start: no display available (set DISPLAY, or SDL_VIDEODRIVER=dummy to run "
                        "without one)");
        shutdown();
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        Log::warning(TAG, std::string("no audio device, playing silent: ") + SDL_GetError());

    // SDL reads this hint when a texture is created, so it has to be set before the first one is.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The software renderer draws into a plain window surface; a GL-backed one costs about twice
    // the memory and the CPU for nothing.
    if (const char* render = SDL_GetHint(SDL_HINT_RENDER_DRIVER); render && std::string(render) == "software")
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    m_window =
        SDL_CreateWindow(m_config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         m_config.width, m_config.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window) {
        Log::error(TAG, std::string("cannot start: no window (") + SDL_GetError() + ")");
        shutdown();
        return false;
    }
    m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    m_vsync = m_renderer != nullptr;
    // If no accelerated renderer with vsync can be had, another will do; run() paces the turns by
    // itself either way.
    if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, 0);
    if (!m_renderer) {
        Log::error(TAG, std::string("cannot start: no renderer (") + SDL_GetError() + ")");
        shutdown();
        return false;
    }
    SDL_RenderSetLogicalSize(m_renderer, m_config.width, m_config.height);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(m_renderer, &info) == 0)
        Log::info(TAG, std::string("video ") + SDL_GetCurrentVideoDriver() + ", renderer " + info.name +
                           (m_vsync ? " with vsync" : ""));

    m_facts->probe();
    m_facts->setApplicationSize(m_config.width, m_config.height);
    return true;
}

// Can be called repeatedly, as run() and the destructor both do: the cleared pointers and
// m_ownsSdl turn a second call into nothing. It also clears up after a start() that failed
// halfway.
void Application::shutdown() {
    // Textures die with their renderer and sounds with the audio device: their holders let go first.
    if (m_ownsSdl && m_hooks.beforeShutdown) guarded("shutdown", m_hooks.beforeShutdown);
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window) SDL_DestroyWindow(m_window);
    m_renderer = nullptr;
    m_window = nullptr;
    if (m_ownsSdl) {
        // Audio may have failed to start while video runs, so it is quit only if it is up.
        if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        m_ownsSdl = false;
    }
}

int Application::run() {
    if (!start()) return 1;
    if (m_config.useRealClock) Clock::setCurrent(Clock::createReal());
    // Time the game clock skips (suspension, long stalls) still counts for the real time.
    const TimeMs realStart = Clock::systemRealTimeMs();
    begin();
    Uint64 last = SDL_GetTicks64();
    const Uint64 frameBase = last;
    int unpaced = 0; // turns run at once, one after another
    while (!m_quit) {
        const Uint64 now = SDL_GetTicks64();
        const auto elapsed = static_cast<TimeMs>(now - last);
        last = now;
        bool drew;
        if (elapsed > MAX_TURN_MS) {
            drew = turn(MAX_TURN_MS);
            if (m_config.useRealClock) Clock::current().setWallTimeMs(systemWallMs());
        } else {
            drew = turn(elapsed);
        }
        if (m_config.useRealClock) Clock::current().followRealTime(Clock::systemRealTimeMs() - realStart);
        if (m_quit) break;
        // The next frame slot; a drawing put off for work to come is made when its wait ends.
        const Uint64 after = SDL_GetTicks64();
        Uint64 due = nextFrameDue(frameBase, after);
        if (const auto putOff = putOffDrawingDueIn()) due = std::min(due, after + Uint64(*putOff));
        // A turn that drew waits out its frame; an idle one sleeps until the next slot or an event.
        // Work already waiting (a screen's pictures decoded meanwhile) is not held back a frame, for a
        // few turns in a row: a call that queues itself again every turn must not spin the loop.
        if (workWaiting() && unpaced < MAX_UNPACED_TURNS) {
            ++unpaced;
        } else {
            unpaced = 0;
            waitUntil(due, !drew);
        }
    }
    shutdown();
    return 0;
}

Uint64 Application::nextFrameDue(Uint64 frameBase, Uint64 now) {
    const Uint64 since = now > frameBase ? now - frameBase : 0;
    Uint64 slot = since * FRAMES_PER_SECOND / 1000 + 1;
    while (slot * 1000 / FRAMES_PER_SECOND <= since) // slots fall on whole milliseconds
        ++slot;
    return frameBase + slot * 1000 / FRAMES_PER_SECOND;
}

std::optional<TimeMs> Application::putOffDrawingDueIn() const {
    if (!m_drawPutOffAt) return std::nullopt;
    return std::max<TimeMs>(0, *m_drawPutOffAt + m_putOffFor - Clock::current().now());
}

bool Application::workWaiting() const {
    return Clock::current().hasDeferred() || PictureLoader::current().answersWaiting();
}

void Application::waitUntil(Uint64 deadlineMs, bool wake) {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) {
        const Uint64 now = SDL_GetTicks64();
        if (deadlineMs > now) SDL_Delay(static_cast<Uint32>(deadlineMs - now));
        return;
    }
    const Uint32 pictures = PictureLoader::wakeEventType();
    for (Uint64 now = SDL_GetTicks64(); deadlineMs > now; now = SDL_GetTicks64()) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, static_cast<int>(deadlineMs - now)) != 1) return;
        if (event.type == pictures) {
            if (PictureLoader::current().answersWaiting()) return;
            continue;
        }
        m_waitedEvents.push_back(event);
        if (wake) return;
    }
}

void Application::begin() {
    dispatchNotice(INITIALIZE);
    // A first turn with no elapsed time runs between the two notices, so the layout hook has had
    // its go before APPLICATION_COMPLETE.
    turn(0);
    dispatchNotice(APPLICATION_COMPLETE);
}

bool Application::turn(TimeMs elapsedMs) {
    for (auto& event : std::exchange(m_waitedEvents, {}))
        handleSdlEvent(event);
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        const Uint32 pictures = PictureLoader::wakeEventType();
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type != pictures) handleSdlEvent(event);
    }

    guarded("clock", [&] { Clock::current().advance(elapsedMs); });

    if (m_hooks.pumpHttp) guarded("http", m_hooks.pumpHttp);
    guarded("pictures", [] { PictureLoader::current().pump(); });
    if (m_hooks.pumpAudio) guarded("audio", m_hooks.pumpAudio);
    guarded("deferred", [&] { Clock::current().runDeferred(); });
    if (m_hooks.layout) guarded("layout", m_hooks.layout);

    bool draw = m_mustDraw || !m_hooks.needsDraw;
    if (!draw) guarded("redraw check", [&] { draw = m_hooks.needsDraw(); });
    if (!draw) m_drawPutOffAt.reset(); // nothing to draw: nothing waits
    // Work already waiting changes the picture again on the next turn, which runs at once: this
    // drawing waits for it, for at most a frame, so a screen filling with pictures is drawn once.
    // Pictures asked for and still decoding (a screen just made) are waited for too, two frames at
    // most; such waits keep a few frames apart, so that a screen that keeps asking still moves.
    if (draw && !m_mustDraw) {
        const TimeMs now = Clock::current().now();
        const bool waiting = workWaiting();
        const bool decoding = PictureLoader::current().decodingForAskers() &&
                              (!m_decodeWaitAt || now - *m_decodeWaitAt >= DECODE_WAITS_APART_MS ||
                               (m_drawPutOffAt && m_putOffFor == DECODE_WAIT_MS));
        if (waiting || decoding) {
            if (!m_drawPutOffAt) {
                m_drawPutOffAt = now;
                m_putOffFor = FRAME_MS;
            }
            if (decoding && m_putOffFor != DECODE_WAIT_MS) {
                m_putOffFor = DECODE_WAIT_MS;
                m_decodeWaitAt = now;
            }
            draw = now - *m_drawPutOffAt >= m_putOffFor;
            // The loop would idle until the pictures are in: the drawing's other work is done now.
            if (!draw && m_putOffFor == DECODE_WAIT_MS && m_hooks.prepare)
                guarded("prepare", m_hooks.prepare);
        }
    }
    if (draw) {
        m_drawPutOffAt.reset();
        m_mustDraw = false;
        if (m_hooks.render) {
            guarded("render", [&] { m_hooks.render(m_renderer); });
        } else if (m_renderer) {
            const auto& bg = m_config.background;
            SDL_SetRenderDrawColor(m_renderer, bg.r, bg.g, bg.b, bg.a);
            SDL_RenderClear(m_renderer);
        }
        if (m_renderer) SDL_RenderPresent(m_renderer);
    }
    if (m_hooks.endTurn) guarded("end of turn", m_hooks.endTurn);
    return draw;
}

void Application::handleSdlEvent(SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        quit();
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        deactivate();
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        activate();
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        m_mustDraw = true;
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            m_mustDraw = true;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            quit();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            deactivate();
            break;
        case SDL_WINDOWEVENT_RESTORED:
            m_mustDraw = true;
            activate();
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
        // Holding the key sends repeats, which must not count as further presses of back.
        if (!event.key.repeat) {
            // Escape is the desktop's back key.
            const auto& key = event.key.keysym;
            if (key.scancode == SDL_SCANCODE_AC_BACK || key.sym == SDLK_AC_BACK ||
                key.scancode == SDL_SCANCODE_ESCAPE)
                backKey();
        }
        break;
    default:
        break;
    }
    // Events handled above are passed on as well, a quit included.
    if (m_hooks.onSdlEvent) guarded("input", [&] { m_hooks.onSdlEvent(event); });
}

void Application::quit() {
    // Closing the window can bring both a close event and SDL_QUIT; the stores are flushed for the
    // first only.
    if (m_quit) return;
    m_quit = true;
    guarded("store flush", [] { LocalStore::flushAll(); });
}

void Application::deactivate() {
    // Minimising and going to the background can both be reported for one change; the flag lets
    // one notice through.
    if (!m_active) return;
    m_active = false;
    // The listeners run before the flush, so that what they put into a LocalStore is written too.
    dispatchNotice(DEACTIVATE);
    // Whatever changed must survive if the system ends the process while it is in the background.
    guarded("store flush", [] { LocalStore::flushAll(); });
}

void Application::activate() {
    if (m_active) return;
    m_active = true;
    dispatchNotice(ACTIVATE);
}

bool Application::backKey() {
    // The event can be cancelled: a listener that prevents the default keeps the window as it is,
    // and true tells the caller so. Otherwise the window is minimised, or on Android the system's
    // own back action runs.
    Event event(BACK_KEY, false, true);
    dispatchEvent(event);
    if (event.isDefaultPrevented()) return true;
    if (m_window) {
#ifdef __ANDROID__
        SDL_AndroidBackButton();
#else
        SDL_MinimizeWindow(m_window);
#endif
    }
    return false;
}

void Application::dispatchNotice(const char* type) {
    Event event(type);
    dispatchEvent(event);
}

} // namespace platform

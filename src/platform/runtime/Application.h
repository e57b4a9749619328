#pragma once
// The application object: SDL set-up, the window the declared application is scaled into, the main
// loop, lifecycle notices ("initialize", "applicationComplete", "activate", "deactivate") and the
// device back key as a cancelable "backKey" event.

#include "platform/events/EventDispatcher.h"
#include "platform/runtime/RuntimeFacts.h"
#include "platform/timing/Clock.h"

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Application : public EventDispatcher {
public:
    static constexpr const char* INITIALIZE = "initialize";
    static constexpr const char* APPLICATION_COMPLETE = "applicationComplete";
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* DEACTIVATE = "deactivate";
    // Cancelable: a listener that takes the key calls preventDefault (the popup layer does).
    static constexpr const char* BACK_KEY = "backKey";

    struct Config {
        std::string title;                // the application's name (ApplicationDescriptor::title)
        ApplicationDescriptor descriptor; // who the application is, for its runtime facts
        int width = 1024;                 // the declared application size, scaled into the real window
        int height = 600;
        SDL_Color background{0, 0, 0, 255};
        // run() drives a clock that follows real time; tests keep their manual one.
        bool useRealClock = true;
    };

    // The parts other facilities plug into each loop turn; any of them may be empty.
    struct Hooks {
        std::function<void(SDL_Event&)> onSdlEvent; // input for the display tree
        std::function<void()> pumpHttp;             // the HTTP client's pump
        std::function<void()> pumpAudio;            // sound-end notices
        std::function<void()> layout;               // commit, measure, update
        std::function<void(SDL_Renderer*)> render;  // clears and draws in application coordinates
        // Whether anything would look different from the last drawing; empty: every turn draws.
        std::function<bool()> needsDraw;
        // A drawing waits for pictures still decoding: what it will need of those in is made ready.
        std::function<void()> prepare;
        std::function<void()> endTurn;        // every turn, drawn or not
        std::function<void()> beforeShutdown; // let go of textures and devices before SDL goes
    };

    // Also makes a write past the process's file-size limit fail instead of ending the process.
    explicit Application(Config config);
    Application() : Application(Config{}) {}
    ~Application() override;

    // Sets up SDL, the window and the renderer and reads the runtime facts. On failure logs one
    // clear line and answers false (no display, for instance).
    bool start();
    bool started() const { return m_window != nullptr; }

    // start() if needed, begin(), then turns until quit; answers the process exit code.
    int run();

    // Sends "initialize", runs the first turn, then sends "applicationComplete".
    void begin();
    // One loop turn that moves the clock on by elapsedMs (run() gives at most a second per turn).
    // It draws and presents only when something changed (or the window needs its picture again),
    // and puts that off, for at most a frame, while work for the next turn waits already; answers
    // whether it drew.
    bool turn(TimeMs elapsedMs);

    // Whether the next turn has work already: pictures decoded for their askers or deferred calls.
    // The loop then runs it at once instead of waiting for the next frame slot.
    bool workWaiting() const;

    // When the loop's next turn is due, `now` ms after its frames started: the first frame slot
    // (n * 1000 / 60 ms) after now. A turn woken early (input, pictures) leaves the slot it woke in
    // pending rather than using up one more.
    static Uint64 nextFrameDue(Uint64 frameBase, Uint64 now);
    // How long until a drawing put off now must be made (0: due already), when one is put off.
    std::optional<TimeMs> putOffDrawingDueIn() const;

    // Lifecycle and back-key handling of one SDL event, then the input hook.
    void handleSdlEvent(SDL_Event& event);

    // Ends the loop after the current turn (the stores are flushed first).
    void quit();
    bool quitRequested() const { return m_quit; }

    bool active() const { return m_active; }
    // Sends "deactivate" or "activate" unless already in that state; deactivation flushes the stores.
    void deactivate();
    void activate();

    // Sends "backKey" (the device back key, or Escape); when no listener prevents it, the
    // application goes to the background. Answers true when a listener took it.
    bool backKey();

    // The facts of the device, read when the application starts; others are given this set.
    const std::shared_ptr<RuntimeFacts>& runtimeFacts() const { return m_facts; }

    Hooks& hooks() { return m_hooks; }
    const Config& config() const { return m_config; }
    SDL_Window* window() const { return m_window; }
    SDL_Renderer* renderer() const { return m_renderer; }

private:
    void shutdown();
    void dispatchNotice(const char* type);
    // Sleeps until deadlineMs (SDL ticks), events kept for the next turn; with `wake` an event ends
    // the sleep early, and pictures ready for their askers always do.
    void waitUntil(Uint64 deadlineMs, bool wake);

    Config m_config;
    Hooks m_hooks;
    std::shared_ptr<RuntimeFacts> m_facts = std::make_shared<RuntimeFacts>();
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    bool m_ownsSdl = false;
    bool m_vsync = false;
    bool m_quit = false;
    bool m_active = true;
    bool m_mustDraw = true; // the window lost its picture (first turn, exposed, resized, device reset)
    std::vector<SDL_Event> m_waitedEvents;
    std::optional<TimeMs> m_drawPutOffAt; // clock time of the first drawing put off for waiting work
    TimeMs m_putOffFor = 0;               // how long that drawing may wait
    std::optional<TimeMs> m_decodeWaitAt; // clock time of the last drawing put off for pictures decoding
};

} // namespace platform

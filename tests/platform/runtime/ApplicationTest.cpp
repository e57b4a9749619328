/*
 * Drives an Application one turn at a time, with time moving by the milliseconds given to turn().
 * Most tests set hooks or listeners that record into a log or a counter, feed SDL events in
 * directly or through the queue, and compare what was recorded. Tests that need a window or a
 * renderer call start() first; the others work on an application that was never started. The
 * clock, picture loader, log sink, private folder and open stores belong to the process, so the
 * fixture or the test that replaces them sets them back.
 */
#include "platform/runtime/Application.h"

#include "platform/display/PictureLoader.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/runtime/RuntimeFacts.h"
#include "platform/store/LocalStore.h"
#include "platform/timing/Clock.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>

using namespace platform;

namespace {

// Without the real clock a turn advances time by its argument alone, so turn(16) on a new clock
// leaves it at 16 and waits can be checked to the millisecond.
Application::Config testConfig() {
    Application::Config config;
    config.useRealClock = false;
    return config;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event appEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// The key symbol is looked up from the scancode, so both fields agree as they would in an event
// from SDL. The repeat flag marks a key that is being held down.
SDL_Event keyDown(SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Gives each test an unstarted application, a clock at zero and an empty private folder of its
// own.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The app member has already been constructed by now, so its turns have to work on
        // whichever clock is current when they run.
        Clock::setCurrent(std::make_shared<Clock>());
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder carries the test's name, which keeps the stores of different tests apart. It
        // is emptied first because a run that was cut short may have left files in it.
        m_dir = std::filesystem::path(::testing::TempDir()) / "lumenfind-runtime" / info->name();
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        Files::setPrivateDir(m_dir);
        // Closed once the private folder is set, so that a store opened in the test is not one
        // still open from an earlier test.
        LocalStore::closeAll();
        app.hooks().pumpHttp = [] {};
    }
    void TearDown() override {
        // Stores are closed while their folder still exists; it is removed last.
        LocalStore::closeAll();
        Clock::setCurrent(std::make_shared<Clock>());
        std::filesystem::remove_all(m_dir);
    }

    // Records every notice of the application in order.
    void recordNotices() {
        // The listeners write into log through this. Members are destroyed in reverse order, so
        // m_connections goes before both log and app.
        for (const char* type : {Application::INITIALIZE, Application::APPLICATION_COMPLETE,
                                 Application::ACTIVATE, Application::DEACTIVATE, Application::BACK_KEY})
            m_connections += app.addEventListener(type, [this](Event& e) { log.push_back(e.type()); });
    }

    Application app{testConfig()};
    // Shared by the notices and by the hooks of a test, which lets one comparison check the order
    // between them.
    std::vector<std::string> log;
    ConnectionBag m_connections;
    std::filesystem::path m_dir;
};

// Records its pumps in the turn's log.
class LoggingPictureLoader : public PictureLoader {
public:
    // Keeps a reference to the test's log, so the loader must stop being the current one before
    // the fixture is destroyed.
    explicit LoggingPictureLoader(std::vector<std::string>& log) : m_log(log) {}
    void load(const std::filesystem::path&, Done) override {}
    void pump() override { m_log.push_back("pictures"); }

private:
    std::vector<std::string>& m_log;
};

// Every step leaves a word in one log, and a single comparison then fixes the whole order of a
// turn.
TEST_F(ApplicationTest, TurnRunsItsStepsInLoopOrder) {
    PictureLoader::setCurrent(std::make_shared<LoggingPictureLoader>(log));
    auto& hooks = app.hooks();
    hooks.onSdlEvent = [&](SDL_Event&) { log.push_back("input"); };
    hooks.pumpHttp = [&] {
        log.push_back("http");
        // Deferred from inside the http step, the call still runs in this same turn, after the
        // audio step and before layout.
        Clock::current().callLater([&] { log.push_back("deferred"); });
    };
    hooks.pumpAudio = [&] { log.push_back("audio"); };
    hooks.layout = [&] { log.push_back("layout"); };
    hooks.render = [&](SDL_Renderer*) { log.push_back("render"); };
    // Due at 16, the very moment turn(16) reaches, so a timer that is exactly due must fire.
    Clock::current().schedule(16, [&] { log.push_back("timer"); });

    // The application is not started here, so the test brings up SDL's event queue itself before
    // pushing to it.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_Event user{};
    user.type = SDL_MOUSEMOTION;
    SDL_PushEvent(&user);
    hooks.endTurn = [&] { log.push_back("end"); };
    app.turn(16);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    // Removed before the comparison, since the loader refers to the fixture's log.
    PictureLoader::setCurrent(nullptr);

    EXPECT_EQ(log, (std::vector<std::string>{"input", "timer", "http", "pictures", "audio", "deferred",
                                             "layout", "render", "end"}));
    EXPECT_EQ(Clock::current().now(), 16);
}

// Requests are accepted and never answered; the count of pumps is all that the test reads.
class CountingHttp : public HttpClient {
public:
    RequestId get(const std::string&, Callback, long, std::size_t) override { return 0; }
    RequestId postJson(const std::string&, const std::string&, Callback, long, std::size_t) override {
        return 0;
    }
    void cancel(RequestId) override {}
    void pump() override { ++pumps; }
    std::size_t activeCount() const override { return 0; }
    int pumps = 0;
};

TEST_F(ApplicationTest, EachTurnPumpsTheClientItsHttpHookNamesAndGoesOnWithoutOne) {
    auto http = std::make_shared<CountingHttp>();
    app.hooks().pumpHttp = [http] { http->pump(); };
    app.turn(16);
    app.turn(16);
    EXPECT_EQ(http->pumps, 2);
    // An empty std::function throws when it is called, so a turn has to cope with a hook that is
    // not set.
    app.hooks().pumpHttp = nullptr;
    app.turn(16);
    EXPECT_EQ(http->pumps, 2);
}

// Layout comes before render in a turn, so a render that still happens shows that the exception
// stopped its own step and no more.
TEST_F(ApplicationTest, AFailingStepIsLoggedAndTheTurnGoesOn) {
    std::vector<std::string> lines;
    Log::setSink([&](LogLevel, std::string_view, std::string_view m) { lines.emplace_back(m); });
    app.hooks().layout = [] { throw std::runtime_error("bad layout"); };
    bool rendered = false;
    app.hooks().render = [&](SDL_Renderer*) { rendered = true; };
    app.turn(0);
    // The sink refers to the local lines, so it is taken out before any assertion can leave the
    // test.
    Log::setSink({});
    EXPECT_TRUE(rendered);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("bad layout"), std::string::npos);
}

TEST_F(ApplicationTest, BeginSendsInitializeThenAFirstTurnThenComplete) {
    recordNotices();
    app.hooks().layout = [&] { log.push_back("layout"); };
    app.begin();
    // The layout entry between the two notices shows that begin() runs a turn before it reports
    // completion.
    EXPECT_EQ(log, (std::vector<std::string>{"initialize", "layout", "applicationComplete"}));
}

TEST_F(ApplicationTest, BackgroundAndForegroundSendEachNoticeOncePerChange) {
    recordNotices();
    // The rows build on one another: each starts in the state the row before left behind, so their
    // order matters. Minimizing and the system's background event lead to one shared state, and
    // whichever comes second sends nothing.
    const struct {
        SDL_Event event;
        std::vector<std::string> notices;
    } steps[] = {
        {windowEvent(SDL_WINDOWEVENT_RESTORED), {}}, // already active
        {windowEvent(SDL_WINDOWEVENT_MINIMIZED), {"deactivate"}},
        {appEvent(SDL_APP_WILLENTERBACKGROUND), {}}, // already in the background
        {appEvent(SDL_APP_DIDENTERFOREGROUND), {"activate"}},
        {appEvent(SDL_APP_WILLENTERBACKGROUND), {"deactivate"}},
        {windowEvent(SDL_WINDOWEVENT_RESTORED), {"activate"}},
        {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), {}}, // focus alone is no background
    };
    // Taken by copy, because handleSdlEvent needs an event it may change and the table is const.
    for (auto step : steps) {
        log.clear();
        app.handleSdlEvent(step.event);
        EXPECT_EQ(log, step.notices);
    }
    EXPECT_TRUE(app.active());
}

TEST_F(ApplicationTest, DeactivationAndQuitFlushTheStores) {
    auto store = LocalStore::open("lmfLocal");
    // Writes to the store while the notice is being sent. The store can only be clean afterwards
    // if the flush follows the listeners.
    m_connections +=
        app.addEventListener(Application::DEACTIVATE, [&](Event&) { store->set("fromHandler", 1); });
    store->set("music", false);
    auto minimized = windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    app.handleSdlEvent(minimized);
    EXPECT_FALSE(store->dirty()); // what the handler wrote is flushed too

    store->set("fx", true);
    auto close = windowEvent(SDL_WINDOWEVENT_CLOSE);
    app.handleSdlEvent(close);
    EXPECT_TRUE(app.quitRequested());

    // Closing first makes the next open read the file again, so the values below come from disk
    // and not from the store still held in memory.
    LocalStore::closeAll();
    auto reread = LocalStore::open("lmfLocal");
    ASSERT_NE(reread->get("music"), nullptr);
    EXPECT_EQ(*reread->get("music"), false);
    EXPECT_EQ(*reread->get("fromHandler"), 1);
    EXPECT_EQ(*reread->get("fx"), true);
}

// In a child process, as a fresh one starts: the file-size limit is process-wide. Exits 0 when the
// store's flush on going to the background failed and the process lives on.
[[noreturn]] void backgroundOverFileSizeLimit() {
    // The default action for this signal ends the process, and a child takes over the settings of
    // its parent. Resetting it here means that the fixture's own application cannot be what keeps
    // the child alive.
    std::signal(SIGXFSZ, SIG_DFL);
    Application fresh(testConfig());
    // At 64 bytes, the 4096 characters of "pad" cannot be written out.
    const rlimit limit{64, 64};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    auto store = LocalStore::open("lmfLocal");
    store->set("pad", std::string(4096, 'x'));
    fresh.deactivate();
    // A store that is still dirty after deactivate() is one whose flush failed, and gives 0. Had
    // the signal ended the child, there would be no exit code and the expectation would fail as
    // well.
    std::exit(store->dirty() ? 0 : 1);
}

TEST_F(ApplicationTest, AWritePastTheFileSizeLimitFailsInsteadOfEndingTheProcess) {
    auto store = LocalStore::open("lmfLocal");
    store->set("1", "old");
    // Puts a good file on disk before the child tries to replace it.
    ASSERT_TRUE(store->flush());
    EXPECT_EXIT(backgroundOverFileSizeLimit(), ::testing::ExitedWithCode(0), "");
    LocalStore::closeAll();
    // The file still holds exactly the old content: the failed flush neither cut it short nor left
    // part of "pad" in it.
    EXPECT_EQ(*LocalStore::open("lmfLocal")->data(), nlohmann::json({{"1", "old"}}));
}

TEST_F(ApplicationTest, QuitEventEndsTheLoop) {
    auto quit = appEvent(SDL_QUIT);
    app.handleSdlEvent(quit);
    EXPECT_TRUE(app.quitRequested());
}

// The popup's listener is added second but runs first, through its priority of 100. Taking the key
// changes what backKey() returns and does not keep the event from the screen's listener, hence
// four calls for two presses.
TEST_F(ApplicationTest, BackKeyGoesToListenersByPriorityAndCanBeTaken) {
    std::vector<std::string> calls;
    bool take = false;
    // The returned connections are held in locals, so both listeners stay for the length of the
    // test.
    auto low = app.addEventListener(Application::BACK_KEY, [&](Event&) { calls.push_back("screen"); });
    auto high = app.addEventListener(
        Application::BACK_KEY,
        [&](Event& e) {
            calls.push_back("popup");
            EXPECT_TRUE(e.cancelable());
            if (take) e.preventDefault();
        },
        ListenerOptions::withPriority(100));

    EXPECT_FALSE(app.backKey());
    take = true;
    EXPECT_TRUE(app.backKey());
    EXPECT_EQ(calls, (std::vector<std::string>{"popup", "screen", "popup", "screen"}));
}

TEST_F(ApplicationTest, BackKeyComesFromTheDeviceKeyAndEscapeButNotFromRepeats) {
    recordNotices();
    const struct {
        SDL_Event event;
        bool sent;
    } cases[] = {
        {keyDown(SDL_SCANCODE_AC_BACK), true},
        {keyDown(SDL_SCANCODE_ESCAPE), true},
        {keyDown(SDL_SCANCODE_ESCAPE, true), false},
        {keyDown(SDL_SCANCODE_BACKSPACE), false},
    };
    for (auto c : cases) {
        log.clear();
        app.handleSdlEvent(c.event);
        // Notices are all that goes into this log, so its size is the number of back keys sent.
        EXPECT_EQ(log.size(), c.sent ? 1u : 0u) << SDL_GetScancodeName(c.event.key.keysym.scancode);
    }
}

TEST_F(ApplicationTest, StartsHeadlessWithTheApplicationScaledIntoTheWindow) {
    ASSERT_TRUE(app.start());
    ASSERT_NE(app.window(), nullptr);
    ASSERT_NE(app.renderer(), nullptr);
    int w = 0, h = 0;
    // The logical size is what drawing coordinates refer to; SDL scales it to the real size of the
    // window.
    SDL_RenderGetLogicalSize(app.renderer(), &w, &h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 600);
    EXPECT_EQ(app.runtimeFacts()->applicationWidth(), 1024);
    EXPECT_EQ(app.runtimeFacts()->dpi(), 160.0);

    SDL_Renderer* seen = nullptr;
    app.hooks().render = [&](SDL_Renderer* r) { seen = r; };
    app.turn(16);
    EXPECT_EQ(seen, app.renderer());
}

TEST_F(ApplicationTest, ATurnInWhichNothingChangedDrawsNothing) {
    ASSERT_TRUE(app.start());
    // Stands for a change in the tree. The test switches it by hand, so a draw while it is false
    // must have another cause.
    bool changed = false;
    int draws = 0, ends = 0;
    app.hooks().needsDraw = [&] { return changed; };
    app.hooks().render = [&](SDL_Renderer*) { ++draws; };
    app.hooks().endTurn = [&] { ++ends; };

    EXPECT_TRUE(app.turn(16)) << "the first turn gives the window its picture";
    EXPECT_FALSE(app.turn(16));
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(ends, 2) << "the end of a turn comes whether it drew or not";
    changed = true;
    EXPECT_TRUE(app.turn(16));
    changed = false;

    // The window lost its picture: drawn again although the tree did not change.
    struct Case {
        const char* what;
        SDL_Event event;
    };
    const Case cases[] = {{"exposed", windowEvent(SDL_WINDOWEVENT_EXPOSED)},
                          {"resized", windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)},
                          {"restored", windowEvent(SDL_WINDOWEVENT_RESTORED)},
                          {"targets reset", appEvent(SDL_RENDER_TARGETS_RESET)},
                          {"device reset", appEvent(SDL_RENDER_DEVICE_RESET)}};
    // An event brings one redraw and is then used up: the first turn after it draws, the second
    // does not.
    for (const auto& c : cases) {
        SDL_Event e = c.event;
        app.handleSdlEvent(e);
        const int before = draws;
        EXPECT_TRUE(app.turn(16)) << c.what;
        EXPECT_FALSE(app.turn(16)) << c.what << ": once";
        EXPECT_EQ(draws, before + 1) << c.what;
    }
    // A window that was only moved keeps its picture, so this event must not cause a draw.
    SDL_Event moved = windowEvent(SDL_WINDOWEVENT_MOVED);
    app.handleSdlEvent(moved);
    EXPECT_FALSE(app.turn(16));
}

// Answers decoded and waiting for the next pump, as the test says.
class WaitingPictureLoader : public PictureLoader {
public:
    // Takes requests without ever calling Done. The two flags below say what the application is
    // told about the loader's state.
    void load(const std::filesystem::path&, Done) override {}
    bool answersWaiting() const override { return waiting; }
    bool decodingForAskers() const override { return decoding; }
    bool waiting = false;
    bool decoding = false;
};

TEST_F(ApplicationTest, WorkWaitsForTheNextTurnWhilePicturesAreDecodedOrCallsDeferred) {
    auto loader = std::make_shared<WaitingPictureLoader>();
    PictureLoader::setCurrent(loader);
    EXPECT_FALSE(app.workWaiting()) << "an idle game sleeps to its next frame";
    loader->waiting = true;
    EXPECT_TRUE(app.workWaiting());
    loader->waiting = false;
    // A deferred call counts as waiting work until a turn has run it, even with the loader idle.
    Clock::current().callLater([] {});
    EXPECT_TRUE(app.workWaiting());
    app.turn(16);
    EXPECT_FALSE(app.workWaiting());
    PictureLoader::setCurrent(nullptr);
}

TEST_F(ApplicationTest, TheLoadersWakeUpIsNoInput) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    int inputs = 0;
    app.hooks().onSdlEvent = [&](SDL_Event&) { ++inputs; };
    SDL_Event wake{};
    // The type is asked for at run time, so nothing here depends on its number. The event may wake
    // the loop but must not reach the input hook.
    wake.type = PictureLoader::wakeEventType();
    SDL_PushEvent(&wake);
    app.turn(16);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    EXPECT_EQ(inputs, 0);
}

TEST_F(ApplicationTest, ADrawingWaitsForAnswersOfTheNextTurnAtMostAFrame) {
    auto loader = std::make_shared<WaitingPictureLoader>();
    PictureLoader::setCurrent(loader);
    ASSERT_TRUE(app.start());
    int draws = 0;
    app.hooks().needsDraw = [] { return true; };
    app.hooks().render = [&](SDL_Renderer*) { ++draws; };
    // Set before the first turn, which has to draw in spite of it. That turn ends at 16 ms, and
    // the first wait begins with the next one, at 21 ms.
    loader->waiting = true;
    EXPECT_TRUE(app.turn(16)) << "the window's first picture is not put off";

    // Answers keep coming: the drawing is put off, drawn once a frame has passed since the first wait.
    EXPECT_FALSE(app.turn(5));
    EXPECT_FALSE(app.turn(10));
    EXPECT_FALSE(app.turn(5));
    // The clock is at 37 ms, 16 after the wait that began at 21. One millisecond earlier the
    // drawing was still put off.
    EXPECT_TRUE(app.turn(1)) << "16 ms after the first wait";
    EXPECT_FALSE(app.turn(4)) << "a new frame may wait again";
    loader->waiting = false;
    EXPECT_TRUE(app.turn(4)) << "the last answers in, the turn draws";
    // The first picture, the one at the end of the full wait, and the one after the answers were
    // in.
    EXPECT_EQ(draws, 3);
    PictureLoader::setCurrent(nullptr);
}

TEST_F(ApplicationTest, ADrawingWaitsForPicturesStillDecodingAtMostTwoFramesAndSuchWaitsKeepApart) {
    auto loader = std::make_shared<WaitingPictureLoader>();
    PictureLoader::setCurrent(loader);
    ASSERT_TRUE(app.start());
    app.hooks().needsDraw = [] { return true; };
    int prepared = 0;
    app.hooks().prepare = [&] { ++prepared; };
    EXPECT_TRUE(app.turn(16));
    EXPECT_TRUE(app.turn(16));
    EXPECT_EQ(prepared, 0) << "nothing to wait for, nothing made ready ahead";

    // A screen just made asks for its pictures: its drawing waits while they decode, and the loop
    // is told when the wait ends, for it may sleep meanwhile. Each turn of the wait makes what is in
    // ready for the drawing; the turn that draws does not.
    loader->decoding = true;
    // No drawing has been put off yet, so there is no time to give and the optional is empty.
    EXPECT_FALSE(app.putOffDrawingDueIn());
    EXPECT_FALSE(app.turn(16));
    // The wait begins at 48 ms and may last two frames of 16 ms, until 80, so 32 are left. The
    // next turn, at 64, leaves 16.
    EXPECT_EQ(app.putOffDrawingDueIn(), std::optional<TimeMs>(32));
    EXPECT_FALSE(app.turn(16)) << "decoding goes on";
    EXPECT_EQ(app.putOffDrawingDueIn(), std::optional<TimeMs>(16));
    EXPECT_FALSE(app.turn(8));
    EXPECT_EQ(prepared, 3);
    // Now at 80 ms, the limit of the wait, and the loader is still decoding.
    EXPECT_TRUE(app.turn(8)) << "two frames after the first wait the turn draws whatever is in";
    EXPECT_EQ(prepared, 3);
    // A screen that keeps asking is not held back frame after frame: waits start five frames apart.
    EXPECT_TRUE(app.turn(16)) << "the frame after the wait";
    // The last wait began at 48 ms and the clock is now at 128. The 80 between them are five
    // frames of 16 ms; at 96 it was too early for a new wait.
    EXPECT_FALSE(app.turn(32)) << "five frames after the last wait began a drawing may wait again";
    loader->decoding = false;
    EXPECT_TRUE(app.turn(4)) << "the pictures in, the turn draws";

    // Answers waiting alone hold a drawing back one frame at most, and the next turn draws at once.
    const int before = prepared;
    loader->waiting = true;
    EXPECT_FALSE(app.turn(16));
    EXPECT_EQ(app.putOffDrawingDueIn(), std::optional<TimeMs>(16));
    EXPECT_TRUE(app.turn(16));
    // Waiting for answers alone does not call the prepare hook, unlike the wait for pictures being
    // decoded.
    EXPECT_EQ(prepared, before);
    loader->waiting = false;
    PictureLoader::setCurrent(nullptr);
}

// Turns run on a 60 Hz grid of slots. Turns woken early (input, decoded pictures) must leave the
// slot they woke in pending: counting each turn as a slot pushed the next one ever further out, and
// a screen whose pictures woke the loop twenty times slept a third of a second before it was drawn.
TEST(ApplicationPacingTest, TheNextTurnIsDueAtTheFirstSlotAfterNow) {
    // Slots lie at multiples of 1000/60 ms, rounded down: 16, 33, 50 and so on. Slot 60 falls on
    // 1000 exactly, so the rounding never adds up. A time that is itself a slot gets the one after
    // it: 16 gives 33.
    struct Case {
        Uint64 now, due;
    } cases[] = {{0, 16}, {5, 16}, {15, 16}, {16, 33}, {17, 33}, {33, 50}, {34, 50}, {999, 1000}, {1000, 1016}};
    // The grid starts at 1000 here, which shows that slots are counted from the start time passed
    // in and not from zero.
    for (const auto& c : cases)
        EXPECT_EQ(Application::nextFrameDue(1000, 1000 + c.now), 1000 + c.due) << c.now;
    // Twenty turns woken within one slot all wait for that one slot.
    for (Uint64 t = 1; t <= 20; ++t)
        EXPECT_EQ(Application::nextFrameDue(0, t / 2), 16u);
}

TEST_F(ApplicationTest, HoldersLetGoBeforeTheRendererAndSdlGo) {
    bool rendererAlive = false;
    int calls = 0;
    {
        // The inner scope ends the application's life before the checks, so the hook has run by
        // then. The variables it writes to are declared outside and outlive it.
        Application local(testConfig());
        ASSERT_TRUE(local.start());
        local.hooks().beforeShutdown = [&] {
            ++calls;
            rendererAlive = local.renderer() != nullptr && SDL_WasInit(SDL_INIT_VIDEO);
        };
    }
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(rendererAlive);
}

TEST_F(ApplicationTest, WithoutADisplayStartSaysSoAndRunFails) {
    const char* previous = std::getenv("SDL_VIDEODRIVER");
    // Copied because the text getenv points to may change once setenv is called. The pointer
    // itself is later used just to tell whether the variable was set.
    const std::string saved = previous ? previous : "";
    // SDL knows no video driver of this name, so its video start fails whatever display the
    // machine has.
    setenv("SDL_VIDEODRIVER", "no-such-display", 1);
    std::vector<std::string> lines;
    Log::setSink([&](LogLevel level, std::string_view, std::string_view m) {
        // Other levels are left out, so the count below is of errors alone.
        if (level == LogLevel::Error) lines.emplace_back(m);
    });
    Application headless(testConfig());
    const int code = headless.run();
    // The sink and the environment are restored before the assertions, since a failed ASSERT
    // returns at once and would leave both changed for later tests.
    Log::setSink({});
    if (previous)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");

    EXPECT_NE(code, 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no display"), std::string::npos) << lines[0];
}

} // namespace

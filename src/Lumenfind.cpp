/*
 * Builds the game, ties it to the application loop and handles its life cycle. create() constructs
 * the object and calls wire(), which registers services in the bean context, connects listeners
 * and fills the loop's hooks. run() starts a real window and loop, while begin() and turn() step
 * the application by hand. The INITIALIZE event leads to onInitialize(), which builds the beans
 * and pushes the first view; APPLICATION_COMPLETE leads to onApplicationComplete(), which starts
 * the services and the first-run grants. Going to the background and back is re-sent as stage
 * events to the pause and resume handlers.
 */
#include "Lumenfind.h"

#include "LumenfindSettings.h"

#include "kivora/lumenfind/Beans.h"
#include "kivora/lumenfind/ads/AdsHandler.h"
#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/beans/IPlayerProgress.h"
#include "kivora/lumenfind/beans/PowerupData.h"
#include "kivora/lumenfind/events/ActionEvent.h"
#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/level/ILevel.h"
#include "kivora/lumenfind/level/LevelList.h"
#include "kivora/lumenfind/level/data/ILevelData.h"
#include "kivora/lumenfind/level/data/ILevelList.h"
#include "kivora/lumenfind/popups/Alert.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "kivora/lumenfind/runtime/PopupRegistry.h"
#include "kivora/lumenfind/runtime/RuntimeInjector.h"
#include "kivora/lumenfind/sound/ISoundPlayer.h"
#include "kivora/lumenfind/sound/SoundEvent.h"
#include "kivora/lumenfind/sound/SoundMap.h"
#include "kivora/lumenfind/utils/ExternalDataLoader.h"
#include "kivora/lumenfind/views/MainMenuView.h"
#include "kivora/lumenfind/views/ScreenPopupActionTable.h"
#include "kivora/lumenfind/views/skins/MainMenuViewSkin.h"
#include "kivora/mobile/FGAppNetwork/FGNetworkContext.h"
#include "kivora/mobile/components/skins/IActiveSkin.h"
#include "kivora/mobile/components/spriteSheet/AnimatedSpriteSheet.h"
#include "kivora/mobile/events/StageEvent.h"
#include "kivora/mobile/util/Device.h"
#include "kivora/openfile/OpenFileStandIn.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/display/PictureLoader.h"
#include "platform/display/Stage.h"
#include "platform/display/ThreadedPictureLoader.h"
#include "platform/inject/BeanContext.h"
#include "platform/log/Assert.h"
#include "platform/log/Log.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/render/SdlRenderer.h"
#include "platform/resources/ResourceBundles.h"
#include "platform/runtime/Application.h"
#include "platform/system/LocalNotifications.h"
#include "platform/system/UnsupportedAnalyticsService.h"
#include "platform/system/UnsupportedVideoAdService.h"
#include "platform/timing/Clock.h"
#include "platform/ui/LayoutManager.h"
#include "platform/ui/PopupManager.h"
#include "platform/ui/ViewNavigator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string_view>

using namespace kivora::lumenfind;

namespace {
constexpr const char* TAG = "lumenfind";
constexpr const char* RESUME_TEXT = "Tap to resume";

// Whether every playing clip shown in the subtree draws a frame: clips show their first frame as
// soon as their sheet is there, before the clock's first frame step.
bool clipsShowAFrame(const platform::DisplayObject& object) {
    // A hidden object counts as ready together with its whole subtree, since nothing in it can be
    // missing from the frame.
    if (!object.visible()) return true;
    // Only a clip that plays, or will by itself, can hold the answer back. A stopped clip without
    // a drawing is accepted, or the wait for a complete frame might never end.
    if (const auto* clip = dynamic_cast<const kivora::mobile::AnimatedSpriteSheet*>(&object);
        clip && (clip->playing() || clip->autoPlay()) && !clip->hasDrawing())
        return false;
    if (const auto* container = dynamic_cast<const platform::DisplayObjectContainer*>(&object))
        for (const auto& child : container->children())
            if (!clipsShowAFrame(*child)) return false;
    return true;
}

std::string trimLower(std::string text) {
    // The parameter is unsigned char because std::isspace is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    // base() turns the reverse iterator into the position just after the last non-blank character.
    // Text of blanks alone is already empty here, and this erase then removes nothing.
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The integer at the start of the text (after blanks), if any.
std::optional<long> leadingInt(const std::string& text) {
    // Reads blanks, one optional sign and at most nine digits, so std::stol cannot overflow even
    // where long has 32 bits. " -12/level" gives -12, and "12345678901" gives 123456789 because
    // reading stops after the ninth digit.
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    std::size_t start = i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    std::size_t digits = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && i - digits < 9)
        ++i;
    // A text without a digit in this place, such as "", "+" or "level", ends here, so std::stol
    // never sees input it would throw on.
    if (i == digits) return std::nullopt;
    return std::stol(text.substr(start, i - start));
}
} // namespace

// Arguments that match neither option are ignored, and a repeated option takes its last value. A
// negative or unreadable number of seconds becomes 0, which endTurn takes as no limit.
int Lumenfind::main(int argc, char** argv) {
    Options options;
    constexpr std::string_view QUIT_AFTER_SECONDS = "--quit-after-seconds=";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg == "--quit-after-first-frame")
            options.quitAfterFirstFrame = true;
        else if (arg.substr(0, QUIT_AFTER_SECONDS.size()) == QUIT_AFTER_SECONDS)
            options.quitAfterSeconds = std::max(0, std::atoi(argv[i] + QUIT_AFTER_SECONDS.size()));
    }
    auto game = create(options);
    int code = game->run();
    return code;
}

std::shared_ptr<Lumenfind> Lumenfind::create() {
    return create(Options{});
}

// Wiring is a separate step because wire() calls weak_from_this(), which yields an empty pointer
// until a shared_ptr owns the object. Called from the constructor, it would leave listeners that
// never reach the game.
std::shared_ptr<Lumenfind> Lumenfind::create(Options options) {
    std::shared_ptr<Lumenfind> game(new Lumenfind(options));
    game->wire();
    return game;
}

Lumenfind::Lumenfind(Options options) : m_options(options) {
    // The platform learns the game's names and settings before any of it starts.
    const auto settings = LumenfindSettings::fromEnvironment();
    settings.handToPlatform();
    // Each application is one run: the catalogue's records, shared by every catalogue of a run, are
    // built again from the descriptions and the progress this run finds.
    LevelList::reset();
    platform::Application::Config config;
    config.title = settings.descriptor.title;
    config.descriptor = settings.descriptor;
    config.width = WIDTH;
    config.height = HEIGHT;
    config.background = SDL_Color{0, 0, 0, 255};
    // A headless game does not follow the real clock; its time moves by the milliseconds passed to
    // turn().
    config.useRealClock = !options.headless;
    m_application = std::make_shared<platform::Application>(config);
    m_context = std::make_shared<platform::BeanContext>();
    m_stage = platform::Stage::create(WIDTH, HEIGHT);
    m_navigator = std::make_shared<platform::ViewNavigator>();
    // The engine is seeded once and shared by every game of the process. Results lie in [0, 1),
    // the range createNotification() expects from this replaceable source.
    random = [] {
        static std::mt19937 engine{std::random_device{}()};
        return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
    };
}

// Connections go first, so that removing views and beans during the teardown no longer calls back
// into this half-destroyed object. The static facades are cleared last, as they would otherwise
// keep this run's HTTP client and device facts.
Lumenfind::~Lumenfind() {
    m_connections.clear();
    if (m_context) m_context->tearDownAll();
    PopupRegistry::clear();
    ExternalDataLoader::setHttpClient(nullptr);
    ExternalDataLoader::setRuntimeFacts(nullptr);
    kivora::mobile::Device::setRuntimeFacts(nullptr);
}

void Lumenfind::wire() {
    m_context->registerInstance(m_application);
    // The device facts the application reads when it starts: beans take them from the context, the
    // static facades are handed them here.
    const auto& facts = m_application->runtimeFacts();
    m_context->registerInstance<platform::RuntimeFacts>(facts);
    kivora::mobile::FGNetworkContext::current().setRuntimeFacts(facts);
    ExternalDataLoader::setRuntimeFacts(facts);
    kivora::mobile::Device::setRuntimeFacts(facts);
    m_context->registerInstance(m_navigator);
    m_context->registerInstance(m_stage);
    RuntimeInjector::setContext(m_context);
    // The outside services the game reaches by type; a test registers its fakes in their place
    // before begin().
    m_context->registerInstance<platform::HttpClient>(std::make_shared<platform::CurlHttpClient>());
    // The services are registered under their interface types, because lookups such as
    // get<platform::VideoAdService>() ask for the interface and not for the class that implements
    // it.
    m_context->registerInstance<platform::VideoAdService>(
        std::make_shared<platform::UnsupportedVideoAdService>());
    m_context->registerInstance<platform::AnalyticsService>(
        std::make_shared<platform::UnsupportedAnalyticsService>());
    // Silent until "initialize" opens the sound device of a windowed run.
    m_context->registerInstance<platform::AudioBackend>(std::make_shared<platform::NullAudioBackend>());

    // The display: the navigator fills the stage; the popup layer lies over it.
    m_navigator->setSize(WIDTH, HEIGHT);
    m_stage->addChild(m_navigator);
    auto popups = std::make_shared<platform::PopupManager>();
    popups->setStage(m_stage);
    m_context->registerInstance(popups);
    m_navigator->setBeanContext(m_context);
    ScreenPopupActionTable::registerAll(*m_navigator);

    m_connections += platform::LayoutManager::current().attach(*m_stage);
    m_connections += popups->connectBackKey(*m_application);
    m_connections += m_navigator->connectApplication(*m_application);
    m_connections += m_navigator->connectBackKey(*m_application);
    kivora::openfile::OpenFileStandIn::install();
    relayBubblingRequests();
    m_connections += m_context->onViewRemoved(
        [this](const std::shared_ptr<void>& view, const std::string&) { onViewRemoved(view); });

    // The listeners hold the game weakly: a strong pointer would make a cycle, as the game owns
    // the application that holds them. An event that arrives after the game is gone does nothing.
    std::weak_ptr<Lumenfind> weak = weak_from_this();
    auto on = [&](const char* type, void (Lumenfind::*method)()) {
        m_connections += m_application->addEventListener(type, [weak, method](platform::Event&) {
            if (auto self = weak.lock()) ((*self).*method)();
        });
    };
    on(platform::Application::INITIALIZE, &Lumenfind::onInitialize);
    on(platform::Application::APPLICATION_COMPLETE, &Lumenfind::onApplicationComplete);
    // The application's event is translated into a StageEvent, which the handlers added in
    // postConstruct() receive. The flag is raised on the way to the background, so it is already
    // set when the game returns, and it stays set until onViewRemoved() clears it.
    m_connections +=
        m_application->addEventListener(platform::Application::DEACTIVATE, [weak](platform::Event&) {
            auto self = weak.lock();
            if (!self) return;
            LMFGlobals::restoredFromBackground = true;
            kivora::mobile::StageEvent e(kivora::mobile::StageEvent::APPLICATION_DEACTIVATE, self->m_stage);
            self->dispatch(e);
        });
    m_connections +=
        m_application->addEventListener(platform::Application::ACTIVATE, [weak](platform::Event&) {
            auto self = weak.lock();
            if (!self) return;
            kivora::mobile::StageEvent e(kivora::mobile::StageEvent::APPLICATION_ACTIVATE, self->m_stage);
            self->dispatch(e);
        });

    auto& hooks = m_application->hooks();
    hooks.onSdlEvent = [this](SDL_Event& e) {
        // The kept frame lives in a target texture, whose pixels these resets take away.
        if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET)
            m_stage->invalidateFrame();
        m_stage->handleSdlEvent(e, m_application->renderer());
    };
    // m_http and m_audio are empty until onInitialize() fetches them, so turns before that point
    // skip both pumps.
    hooks.pumpHttp = [this] {
        if (m_http) m_http->pump();
    };
    hooks.pumpAudio = [this] {
        if (m_audio) m_audio->pump();
    };
    hooks.layout = [this] { m_stage->layout(); };
    hooks.needsDraw = [this] { return m_stage->changedSinceRender(); };
    hooks.prepare = [this] {
        if (const auto renderer = m_stage->renderer()) m_stage->prepareFrame(*renderer);
    };
    hooks.render = [this](SDL_Renderer*) {
        if (!m_renderer) return;
        m_stage->renderFrame(*m_renderer);
        // Quitting waits for a complete first screen: the clock has ticked once or every playing
        // clip has a drawing, the first view is the active one, and no picture is still loading.
        // Quitting at the first drawing of any kind would end the run on a partly filled screen.
        if (m_options.quitAfterFirstFrame && (m_ticked || clipsShowAFrame(*m_stage)) &&
            m_navigator->activeViewClass() == nameOf(FIRST_VIEW) &&
            platform::PictureLoader::current().pending() == 0)
            m_application->quit(); // this drawing is still presented
    };
    // The clock counts milliseconds, so a limit of 5 seconds is reached at 5000. The check comes
    // once per turn, and the run ends with the first turn at or past the limit.
    hooks.endTurn = [this] {
        m_stage->endTurn();
        if (m_options.quitAfterSeconds > 0 &&
            platform::Clock::current().now() >= m_options.quitAfterSeconds * 1000)
            m_application->quit();
    };
    // Everything tied to the renderer or the sound device is let go while both still exist. The
    // stage drops its reference before m_renderer is reset, so the wrapper does not outlive the
    // SDL renderer it draws with.
    hooks.beforeShutdown = [this] {
        m_stage->setRenderer(nullptr);
        m_renderer.reset();
        platform::PictureLoader::setCurrent(nullptr);
        platform::Texture::dropDecodedAhead();
        SoundMap::setBackend(nullptr);
    };
}

// Screen changes and outside actions may bubble up the display tree from the control that sent
// them; the stage hands each on to the bus, where the handlers listen. The types are those of the
// screen table, so no screen's request can be left out.
void Lumenfind::relayBubblingRequests() {
    // The bus is held weakly, so the stage's listeners do not keep it alive; a request that
    // bubbles up after the bus is gone is dropped.
    std::weak_ptr<platform::Bus> bus = m_context->bus();
    for (const char* type : ScreenPopupActionTable::viewEventTypes()) {
        m_connections += m_stage->on<ViewEvent>(type, [bus](ViewEvent& e) {
            if (auto b = bus.lock()) {
                // A new event is sent because the received one is still on its way through the
                // display tree. It keeps the type and the data, with both flags off.
                ViewEvent copy(e.type(), e.viewData, false, false);
                b->dispatch(copy);
            }
        });
    }
    for (const char* type : ScreenPopupActionTable::actionTypes()) {
        m_connections += m_stage->on<ActionEvent>(type, [bus](ActionEvent& e) {
            if (auto b = bus.lock()) {
                ActionEvent copy(e.type(), e.actionData, false, false);
                b->dispatch(copy);
            }
        });
    }
}

// Does nothing when a renderer is already attached or the application has none, so repeated calls
// are harmless. Until it succeeds, the render hook returns without drawing.
void Lumenfind::attachRenderer() {
    if (m_renderer || !m_application->renderer()) return;
    m_renderer = std::make_shared<platform::SdlRenderer>(m_application->renderer());
    m_stage->setRenderer(m_renderer);
}

// Returns 1 when the application cannot start, after undoing the decoding begun ahead of it;
// otherwise the loop's own exit code. The renderer can be attached only after start(), as there is
// none to wrap before.
int Lumenfind::run() {
    // With a real loop, pictures decode on workers and arrive through the loop's pump. The first
    // screen's pictures and sheets start decoding now, while the window is made and the beans built.
    platform::PictureLoader::setCurrent(std::make_shared<platform::ThreadedPictureLoader>());
    const auto first = MainMenuViewSkin::shownAtOnce();
    // Sheets are decoded ahead as textures and plain pictures through the picture loader, which
    // therefore must be set before these loops. An entry without a file is skipped.
    for (const auto& sheet : first.sheets)
        if (auto file = sheet.file()) platform::Texture::decodeAhead(*file);
    for (const auto& picture : first.bitmaps)
        if (auto file = picture.file()) platform::PictureLoader::current().prefetch(*file);
    if (!m_application->start()) {
        platform::PictureLoader::setCurrent(nullptr);
        platform::Texture::dropDecodedAhead();
        return 1;
    }
    attachRenderer();
    platform::Log::info(TAG, "starting");
    return m_application->run();
}

// Stepping by hand bypasses run(), so no threaded picture loader is installed and no renderer is
// attached by this class.
void Lumenfind::begin() {
    m_application->begin();
}

void Lumenfind::turn(std::int64_t elapsedMs) {
    m_application->turn(elapsedMs);
}

void Lumenfind::onInitialize() {
    // The frame callback drops its own connection, so it runs once. m_ticked then lets the render
    // hook accept a screen whose clips have not all drawn.
    if (m_options.quitAfterFirstFrame)
        m_firstTick = platform::Clock::current().onFrame([this] {
            m_ticked = true;
            m_firstTick.reset();
        });
    // The sound device first: the sound player is injected with it and streams open on it.
    if (!m_options.headless)
        if (auto mixer = platform::MixerAudioBackend::open()) {
            // The first screen's theme is read while the beans are built and the screen is made.
            if (auto theme = platform::ResourceBundles::getFilePath(SoundMap::SOUNDS_BUNDLE,
                                                                    nameOf(MainMenuView::THEME_SOUND)))
                mixer->loadAhead(*theme);
            // Takes the place of the silent backend from wire(). When headless, or when no device
            // opens, the silent one stays and the rest of the game runs unchanged.
            m_context->registerInstance<platform::AudioBackend>(std::move(mixer));
        }
    // The services are fetched here and not in wire(), so that replacements registered before
    // begin() are the ones used.
    m_http = m_context->get<platform::HttpClient>();
    m_audio = m_context->get<platform::AudioBackend>();
    SoundMap::setBackend(m_audio);
    // The order matters: the beans must exist before setUp() injects them into this object, and
    // its handlers must be in place before the first view is made and starts sending events.
    m_context->build(Beans::definitions());
    m_context->setUp(shared_from_this());
    m_navigator->pushView(nameOf(FIRST_VIEW));
    m_navigator->applyPendingNow();
}

void Lumenfind::inject(platform::BeanContext& context) {
    Bean::inject(context);
    gameData = context.get<IGameData>();
    powerupData = context.get<PowerupData>();
    levelList = context.get<ILevelList>();
    playerProgress = context.get<IPlayerProgress>();
    soundPlayer = context.get<ISoundPlayer>();
    // playerProgress is left out of the check because installationTracker(), its one user here,
    // copes without it.
    LF_ASSERT(gameData && powerupData && levelList && soundPlayer, "the game's bean list lacks a bean");
}

void Lumenfind::postConstruct() {
    for (const char* type :
         {SoundEvent::EVENT_PLAY, SoundEvent::EVENT_STOP, SoundEvent::EVENT_PAUSE, SoundEvent::EVENT_UNPAUSE})
        addHandler<SoundEvent>(type, [this](SoundEvent& e) { sndHandler(e); });
    using kivora::mobile::StageEvent;
    addHandler<StageEvent>(StageEvent::APPLICATION_ACTIVATE,
                           [this](StageEvent&) { onApplicationActivate(); });
    addHandler<StageEvent>(StageEvent::APPLICATION_DEACTIVATE,
                           [this](StageEvent&) { onApplicationDeactivate(); });
}

// A malformed id is logged where the request is forwarded; it never ends the handler.
void Lumenfind::sndHandler(const SoundEvent& e) {
    if (soundPlayer) soundPlayer->handleRequest(e);
}

// The steps depend on each other. installationTracker() decides whether this is a first run, and
// the catalogue must be initialized before its levels are counted; fixInitialPowerupAvailability()
// needs both and so comes last. The HTTP client is handed over before the external data is
// requested through it.
void Lumenfind::onApplicationComplete() {
    m_navigator->setTransitionsEnabled(false);
    installationTracker();
    if (soundPlayer && gameData) {
        soundPlayer->setMute("fx", !gameData->fx());
        // The stored settings say what is on, while setMute() takes what is off, hence the
        // negation. The narration channel follows the music setting.
        soundPlayer->setMute("narration", !gameData->music());
    }
    startNetworkServices();
    ExternalDataLoader::setHttpClient(m_context->get<platform::HttpClient>());
    ExternalDataLoader::loadExternalData();
    if (platform::LocalNotifications::isSupported()) {
        notificationManager = std::make_unique<platform::LocalNotifications>();
        createNotification(NotificationArray::NotificationsArr, REMINDER_DAYS, NOTIFICATION_CODE);
    }
    if (levelList) levelList->initialize();
    fixInitialPowerupAvailability(LMFGlobals::initialPowerups);
}

void Lumenfind::installationTracker() {
    // Reaches storage with the store's next flush (or when the application goes to the background).
    if (playerProgress &&
        playerProgress->storeInstallDateOnce(std::to_string(platform::Clock::current().wallTimeMs())))
        LMFGlobals::isFirstTimeUser = true;
}

void Lumenfind::startNetworkServices() {
    auto& network = kivora::mobile::FGNetworkContext::current();
    network.setHttpClient(m_context->get<platform::HttpClient>());
    network.setAnalytics(m_context->get<platform::AnalyticsService>());
    network.setApplication(m_application);
    // Activity on the stage keeps the usage-statistics session alive.
    network.setStage(m_stage);
    auto video = m_context->get<platform::VideoAdService>();
    // AdsHandler::init() takes a reference, so an empty service is replaced before it is
    // dereferenced.
    if (!video) video = std::make_shared<platform::UnsupportedVideoAdService>();
    AdsHandler::init(*video);
}

// Schedules one reminder, picked at random from three templates, to fire the given number of days
// from now. The code identifies the reminder, so each start replaces the last one and moves its
// date forward.
void Lumenfind::createNotification(const std::array<NotificationTemplate, 3>& templates, int days,
                                   const std::string& code) {
    if (!notificationManager) return;
    // Without a random source the first template is used. Halves round up: 0.24 gives 0.48 and
    // index 0, 0.25 gives 0.5 and index 1, 0.75 gives 1.5 and index 2. The clamp keeps a replaced
    // source with values outside 0 to 1 within the array.
    double r = random ? random() : 0.0;
    // Rounding a number in [0, 2): 0 and 2 a quarter of the time each, 1 half of the time.
    auto index = static_cast<std::size_t>(std::clamp(std::lround(r * 2.0), 0L, 2L));
    const auto& t = templates[index];
    // The old reminder and its replacement reach the file in one write.
    platform::LocalNotifications::Batch batch(*notificationManager);
    notificationManager->cancel(code);
    platform::LocalNotification n;
    n.actionLabel = t.actionLabel;
    n.body = t.body;
    n.title = t.title;
    n.iconType = t.iconType;
    n.playSound = true;
    n.vibrate = true;
    n.numberAnnotation = 1;
    // The cast comes before the multiplications, so they are done in TimeMs: 25 days are
    // 2,160,000,000 ms, more than a 32-bit int can hold. Three days add 259,200,000 ms.
    n.fireDate =
        platform::Clock::current().wallTimeMs() + static_cast<platform::TimeMs>(days) * 24 * 60 * 60 * 1000;
    n.actionData = nlohmann::json{{"sampleData", "Test notification"}};
    notificationManager->schedule(code, n);
}

// Gives a first-time user a starting stock of power-ups. The setting is a number with an optional
// unit after a slash: "5" gives 5, "2/level" with 20 levels per mode gives 40, and "3/unlocked
// level" with 4 open levels gives 12. An unknown unit leaves the plain number.
void Lumenfind::fixInitialPowerupAvailability(const std::string& setting) {
    if (!LMFGlobals::isFirstTimeUser || setting.empty() || !powerupData) return;
    std::optional<long> n = leadingInt(setting);
    auto slash = setting.find('/');
    if (n && slash != std::string::npos && slash != 0) {
        // Only the part between the first and second slash counts, trimmed and in lower case, so
        // "2/ Level /x" reads as "level".
        std::string rest = setting.substr(slash + 1);
        rest = trimLower(rest.substr(0, rest.find('/')));
        int perMode = levelList ? levelList->levelsPerMode() : 0;
        // "unlocked" has 8 characters, and the size test must precede the look at rest[8]. Any run
        // of blanks may separate the words, but "unlockedlevel" does not match.
        bool unlockedLevel = rest.rfind("unlocked", 0) == 0 && rest.size() > 8 &&
                             std::isspace(static_cast<unsigned char>(rest[8])) &&
                             trimLower(rest.substr(8)) == "level";
        if (unlockedLevel) {
            int unlocked = 0;
            // Without a catalogue perMode is 0, so the loop never touches the null levelList. Only
            // mode 0 is counted, and ids without a record are passed over.
            for (int id = 1; id <= perMode; ++id)
                if (auto record = levelList->getLevelData(id, 0); record && !record->lockedImageMode())
                    ++unlocked;
            *n *= unlocked;
        } else if (rest == "level") {
            *n *= perMode;
        }
    }
    // No number, zero or a negative result leaves the present amounts as they are, including the
    // case where no level is unlocked.
    if (!n || *n <= 0) return;
    // The cap is applied while the value is still a long, so the narrowing to int cannot change
    // it: 999999999 becomes 1000000.
    int count = static_cast<int>(std::min<long>(*n, 1'000'000));
    powerupData->setFreezeAmount(count);
    powerupData->setInstaHintAmount(count);
    powerupData->setObjectLocatorAmount(count);
}

// A running level is paused behind an alert whose closing action calls resumeGame(). A level
// already paused gets no second alert, and the sound is suspended in either case, even with no
// level at all.
void Lumenfind::onApplicationDeactivate() {
    auto level = gameData ? gameData->currentLevel() : nullptr;
    if (level && level->active() && !level->isPaused()) {
        std::weak_ptr<Lumenfind> weak = weak_from_this();
        Alert::show(RESUME_TEXT, [weak](const Alert::Params&) {
            if (auto self = weak.lock()) self->resumeGame();
        });
        level->pause();
    }
    if (soundPlayer) soundPlayer->suspend();
}

// A level found paused on the game screen with no popup of its own gets the resume alert, since
// the player would have no way to go on. The early return keeps the sound suspended until
// resumeGame() runs; in all other cases it resumes at once.
void Lumenfind::onApplicationActivate() {
    auto level = gameData ? gameData->currentLevel() : nullptr;
    if (level && level->active() && level->isPaused() && !level->popupActive() &&
        m_navigator->activeViewName() == "game_view") {
        std::weak_ptr<Lumenfind> weak = weak_from_this();
        Alert::show(RESUME_TEXT, [weak](const Alert::Params&) {
            if (auto self = weak.lock()) self->resumeGame();
        });
        return;
    }
    if (soundPlayer) soundPlayer->resume();
}

void Lumenfind::resumeGame() {
    auto level = gameData ? gameData->currentLevel() : nullptr;
    // A level that ended while the alert was up stays ended.
    if (level && level->active()) level->resume();
    if (soundPlayer) soundPlayer->resume();
}

// The background flag is cleared for every removed view, before any check. A skin that does not
// implement IActiveSkin needs no deactivation and is left alone.
void Lumenfind::onViewRemoved(const std::shared_ptr<void>& view) {
    LMFGlobals::restoredFromBackground = false;
    // Only the view navigator announces screens, and it announces views.
    auto screen = std::static_pointer_cast<platform::View>(view);
    if (!screen) return;
    if (auto skin = std::dynamic_pointer_cast<kivora::mobile::IActiveSkin>(screen->skin()))
        skin->deactivate();
}

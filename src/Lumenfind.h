#pragma once
// The application: the runtime, the display with its view navigator and popup layer, the shared
// beans, the start-up order, background handling, sound forwarding and the reminder notification.

#include "kivora/lumenfind/components/NotificationArray.h"
#include "kivora/lumenfind/views/ScreenId.h"
#include "platform/events/Connection.h"
#include "platform/inject/Bean.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace platform {
class Application;
class AudioBackend;
class HttpClient;
class BeanContext;
class LocalNotifications;
class SdlRenderer;
class Stage;
class ViewNavigator;
} // namespace platform

namespace kivora::lumenfind {
class IGameData;
class ILevelList;
class IPlayerProgress;
class ISoundPlayer;
class PowerupData;
class SoundEvent;
} // namespace kivora::lumenfind

class Lumenfind : public platform::Bean, public std::enable_shared_from_this<Lumenfind> {
public:
    static constexpr int WIDTH = 1024;
    static constexpr int HEIGHT = 600;
    static constexpr kivora::lumenfind::ScreenId FIRST_VIEW = kivora::lumenfind::ScreenId::MainMenuView;
    static constexpr const char* NOTIFICATION_CODE = "NOTIFICATION_CODE_LMF_001";
    static constexpr int REMINDER_DAYS = 7;

    static int main(int argc, char** argv);

    struct Options {
        // Tests: no window, the manual clock; drive it with begin() and turn().
        bool headless = false;
        // Timing runs: quit once the first screen is drawn whole, with all its pictures and the
        // first frame of its animations ("--quit-after-first-frame"), or after that many seconds
        // ("--quit-after-seconds=N").
        bool quitAfterFirstFrame = false;
        int quitAfterSeconds = 0;
    };
    static std::shared_ptr<Lumenfind> create();
    static std::shared_ptr<Lumenfind> create(Options options);
    ~Lumenfind() override;
    Lumenfind(const Lumenfind&) = delete;
    Lumenfind& operator=(const Lumenfind&) = delete;

    // Opens the window and plays until it is closed; answers the process exit code.
    int run();
    // Without a window: "initialize", the first turn, "applicationComplete".
    void begin();
    // One loop turn of the given length.
    void turn(std::int64_t elapsedMs);

    const std::shared_ptr<platform::Application>& application() const { return m_application; }
    const std::shared_ptr<platform::BeanContext>& context() const { return m_context; }
    const std::shared_ptr<platform::Stage>& stage() const { return m_stage; }
    const std::shared_ptr<platform::ViewNavigator>& navigator() const { return m_navigator; }

    // Bean: the application takes its beans and bus handlers like any other.
    void inject(platform::BeanContext& context) override;
    void postConstruct() override;

    // Bus handlers. Every sound request ("play", "stop", "pause", "unpause") goes to the sound player
    // as it came; the player tells the four apart.
    void sndHandler(const kivora::lumenfind::SoundEvent& e);
    void onApplicationActivate();
    void onApplicationDeactivate();
    // Each time a screen leaves the view navigator.
    void onViewRemoved(const std::shared_ptr<void>& view);

    // Schedules one reminder from a randomly picked template, replacing any under the same code.
    void createNotification(const std::array<kivora::lumenfind::NotificationTemplate, 3>& templates, int days,
                            const std::string& code);
    // The first-run grant for the edition's setting text ("" grants nothing).
    void fixInitialPowerupAvailability(const std::string& setting);
    // The alert's callback: resumes a level that is still active, then every sound.
    void resumeGame();

    // Uniform numbers in [0, 1) for the template pick (tests replace it).
    std::function<double()> random;

    std::shared_ptr<kivora::lumenfind::IGameData> gameData;
    std::shared_ptr<kivora::lumenfind::PowerupData> powerupData;
    std::shared_ptr<kivora::lumenfind::ILevelList> levelList;
    std::shared_ptr<kivora::lumenfind::IPlayerProgress> playerProgress;
    std::shared_ptr<kivora::lumenfind::ISoundPlayer> soundPlayer;
    std::unique_ptr<platform::LocalNotifications> notificationManager;

private:
    explicit Lumenfind(Options options);
    void wire();
    void relayBubblingRequests();
    void onInitialize();
    void onApplicationComplete();
    void installationTracker();
    void startNetworkServices();
    void attachRenderer();

    Options m_options;
    std::shared_ptr<platform::Application> m_application;
    std::shared_ptr<platform::BeanContext> m_context;
    std::shared_ptr<platform::Stage> m_stage;
    std::shared_ptr<platform::ViewNavigator> m_navigator;
    std::shared_ptr<platform::SdlRenderer> m_renderer;
    // What the loop pumps each turn, taken from the context once the sound device is chosen.
    std::shared_ptr<platform::HttpClient> m_http;
    std::shared_ptr<platform::AudioBackend> m_audio;
    platform::ConnectionBag m_connections;
    // A timing run's first display-frame tick: the clips shown at start draw their first frame then.
    platform::Connection m_firstTick;
    bool m_ticked = false;
};

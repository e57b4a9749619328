// The outside services the game reaches by type: what a test registers in the application's bean
// context before it begins is what the loop, the beans, the popups and the static facades use.
#include "Lumenfind.h"

#include "kivora/lumenfind/level/data/ILevelList.h"
#include "kivora/lumenfind/popups/Alert.h"
#include "kivora/lumenfind/popups/AlertPopup.h"
#include "kivora/lumenfind/sound/SoundPlayer.h"
#include "kivora/lumenfind/utils/ExternalDataLoader.h"
#include "kivora/lumenfind/utils/IScaler.h"
#include "kivora/mobile/FGAppNetwork/FGNetworkContext.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/inject/BeanContext.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/RuntimeFacts.h"
#include "platform/system/AnalyticsService.h"
#include "support/FakeHttpClient.h"
#include "support/FakeVideoAdService.h"
#include "support/HeadlessGameTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using namespace kivora::lumenfind;

namespace {

// Counts the pumps and still passes each one on to the null backend, so a test can measure what a
// turn does to the audio.
class CountingAudio : public platform::NullAudioBackend {
public:
    void pump() override {
        ++pumps;
        NullAudioBackend::pump();
    }
    int pumps = 0;
};

// Reports itself as supported and keeps what it is told. The session key is optional, so a session
// that never started differs from one started with an empty key. Of an event only the name is
// kept; its parameters are dropped.
class SessionAnalytics : public platform::AnalyticsService {
public:
    bool isSupported() const override { return true; }
    void setSessionContinueSeconds(int) override {}
    void startSession(const std::string& key) override { sessionKey = key; }
    void logEvent(const std::string& name, const nlohmann::json&) override { events.push_back(name); }
    std::optional<std::string> sessionKey;
    std::vector<std::string> events;
};

class OutsideServicesTest : public test::HeadlessGameTest {
protected:
    // Each fake is registered under its interface type, because that is the type the game asks the
    // context for. The fixture holds the same pointers, so a test can compare identity as well as
    // read the recorded calls.
    void beforeBegin() override {
        auto& context = *game->context();
        context.registerInstance<platform::HttpClient>(http);
        context.registerInstance<platform::VideoAdService>(video);
        context.registerInstance<platform::AnalyticsService>(analytics);
        context.registerInstance<platform::AudioBackend>(audio);
        // A tablet's size: what the beans read must be the application's own facts.
        game->application()->runtimeFacts()->setApplicationSize(1280, 800);
    }

    std::shared_ptr<platform::test::FakeHttpClient> http = std::make_shared<platform::test::FakeHttpClient>();
    std::shared_ptr<platform::test::FakeVideoAdService> video =
        std::make_shared<platform::test::FakeVideoAdService>();
    std::shared_ptr<SessionAnalytics> analytics = std::make_shared<SessionAnalytics>();
    std::shared_ptr<CountingAudio> audio = std::make_shared<CountingAudio>();
};

TEST_F(OutsideServicesTest, TheRegisteredServicesAreWhatTheGameUses) {
    // The environment belongs to the whole process. The setting must be there before launch, which
    // starts the fetch, and it is removed straight afterwards, so a failing ASSERT below cannot
    // leave it to later tests.
    setenv(ExternalDataLoader::WEB_SERVER_SETTING, "https://web.test", 1);
    launch();
    unsetenv(ExternalDataLoader::WEB_SERVER_SETTING);
    ASSERT_TRUE(http->last()) << "the settings file is fetched through the context's client";
    // A search from the end limited to position 0 can match only at the start, so 0 means the
    // address begins with the prefix, and a mismatch gives npos.
    EXPECT_EQ(http->last()->url.rfind("https://web.test/", 0), 0u) << http->last()->url;
    auto& network = kivora::mobile::FGNetworkContext::current();
    EXPECT_EQ(network.httpClient(), http) << "the network library was handed the context's client";
    EXPECT_EQ(network.analytics(), analytics);
    EXPECT_EQ(network.application(), game->application());
    // The network library hands out a reference here, so the addresses are compared to show that
    // both sides share one object.
    EXPECT_EQ(&network.runtimeFacts(), game->application()->runtimeFacts().get());
    ASSERT_TRUE(analytics->sessionKey) << "the analytics bridge started on the context's service";
    EXPECT_EQ(video->createCount, 1) << "the advertising start-up created the context's video service";
    EXPECT_EQ(game->context()->get<SoundPlayer>()->backend(), audio);
    // 1280 is the width set in beforeBegin; a scaler reading other facts would not be expected to
    // give it.
    EXPECT_EQ(game->context()->get<IScaler>()->width(), 1280);
    EXPECT_EQ(game->context()->get<platform::RuntimeFacts>(), game->application()->runtimeFacts());
}

TEST_F(OutsideServicesTest, EachTurnPumpsTheContextsHttpClientAndAudioBackend) {
    launch(0);
    std::optional<std::string> body;
    auto id = http->get("http://files.test/a.txt", [&](const platform::HttpResponse& r) { body = r.body; });
    ASSERT_TRUE(http->respondOk(id, "answer"));
    // Taken after launch and the request, so that the difference below belongs to the single turn:
    // exactly one pump more. The body is optional, so the comparison also fails when the callback
    // has not run.
    const int pumpsBefore = audio->pumps;
    turns(1);
    EXPECT_EQ(body, "answer");
    EXPECT_EQ(audio->pumps, pumpsBefore + 1);
}

TEST_F(OutsideServicesTest, TheAlertOpensOnTheApplicationsPopupLayer) {
    launch();
    Alert::show("Tap to resume");
    // An ASSERT, because the lines below dereference the popup.
    ASSERT_TRUE(Alert::currentPopup());
    EXPECT_TRUE(popupLayer().isOpen(Alert::currentPopup().get()));
    EXPECT_EQ(Alert::currentPopup()->popupLayer(), game->context()->get<platform::PopupManager>());
}

} // namespace

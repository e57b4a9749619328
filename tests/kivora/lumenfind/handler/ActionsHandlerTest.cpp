/*
 * Drives ActionsHandler through action events sent on the bus of a bean context and checks what
 * comes out at the edges: addresses recorded by the URL opener, calls reaching the device
 * extension, the popup that opens and the screen that becomes active. The fixture wires one
 * handler to faked tag values and empty views, and the tests then change the handler's store
 * family and system on that same object. Recorded addresses, extension calls, registered popups
 * and the current clock are process-wide, so they are cleared around each test and, in the store
 * table, before each case as well.
 */
#include "kivora/lumenfind/handler/ActionsHandler.h"

#include "kivora/lumenfind/beans/PlayerProgress.h"

#include "kivora/deviceid/DeviceIdLibrary.h"
#include "kivora/lumenfind/events/ViewData.h"
#include "kivora/lumenfind/runtime/PopupRegistry.h"
#include "kivora/lumenfind/runtime/RuntimeInjector.h"
#include "kivora/mobile/util/Device.h"
#include "platform/display/Stage.h"
#include "platform/inject/BeanContext.h"
#include "platform/store/LocalStore.h"
#include "platform/system/NativeExtensions.h"
#include "platform/system/UrlOpener.h"
#include "platform/timing/Clock.h"
#include "platform/ui/PopupManager.h"
#include "platform/ui/ViewNavigator.h"
#include "support/ScopedEnv.h"
#include "support/ScopedPrivateStorage.h"

#include <gtest/gtest.h>

using namespace kivora::lumenfind;
using kivora::mobile::Device;

namespace {

// Records the store calls that reach the device extension.
class RecordingDeviceContext : public platform::ExtensionContext {
public:
    // Keeps the function name and only the first argument, joined by a colon, so a store call
    // reads "goToNookStore:9781234" and a call without arguments is the bare name. It answers with
    // an empty string, not with no value.
    std::optional<std::string> call(const std::string& fn, const std::vector<std::string>& args) override {
        calls.push_back(fn + (args.empty() ? "" : ":" + args.front()));
        return std::string();
    }
    // Static because the factory makes a new context object that the tests never get hold of. The
    // list therefore outlives each object and has to be cleared by hand.
    static inline std::vector<std::string> calls;
};

class ActionsHandlerTest : public ::testing::Test {
protected:
    // Everything the handler looks up is in place before the context is built: the clock, the
    // extension factory, the navigator and the tag values.
    void SetUp() override {
        platform::Clock::setCurrent(clock);
        platform::UrlOpener::clearRecorded();
        RecordingDeviceContext::calls.clear();
        platform::NativeExtensions::registerFactory(
            "com.kivora.deviceid.DeviceIdContext", [] { return std::make_shared<RecordingDeviceContext>(); });
        kivora::deviceid::DeviceIdLibrary::resetContext();
        navigator = std::make_shared<platform::ViewNavigator>();
        navigator->setTransitionsEnabled(false);
        navigator->registerView("IncentivesView", [] { return std::make_shared<platform::View>(); });
        navigator->registerView("MainMenuView", [] { return std::make_shared<platform::View>(); });
        context->registerInstance(navigator);
        handler = std::make_shared<ActionsHandler>();
        // Returns an address ending in the tag itself, so the recorded address shows which tag the
        // handler asked for. Two Nook tags differ: one yields a bare product number, the other a
        // text that is not a number.
        handler->tagValue = [](const std::string& tag) {
            if (tag == "full_version_url_nook") return std::string("9781234");
            if (tag == "full_version_url_nook_promo_2") return std::string("javascript:alert(1)");
            return "https://store.example/" + tag;
        };
        // The factory hands out the fixture's own handler, so a test that sets storeFamily or os
        // changes the very object that receives the bus events.
        context->build({{PlayerProgress::BEAN_ID, [] { return std::make_shared<PlayerProgress>(); }},
                        {"actionsHandler", [this] { return handler; }}});
    }
    // Undoes the process-wide registrations, which would otherwise carry over into the next test.
    void TearDown() override {
        platform::NativeExtensions::clear();
        kivora::deviceid::DeviceIdLibrary::resetContext();
        PopupRegistry::clear();
        platform::Clock::setCurrent(nullptr);
    }

    // Without a second argument the event carries no data at all, which is different from data
    // whose fields are empty.
    void send(const char* type, std::optional<ActionData> data = std::nullopt) {
        ActionEvent e(type, std::move(data));
        context->bus()->dispatch(e);
    }

    // The default addresses, whatever the shell has set.
    platform::test::ScopedEnv env{ActionsHandler::WEB_SITE_SETTING, ActionsHandler::FACEBOOK_SETTING};
    // Declared before the context and the handler, so it is built ahead of them and destroyed
    // after them.
    platform::test::ScopedPrivateStorage storage;
    std::shared_ptr<platform::Clock> clock = std::make_shared<platform::Clock>();
    std::shared_ptr<platform::BeanContext> context = std::make_shared<platform::BeanContext>();
    std::shared_ptr<platform::ViewNavigator> navigator;
    std::shared_ptr<ActionsHandler> handler;
};

TEST_F(ActionsHandlerTest, StoreLinkTable) {
    // A "kindle" or "nook" family decides the store whatever the system is; with "android" the
    // system decides. A promo number is appended to the tag, so iOS with promo 2 looks up
    // full_version_url_ios_promo_2. On an unknown system a book still goes to the Android address,
    // while rating opens nothing.
    struct Case {
        const char* family;
        unsigned os;
        const char* type;
        std::optional<int> promoNum;
        std::vector<std::string> opened;
        std::vector<std::string> storeCalls;
    } cases[] = {
        {"kindle",
         Device::ANDROID,
         ActionEvent::BUY_BOOK,
         {},
         {"https://store.example/buy_book_url_kindle"},
         {}},
        {"nook", Device::IOS, ActionEvent::BUY_BOOK, {}, {"https://store.example/buy_book_url_nook"}, {}},
        {"android", Device::IOS, ActionEvent::BUY_BOOK, {}, {"https://store.example/buy_book_url_ios"}, {}},
        {"android",
         Device::ANDROID,
         ActionEvent::BUY_BOOK,
         {},
         {"https://store.example/buy_book_url_android"},
         {}},
        {"android",
         Device::UNKNOWN,
         ActionEvent::BUY_BOOK,
         {},
         {"https://store.example/buy_book_url_android"},
         {}},
        {"kindle",
         Device::IOS,
         ActionEvent::RATE_IT_NOW,
         {},
         {"https://store.example/full_version_url_kindle"},
         {}},
        {"nook", Device::ANDROID, ActionEvent::RATE_IT_NOW, {}, {}, {"goToNookStore:9781234"}},
        {"android",
         Device::IOS,
         ActionEvent::RATE_IT_NOW,
         {},
         {"https://store.example/full_version_url_ios"},
         {}},
        {"android",
         Device::ANDROID,
         ActionEvent::RATE_IT_NOW,
         {},
         {"https://store.example/full_version_url_android"},
         {}},
        // No store on this system: the more-games page, which needs a web-site setting (none here).
        {"android", Device::UNKNOWN, ActionEvent::RATE_IT_NOW, {}, {}, {}},
        {"android",
         Device::IOS,
         ActionEvent::BUY_FULL_VERSION,
         2,
         {"https://store.example/full_version_url_ios_promo_2"},
         {}},
        {"kindle",
         Device::IOS,
         ActionEvent::BUY_FULL_VERSION,
         3,
         {"https://store.example/full_version_url_kindle_promo_3"},
         {}},
        // Only a product number reaches the device extension.
        {"nook", Device::IOS, ActionEvent::BUY_FULL_VERSION, 2, {}, {}},
    };
    for (const auto& c : cases) {
        platform::UrlOpener::clearRecorded();
        RecordingDeviceContext::calls.clear();
        handler->storeFamily = c.family;
        unsigned os = c.os;
        // The lambda stays in the handler after this pass of the loop, so it holds its own copy of
        // the number.
        handler->os = [os] { return os; };
        std::optional<ActionData> data;
        // Only the promo cases send data. The other cases also prove that the handler copes with
        // an event that has none.
        if (c.promoNum) data = ActionData{nullptr, c.promoNum};
        send(c.type, data);
        std::string label = std::string(c.family) + "/" + std::to_string(c.os) + "/" + c.type;
        // Both lists are compared whole, so a case fails on an extra address or call as well as on
        // a missing one. The Nook rating must open no address and make exactly one extension call.
        EXPECT_EQ(platform::UrlOpener::recorded(), c.opened) << label;
        EXPECT_EQ(RecordingDeviceContext::calls, c.storeCalls) << label;
    }
}

TEST_F(ActionsHandlerTest, MoreGamesOpensThePopupOverTheGivenParent) {
    auto stage = platform::Stage::create();
    auto manager = std::make_shared<platform::PopupManager>();
    manager->setStage(stage);
    // The application's popup layer, found in its bean context.
    context->registerInstance(manager);
    // The runtime context is global and is set back to null at the end of the test, so that it
    // does not point to this context afterwards.
    RuntimeInjector::setContext(context);
    std::shared_ptr<platform::DisplayObject> opened;
    // The factory keeps a second reference to the popup, which lets the test ask the manager about
    // exactly this object.
    PopupRegistry::registerPopup(PopupId::MoreGamesPopup, [&](const std::any&) {
        opened = std::make_shared<platform::DisplayObjectContainer>();
        return opened;
    });
    auto screen = std::make_shared<platform::DisplayObjectContainer>();
    stage->addChild(screen);
    send(ActionEvent::GET_MORE_GAMES, ActionData{screen, std::nullopt});
    ASSERT_TRUE(opened);
    EXPECT_TRUE(manager->isOpen(opened.get()));
    // The parent has to be the screen sent with the event, not the stage that holds it.
    EXPECT_EQ(manager->parentOf(opened.get()), screen);
    RuntimeInjector::setContext(nullptr);
}

// The date is in the store during both passes, so its absence on iOS comes from the handler's
// choice and not from a missing value.
TEST_F(ActionsHandlerTest, RewardsCarryTheInstallDateOnAndroidOnly) {
    auto store = platform::LocalStore::open("lmfLocal");
    store->set("installDate", "1798761600000");
    for (unsigned os : {Device::ANDROID, Device::IOS}) {
        handler->os = [os] { return os; };
        // Goes back to the main menu between passes; otherwise the second one could find the
        // IncentivesView left by the first and read its data.
        navigator->popAll();
        navigator->replaceView("MainMenuView");
        navigator->applyPendingNow();
        send(ActionEvent::GET_REWARD);
        // The handler only requests the screen. Applying the pending request makes it active, so
        // its data can be read.
        navigator->applyPendingNow();
        ASSERT_EQ(navigator->activeViewClass(), "IncentivesView");
        auto* data = navigator->activeView()->dataAs<ViewData>();
        ASSERT_TRUE(data);
        if (os == Device::ANDROID) {
            EXPECT_EQ(data->installDate, "1798761600000");
        } else {
            // On iOS the field has no value at all, which is stricter than an empty string.
            EXPECT_FALSE(data->installDate.has_value());
        }
    }
}

TEST_F(ActionsHandlerTest, FacebookOpensTheDefaultPage) {
    send(ActionEvent::OPEN_FB);
    EXPECT_EQ(platform::UrlOpener::recorded(),
              std::vector<std::string>{ActionsHandler::DEFAULT_FACEBOOK_URL});
}

} // namespace

/*
 * Gives a menu test a running screen stack and plain lists of what the screens sent out. SetUp
 * goes from globals and theme through display and context to the navigator, and starts recording
 * last, since the handlers need the context's bus. A test then opens a screen with show(), empties
 * the lists with clearRecords(), presses a button and compares the lists. The lists for types and
 * for data grow together, so the same index in both belongs to one event. TearDown stops recording
 * first and takes the screens down before the display they live on.
 */
#pragma once
// A stage on the manual clock with a view navigator (no transitions) showing the menu screens, a bean
// context with game data and a sound player that remember what they are told, and a record of the
// bus: screen changes with their data, outside actions, sounds, and the usage reports logged.

#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/events/ActionEvent.h"
#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "kivora/lumenfind/runtime/RuntimeInjector.h"
#include "kivora/lumenfind/sound/ISoundPlayer.h"
#include "kivora/lumenfind/sound/SoundEvent.h"
#include "kivora/lumenfind/sound/SoundMap.h"
#include "kivora/lumenfind/views/ScreenPopupActionTable.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/PictureLoader.h"
#include "platform/display/Stage.h"
#include "platform/display/TextMeasurer.h"
#include "platform/files/Files.h"
#include "platform/inject/BeanContext.h"
#include "platform/log/Log.h"
#include "platform/resources/ResourceBundles.h"
#include "platform/timing/Clock.h"
#include "platform/ui/LayoutManager.h"
#include "platform/ui/PopupManager.h"
#include "platform/ui/ViewNavigator.h"
#include "support/FakeGameData.h"
#include "support/TempDir.h"
#include "support/UiRuntimeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kivora::lumenfind::test {

// A sound player that only remembers its mute flags.
class MuteRecorder : public ISoundPlayer, public platform::Bean {
public:
    void play(const std::string&, const SoundRef&, int) override {}
    void stop(const std::string&) override {}
    void pause(const std::string&) override {}
    void unpause(const std::string&) override {}
    void suspend() override {}
    void resume() override {}
    // A call without a value is stored as false. Each call is counted, even one that changes
    // nothing, so a test can tell a repeated call from none.
    void setMute(const std::string& id, std::optional<bool> mute) override {
        mutes[id] = mute.value_or(false);
        ++muteCalls;
    }
    // The count is asked first because operator[] would add an entry for an unknown id; such an id
    // reads as not muted.
    bool getMute(const std::string& id) override { return mutes.count(id) && mutes[id]; }
    void setVolume(const std::string&, std::optional<double>) override {}
    // Constant, whatever setVolume() was given.
    double getVolume(const std::string&) override { return 1; }

    std::map<std::string, bool> mutes;
    int muteCalls = 0;
};

// A play request reduced to comparable values; sound is empty when the event carries no sound
// class.
struct SentSound {
    std::string id;
    std::string sound;
    int loops;
};

class MenuFixture : public UiRuntimeFixture {
public:
    void SetUp() override {
        // Lets messages down to Debug level through to the sink below.
        platform::Log::setMinimumLevel(platform::LogLevel::Debug);
        startGlobals();
        // Keeps only messages with the usage report tag, so other log lines never show up in
        // reports.
        platform::Log::setSink([this](platform::LogLevel, std::string_view tag, std::string_view message) {
            if (tag == "FGEvents") reports.emplace_back(message);
        });
        setTheme("blue");
        // Any key gets a path, whatever the bundle: "click" becomes "/nowhere/click.wav". That
        // lets sounds be known by name without sound files.
        SoundMap::setFileLookup([](const std::string&, const std::string& key) {
            return std::optional<std::filesystem::path>("/nowhere/" + key + ".wav");
        });
        startDisplay(1024, 768);

        context = std::make_shared<platform::BeanContext>();
        context->build({{"gameData", [] { return std::make_shared<FakeGameData>(); }},
                        {"soundPlayer", [] { return std::make_shared<MuteRecorder>(); }}});
        // Fetched back by their fake types, so the test and the screens work on the same objects.
        gameData = context->get<FakeGameData>();
        soundPlayer = context->get<MuteRecorder>();
        usePopupContext();

        navigator = std::make_shared<platform::ViewNavigator>();
        navigator->setTransitionsEnabled(false);
        navigator->setBeanContext(context);
        navigator->setActualSize(1024, 768);
        context->registerInstance(navigator);
        // show() pushes screens by class name, so the names have to be registered before the first
        // call.
        ScreenPopupActionTable::registerScreens(*navigator);
        stage->addChild(navigator);
        record();
    }

    void TearDown() override {
        // The handlers capture this fixture; dropping them first keeps events sent during the
        // takedown out of the lists.
        recorders.clear();
        // The navigator may be null if SetUp ended early.
        if (navigator) stage->removeChild(navigator);
        navigator.reset();
        // Lets go of the removed screens while the display is still up.
        platform::DisplayObject::releaseRemovedObjects();
        stopDisplay();
        stopServices();
        SoundMap::setFileLookup({});
        clearAssets();
        stopGlobals();
        platform::Log::setMinimumLevel(platform::LogLevel::Info);
    }

    // Writes the skin name into a bundle of the temporary folder and reloads the bundles, so it
    // has to run before the screen that should wear the skin is shown. The unnamed stream closes
    // at the end of its statement, which puts the text on disk before the reload reads it.
    void setTheme(const std::string& theme) {
        std::filesystem::create_directories(assets / "bundles");
        std::ofstream(assets / "bundles" / "assets.json") << "{\"skin\": \"" << theme << "\"}";
        platform::Files::setAssetsDir(assets.path());
        platform::ResourceBundles::reload();
    }

    // Shows a screen as the only one on the stack and lets it settle.
    template <typename V> std::shared_ptr<V> show(const std::string& viewClass, std::any data = {}) {
        navigator->pushView(viewClass, std::move(data));
        navigator->applyPendingNow();
        turn();
        auto view = std::dynamic_pointer_cast<V>(navigator->activeView());
        // A wrong or absent screen is reported and null is returned; the test itself goes on, so
        // callers that dereference the result depend on this having passed.
        EXPECT_TRUE(view) << viewClass;
        return view;
    }

    // A press and a release on the button itself.
    static void press(platform::DisplayObject& button) {
        // The events go straight to the button without passing through the stage, so the zero
        // coordinates need not match where the button is.
        platform::MouseEvent down(platform::MouseEvent::MOUSE_DOWN, {0, 0}, {0, 0});
        button.dispatchEvent(down);
        platform::MouseEvent up(platform::MouseEvent::MOUSE_UP, {0, 0}, {0, 0});
        button.dispatchEvent(up);
        platform::MouseEvent click(platform::MouseEvent::CLICK, {0, 0}, {0, 0});
        button.dispatchEvent(click);
    }

    static std::string soundName(const SoundRef& ref) {
        if (auto cls = std::get_if<std::shared_ptr<SoundClass>>(&ref); cls && *cls) return (*cls)->name();
        return "";
    }

    void record() {
        for (const char* type :
             {ViewEvent::MAIN_MENU_VIEW, ViewEvent::MODE_SELECT_VIEW, ViewEvent::LEVEL_SELECT_VIEW,
              ViewEvent::SETTINGS_VIEW, ViewEvent::CREDITS_VIEW, ViewEvent::HELP_VIEW, ViewEvent::BOOK_VIEW,
              ViewEvent::POP_VIEW})
            recorders += context->bus()->handle<ViewEvent>(type, [this](ViewEvent& e) {
                // Type and data are pushed as a pair, with an empty entry when the event has no
                // data, to keep both lists at the same length.
                views.push_back(e.type());
                viewData.push_back(e.viewData);
            });
        for (const char* type : {ActionEvent::GET_MORE_GAMES, ActionEvent::GET_REWARD, ActionEvent::OPEN_FB,
                                 ActionEvent::READ_BOOK, ActionEvent::BUY_BOOK})
            recorders += context->bus()->handle<ActionEvent>(type, [this](ActionEvent& e) {
                actions.push_back(e.type());
                actionData.push_back(e.actionData);
            });
        // Only play requests are recorded; stops and pauses leave no trace in sounds.
        recorders += context->bus()->handle<SoundEvent>(SoundEvent::EVENT_PLAY, [this](SoundEvent& e) {
            sounds.push_back({e.id, soundName(e.snd), e.loops});
        });
    }

    // Empties the lists only. The game data and the sound player's mute flags and call count keep
    // their values.
    void clearRecords() {
        views.clear();
        viewData.clear();
        actions.clear();
        actionData.clear();
        sounds.clear();
        reports.clear();
    }

    int countSounds(const std::string& id) const {
        return int(
            std::count_if(sounds.begin(), sounds.end(), [&](const SentSound& s) { return s.id == id; }));
    }

    // Holds bundles/assets.json as written by setTheme().
    platform::test::TempDir assets;
    std::shared_ptr<FakeGameData> gameData;
    std::shared_ptr<MuteRecorder> soundPlayer;
    std::shared_ptr<platform::ViewNavigator> navigator;
    platform::ConnectionBag recorders;

    std::vector<std::string> views;
    std::vector<std::optional<ViewData>> viewData;
    std::vector<std::string> actions;
    std::vector<std::optional<ActionData>> actionData;
    std::vector<SentSound> sounds;
    std::vector<std::string> reports;
};

} // namespace kivora::lumenfind::test

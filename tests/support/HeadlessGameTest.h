#pragma once
// A test that runs the whole application headless on the manual clock, over a fresh private storage
// and the generated assets.

#include "Lumenfind.h"

#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/level/Level.h"
#include "kivora/lumenfind/popups/Alert.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "kivora/mobile/FGAppNetwork/FGNetworkContext.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/files/Files.h"
#include "platform/inject/BeanContext.h"
#include "platform/runtime/Application.h"
#include "platform/store/LocalStore.h"
#include "platform/timing/Clock.h"
#include "platform/ui/PopupManager.h"
#include "support/ScopedPrivateStorage.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace kivora::lumenfind::test {

class HeadlessGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        LMFGlobals::reset();
        Alert::reset();
        kivora::mobile::FGNetworkContext::reset();
        platform::Clock::setCurrent(clock);
        platform::Files::setAssetsDir(LUMENFIND_GENERATED_ASSETS_DIR);
    }
    void TearDown() override {
        game.reset();
        platform::DisplayObject::releaseRemovedObjects();
        Alert::reset();
        kivora::mobile::FGNetworkContext::reset();
        platform::Files::setAssetsDir({});
        platform::Clock::setCurrent(nullptr);
    }

    // Starts the application ("initialize", the first turn, "applicationComplete"), then runs that
    // many frame turns (0: only the deferred calls, the clock stays where it is).
    void launch(int settleTurns = 3) {
        game = Lumenfind::create(Lumenfind::Options{true});
        beforeBegin();
        game->begin();
        if (settleTurns > 0)
            turns(settleTurns);
        else
            clock->advance(0);
    }
    // A new process over the same storage.
    void relaunch(int settleTurns = 3) {
        game.reset();
        platform::LocalStore::closeAll();
        LMFGlobals::reset();
        launch(settleTurns);
    }
    // Hook between making the application and starting it (a renderer, a listener).
    virtual void beforeBegin() {}

    // Loop turns of one display frame each.
    void turns(int n) {
        for (int i = 0; i < n; ++i)
            game->turn(34);
    }
    void send(const char* type, std::optional<ViewData> data = std::nullopt) {
        ViewEvent e(type, std::move(data));
        game->context()->bus()->dispatch(e);
        turns(2);
    }
    void tap(platform::Point p) {
        game->stage()->pointerDown(p);
        game->stage()->pointerUp(p);
        turns(1);
    }
    // Escape, as the desktop player presses it, heard at once; answers whether the game took the
    // key (else the device's default would apply).
    bool escape() {
        bool taken = false;
        auto listener = game->application()->addEventListener(
            platform::Application::BACK_KEY, [&](platform::Event& e) { taken = e.isDefaultPrevented(); },
            platform::ListenerOptions::withPriority(-1000));
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        game->application()->handleSdlEvent(key);
        return taken;
    }
    // Plays a level as the level select starts it, and waits until it has begun.
    void startLevel(int id = 1, int mode = 0) {
        ViewData play;
        play.levelData = game->levelList->getLevelData(id, mode);
        send(ViewEvent::GAME_VIEW, play);
        for (int i = 0; i < 200 && !(level() && level()->active()); ++i)
            turns(1);
    }
    // The application's popup layer, as its bean context holds it.
    platform::PopupManager& popupLayer() const { return *game->context()->get<platform::PopupManager>(); }
    std::shared_ptr<Level> level() const {
        return std::dynamic_pointer_cast<Level>(game->gameData->currentLevel());
    }

    // The first visible object of that name, depth first.
    static std::shared_ptr<platform::DisplayObject>
    findShown(const std::shared_ptr<platform::DisplayObject>& root, const std::string& name) {
        if (!root || !root->visible()) return nullptr;
        if (root->name() == name) return root;
        auto container = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(root);
        if (!container) return nullptr;
        for (int i = 0; i < container->numChildren(); ++i)
            if (auto found = findShown(container->getChildAt(i), name)) return found;
        return nullptr;
    }

    platform::test::ScopedPrivateStorage storage;
    std::shared_ptr<platform::Clock> clock = std::make_shared<platform::Clock>();
    std::shared_ptr<Lumenfind> game;
};

} // namespace kivora::lumenfind::test

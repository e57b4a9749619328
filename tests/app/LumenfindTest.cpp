/*
 * Runs the real game object in a scratch folder. One test goes through the whole loop, from
 * creation through the complete event to a window close that ends it; the other hands the game an
 * empty bean context and expects the process to die. The fixture points the private folder at the
 * scratch one and closes the local stores before and after each test.
 */
#include "Lumenfind.h"

#include "kivora/lumenfind/beans/GameData.h"
#include "kivora/lumenfind/beans/PowerupData.h"
#include "kivora/lumenfind/utils/IScaler.h"
#include "platform/files/Files.h"
#include "platform/inject/BeanContext.h"
#include "platform/runtime/Application.h"
#include "platform/store/LocalStore.h"
#include "support/AssertionTest.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

using namespace kivora::lumenfind;

namespace {

class LumenfindTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::path(::testing::TempDir()) / "lumenfind-app";
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        platform::Files::setPrivateDir(m_dir);
        platform::LocalStore::closeAll();
    }
    void TearDown() override {
        // Stores are closed before the folder beneath them is deleted.
        platform::LocalStore::closeAll();
        std::filesystem::remove_all(m_dir);
    }
    std::filesystem::path m_dir;
};

TEST_F(LumenfindTest, OpensBuildsItsBeansBeforeCompleteAndQuitsWhenTheWindowCloses) {
    auto game = Lumenfind::create();
    auto app = game->application();
    bool beansReady = false;
    double ratioY = 0;
    auto complete = app->addEventListener(platform::Application::APPLICATION_COMPLETE, [&](platform::Event&) {
        auto scaler = game->context()->get<IScaler>();
        // Looked up inside the handler, because the beans must exist by the time the event is
        // heard.
        beansReady = scaler && game->context()->get<IGameData>() && game->context()->get<PowerupData>();
        if (scaler) ratioY = scaler->ratioY();
        SDL_Event close{};
        close.type = SDL_WINDOWEVENT;
        close.window.event = SDL_WINDOWEVENT_CLOSE;
        // Only queued here; the loop meets it after this handler returns, and run can then end
        // with 0.
        SDL_PushEvent(&close);
    });
    EXPECT_EQ(game->run(), 0);
    EXPECT_TRUE(beansReady);
    // A height of 600 against 768, which is 0.78125.
    EXPECT_DOUBLE_EQ(ratioY, 600.0 / 768);
    EXPECT_EQ(game->context()->getById<GameData>("gameData"), game->context()->get<IGameData>());
}

// The game's own bean list always holds what the game object takes; a context without it is a bug.
using LumenfindDeathTest = LumenfindTest;

// GoogleTest runs suites whose names end in DeathTest ahead of the others.
TEST_F(LumenfindDeathTest, ABeanListWithoutWhatTheGameTakesStopsTheProgram) {
    LF_REQUIRE_ASSERTIONS();
    auto game = Lumenfind::create(Lumenfind::Options{.headless = true});
    platform::BeanContext empty;
    // The call runs in a child process, so this one survives; the text must match the child's
    // error output.
    EXPECT_DEATH(game->inject(empty), "the game's bean list lacks a bean");
}

} // namespace

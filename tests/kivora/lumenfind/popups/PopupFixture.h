#pragma once
// A stage on the manual clock with fresh layout and popup layers, a bean context that popups take
// their game data and bus from, a level that records what is done to it, and the sounds asked for.

#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/events/SoundEvent.h"
#include "kivora/lumenfind/level/ILevel.h"
#include "kivora/lumenfind/popups/PopupBeans.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "platform/display/DisplayObject.h"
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
#include "support/FakeTextMeasurer.h"
#include "support/HeldPictureLoader.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace kivora::lumenfind::test {

// A level that writes each call on the shared log.
class RecordingLevel : public ILevel {
public:
    explicit RecordingLevel(std::vector<std::string>& log) : m_log(log) {}
    void init(const std::shared_ptr<platform::DisplayObjectContainer>&) override {}
    void ready() override {}
    void pause() override {
        m_paused = true;
        m_log.push_back("level.pause");
    }
    void resume() override {
        m_paused = false;
        m_log.push_back("level.resume");
    }
    void complete() override {}
    void fail() override {}
    void destroy() override { m_active = false; }
    void setActive(bool value) override { m_active = value; }
    bool active() const override { return m_active; }
    bool isPaused() const override { return m_paused; }
    bool popupActive() const override { return m_popup; }
    void setPopupActive(bool value) override {
        m_popup = value;
        m_log.push_back(value ? "level.popupActive=true" : "level.popupActive=false");
    }
    int timeCurrent() const override { return 0; }
    void setTimeCurrent(int) override {}
    int timeTotal() const override { return 0; }
    std::shared_ptr<ILevelData> data() const override { return nullptr; }
    void setData(std::shared_ptr<ILevelData>) override {}
    int score() const override { return 0; }
    void setScore(int) override {}
    int objectsFound() const override { return 0; }
    void setObjectsFound(int) override {}
    int objectsTotal() const override { return 0; }
    int comboMultiplier() const override { return 1; }
    void setComboMultiplier(int) override {}
    std::optional<std::string> checkHit(double, double) override { return std::nullopt; }
    void showHint() override {}
    void usePowerUp(const std::string&, const std::optional<PowerupParams>&) override {}
    void endPowerUp(const std::string&) override {}
    const std::vector<std::string>& activePowerups() const override { return m_powerups; }

private:
    std::vector<std::string>& m_log;
    bool m_active = true;
    bool m_paused = false;
    bool m_popup = false;
    std::vector<std::string> m_powerups;
};

// Game data holding only the current level.
class FakeGameData : public IGameData, public platform::Bean {
public:
    std::shared_ptr<ILevel> currentLevel() const override { return m_level; }
    void setCurrentLevel(std::shared_ptr<ILevel> level) override { m_level = std::move(level); }
    std::shared_ptr<ILevelData> currentLevelData() const override { return nullptr; }
    void setCurrentLevelData(std::shared_ptr<ILevelData>) override {}
    int currentRegularMode() const override { return 0; }
    void setCurrentRegularMode(int) override {}
    int starsEarned() const override { return 0; }
    void setStarsEarned(int) override {}
    int longestWordLen() const override { return 0; }
    void setLongestWordLen(int) override {}
    bool music() const override { return true; }
    void setMusic(bool) override {}
    bool fx() const override { return true; }
    void setFx(bool) override {}
    const std::vector<unsigned>& version() const override { return m_version; }

private:
    std::shared_ptr<ILevel> m_level;
    std::vector<unsigned> m_version{1, 0, 0};
};

class PopupFixture : public ::testing::Test {
public:
    void SetUp() override {
        platform::Log::setSink([](platform::LogLevel, std::string_view, std::string_view) {});
        LMFGlobals::reset();
        clock = std::make_shared<platform::Clock>();
        platform::Clock::setCurrent(clock);
        writeAssetsBundle("{\"scaleDifference\": 1}");
        loader = std::make_shared<platform::test::HeldPictureLoader>();
        platform::PictureLoader::setCurrent(loader);
        platform::TextMeasurer::setCurrent(std::make_shared<platform::test::FakeTextMeasurer>());
        platform::LayoutManager::setCurrent(std::make_shared<platform::LayoutManager>());
        platform::PopupManager::setCurrent(std::make_shared<platform::PopupManager>());
        stage = platform::Stage::create(1024, 600);
        layoutPass = platform::LayoutManager::current().attach(*stage);
        platform::PopupManager::current().setStage(stage);

        context = std::make_shared<platform::BeanContext>();
        context->build({{"gameData", [] { return std::make_shared<FakeGameData>(); }}});
        gameData = context->get<FakeGameData>();
        level = std::make_shared<RecordingLevel>(log);
        gameData->setCurrentLevel(level);
        PopupBeans::setContext(context);
        for (const char* type : {SoundEvent::EVENT_PLAY, SoundEvent::EVENT_PAUSE, SoundEvent::EVENT_UNPAUSE})
            sounds += context->bus()->handle<SoundEvent>(
                type, [this](SoundEvent& e) { log.push_back("sound." + e.type() + ":" + e.id); });
    }
    void TearDown() override {
        sounds.clear();
        PopupBeans::setContext(nullptr);
        layoutPass.reset();
        platform::PopupManager::setCurrent(nullptr);
        stage.reset();
        platform::DisplayObject::releaseRemovedObjects();
        platform::LayoutManager::setCurrent(nullptr);
        context.reset();
        platform::TextMeasurer::setCurrent(nullptr);
        platform::PictureLoader::setCurrent(std::make_shared<platform::DeferredPictureLoader>());
        platform::Files::setAssetsDir({});
        platform::ResourceBundles::reload();
        platform::Clock::setCurrent(std::make_shared<platform::Clock>());
        LMFGlobals::reset();
        platform::Log::setSink({});
    }

    // The bundle "assets" of this test.
    void writeAssetsBundle(const std::string& json) {
        std::filesystem::create_directories(assets / "bundles");
        std::ofstream(assets / "bundles" / "assets.json") << json;
        platform::Files::setAssetsDir(assets.path());
        platform::ResourceBundles::reload();
    }
    // One loop turn: time, deferred calls, layout, end of turn.
    void turn(platform::TimeMs ms = 0) {
        clock->advance(ms);
        clock->runDeferred();
        stage->layout();
        stage->endTurn();
    }
    void tap(float x, float y) {
        stage->pointerDown({x, y});
        stage->pointerUp({x, y});
    }
    int count(const std::string& entry) const { return int(std::count(log.begin(), log.end(), entry)); }
    static platform::PopupManager& popups() { return platform::PopupManager::current(); }

    platform::test::TempDir assets;
    std::shared_ptr<platform::Clock> clock;
    std::shared_ptr<platform::test::HeldPictureLoader> loader;
    std::shared_ptr<platform::Stage> stage;
    platform::Connection layoutPass;
    std::shared_ptr<platform::BeanContext> context;
    std::shared_ptr<FakeGameData> gameData;
    std::shared_ptr<RecordingLevel> level;
    std::vector<std::string> log;
    platform::ConnectionBag sounds;
};

} // namespace kivora::lumenfind::test

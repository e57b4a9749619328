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
#include "support/FakeGameData.h"
#include "support/TempDir.h"
#include "support/UiRuntimeFixture.h"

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

class PopupFixture : public UiRuntimeFixture {
public:
    void SetUp() override {
        startGlobals();
        writeAssetsBundle("{\"scaleDifference\": 1}");
        startDisplay();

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
        stopDisplay();
        stopServices();
        clearAssets();
        stopGlobals();
    }

    // The bundle "assets" of this test.
    void writeAssetsBundle(const std::string& json) {
        std::filesystem::create_directories(assets / "bundles");
        std::ofstream(assets / "bundles" / "assets.json") << json;
        platform::Files::setAssetsDir(assets.path());
        platform::ResourceBundles::reload();
    }
    void tap(float x, float y) {
        stage->pointerDown({x, y});
        stage->pointerUp({x, y});
    }
    int count(const std::string& entry) const { return int(std::count(log.begin(), log.end(), entry)); }

    platform::test::TempDir assets;
    std::shared_ptr<FakeGameData> gameData;
    std::shared_ptr<RecordingLevel> level;
    std::vector<std::string> log;
    platform::ConnectionBag sounds;
};

} // namespace kivora::lumenfind::test

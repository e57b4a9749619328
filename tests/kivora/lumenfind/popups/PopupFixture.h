/*
 * Builds the surroundings a popup test needs and takes them down again, writing level calls and
 * sound events to one log so that their order can be compared. SetUp starts the globals, writes
 * the bundle, starts the display and only then builds the context with its level. TearDown lets go
 * of the sound handlers first and stops the globals last.
 */
#pragma once
// A stage on the manual clock with fresh layout and popup layers, a bean context that popups take
// their game data and bus from, a level that records what is done to it, and the sounds asked for.

#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/level/ILevel.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "kivora/lumenfind/runtime/RuntimeInjector.h"
#include "kivora/lumenfind/sound/SoundEvent.h"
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
#include "support/FakeLevel.h"
#include "support/TempDir.h"
#include "support/UiRuntimeFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace kivora::lumenfind::test {

// A level that writes each call on the shared log.
class RecordingLevel : public FakeLevel {
public:
    // Holds the caller's vector by reference, so no call may reach this level once that vector is
    // gone.
    explicit RecordingLevel(std::vector<std::string>& log) : m_log(log) {}
    void pause() override {
        FakeLevel::pause();
        m_log.push_back("level.pause");
    }
    void resume() override {
        FakeLevel::resume();
        m_log.push_back("level.resume");
    }
    void setPopupActive(bool value) override {
        FakeLevel::setPopupActive(value);
        m_log.push_back(value ? "level.popupActive=true" : "level.popupActive=false");
    }

private:
    std::vector<std::string>& m_log;
};

class PopupFixture : public UiRuntimeFixture {
public:
    void SetUp() override {
        startGlobals();
        writeAssetsBundle("{\"scaleDifference\": 1}");
        startDisplay();

        context = std::make_shared<platform::BeanContext>();
        context->build({{"gameData", [] { return std::make_shared<FakeGameData>(); }}});
        // Keeps the bean that the context hands out, so a level set on it here is the one popups
        // find.
        gameData = context->get<FakeGameData>();
        level = std::make_shared<RecordingLevel>(log);
        gameData->setCurrentLevel(level);
        usePopupContext();
        // An entry joins type and id, as in "sound.pause:narration.game_narration".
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
        // May be called again within a test: an existing folder is no error and the stream
        // replaces the old text. The unnamed stream closes at the end of its statement, so the
        // file is complete before reload() runs.
        std::filesystem::create_directories(assets / "bundles");
        std::ofstream(assets / "bundles" / "assets.json") << json;
        platform::Files::setAssetsDir(assets.path());
        platform::ResourceBundles::reload();
    }
    void tap(float x, float y) {
        stage->pointerDown({x, y});
        stage->pointerUp({x, y});
    }
    // Compares whole entries, so "sound.play" does not count "sound.play:fx.popups".
    int count(const std::string& entry) const { return int(std::count(log.begin(), log.end(), entry)); }

    platform::test::TempDir assets;
    std::shared_ptr<FakeGameData> gameData;
    std::shared_ptr<RecordingLevel> level;
    std::vector<std::string> log;
    platform::ConnectionBag sounds;
};

} // namespace kivora::lumenfind::test

/*
 * Checks the player's settings and the current game state: two switches kept in local storage,
 * change notices, and the version split into numbers. Most tests follow the same path of preparing
 * the storage, loading a new object and comparing what it reports. A restart is imitated by
 * closing the stores and opening them again, so values are read back from storage and not from the
 * object under test.
 */
#include "kivora/lumenfind/beans/GameData.h"

#include "BeansFixture.h"
#include "platform/inject/BeanContext.h"
#include "platform/runtime/RuntimeFacts.h"

#include <gtest/gtest.h>

using namespace kivora::lumenfind;

namespace {

class GameDataTest : public BeansFixture {};

TEST_F(GameDataTest, FreshInstallHasBothSwitchesOn) {
    GameData data;
    data.load();
    EXPECT_TRUE(data.music());
    EXPECT_TRUE(data.fx());
    EXPECT_EQ(data.currentRegularMode(), 0);
    EXPECT_EQ(data.currentLevel(), nullptr);
}

// A missing key and a stored null differ: without the key the switch stays on, with null it reads
// as off.
TEST_F(GameDataTest, LoadReadsStoredSwitchesAsBooleans) {
    const struct {
        nlohmann::json stored;
        bool music, fx;
    } cases[] = {
        {{{"music", false}}, false, true},
        {{{"fx", false}}, true, false},
        // Anything that is not a Boolean reads as false.
        {{{"music", "true"}, {"fx", 1}}, false, false},
        {{{"music", nullptr}}, false, true},
        {{{"other", false}}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.dump());
        // Clears the storage first, so a key from one case cannot decide the next.
        launchOver(c.stored);
        GameData data;
        data.load();
        EXPECT_EQ(data.music(), c.music);
        EXPECT_EQ(data.fx(), c.fx);
    }
}

TEST_F(GameDataTest, StoreWithoutDataLeavesDefaults) {
    storeBeforeLaunch({{"music", false}});
    // The stored value is false, so the true found after loading can only be the default.
    store()->setUnavailable(true);
    GameData data;
    data.load();
    EXPECT_TRUE(data.music());
    data.setFx(false); // nothing to write to, and no crash
    EXPECT_FALSE(data.fx());
}

TEST_F(GameDataTest, SwitchChangesAreStoredAtOnceAndSurviveARestart) {
    GameData data;
    data.load();
    data.setFx(false);
    EXPECT_EQ(storedAfterRestart("fx"), false);
    // The helper above has closed the store under this object, so a later change must still find
    // its way to storage.
    data.setFx(true);
    EXPECT_EQ(storedAfterRestart("fx"), true);
    data.setMusic(false);
    EXPECT_EQ(storedAfterRestart("music"), false);

    platform::LocalStore::closeAll();
    GameData next;
    next.load();
    EXPECT_TRUE(next.fx());
    EXPECT_FALSE(next.music());
}

TEST_F(GameDataTest, SettingASwitchToItsValueWritesNothing) {
    GameData data;
    data.load();
    data.setMusic(true);
    // The switch is on by default, and neither loading nor setting it to the same value may leave
    // a key behind.
    EXPECT_FALSE(store()->has("music"));
}

TEST_F(GameDataTest, AnnouncesOnlyRealChanges) {
    GameData data;
    std::vector<std::string> notices;
    auto record = [&](platform::Event& e) { notices.push_back(e.type()); };
    auto c1 = data.addEventListener(IGameData::STARS_EARNED_CHANGE, record);
    auto c2 = data.addEventListener(IGameData::CURRENT_LEVEL_CHANGE, record);
    auto c3 = data.addEventListener(IGameData::CURRENT_LEVEL_DATA_CHANGE, record);

    data.setStarsEarned(3);
    data.setStarsEarned(3);
    // The level types are opaque here: an aliasing pointer stands in for a level object.
    auto owner = std::make_shared<int>(0);
    std::shared_ptr<ILevel> level(owner, reinterpret_cast<ILevel*>(owner.get()));
    data.setCurrentLevel(level);
    data.setCurrentLevel(level);
    data.setCurrentLevel(nullptr);
    data.setCurrentLevelData(nullptr);

    // Six setter calls give three notices: the repeated stars and level, and the level data that
    // was already null, are silent.
    EXPECT_EQ(notices,
              (std::vector<std::string>{"starsEarnedChange", "currentLevelChange", "currentLevelChange"}));
    EXPECT_EQ(data.starsEarned(), 3);
}

// A part that is empty, not a number or negative counts as 0 and keeps its place, so "2..1" gives
// 2, 0, 1. An empty text still gives one part.
TEST_F(GameDataTest, VersionSplitsTheDescriptorVersion) {
    const struct {
        const char* text;
        std::vector<unsigned> parts;
    } cases[] = {
        {"1.2.10", {1, 2, 10}}, {"1.0.0", {1, 0, 0}},  {"7", {7}}, {"1.x.3", {1, 0, 3}}, {"", {0}},
        {"2..1", {2, 0, 1}},    {"1.-2.3", {1, 0, 3}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameData::parseVersion(c.text), c.parts) << c.text;

    auto facts = std::make_shared<platform::RuntimeFacts>();
    facts->setDescriptor({"app", "1.2.10"});
    platform::BeanContext context;
    context.registerInstance(facts);
    // The version comes from the runtime facts, so the object is built by a context in which they
    // are already registered.
    context.build({{"gameData", [] { return std::make_shared<GameData>(); }}});
    auto& data = *context.get<GameData>();
    const auto& version = data.version();
    std::string joined;
    for (std::size_t i = 0; i < version.size(); ++i)
        joined += (i ? "." : "") + std::to_string(version[i]);
    EXPECT_EQ(joined, "1.2.10");
    // Worked out once and kept.
    facts->setDescriptor({"app", "9.9"});
    // Reading the new descriptor would give two parts; three show that the first result was kept.
    EXPECT_EQ(data.version().size(), 3u);
}

} // namespace

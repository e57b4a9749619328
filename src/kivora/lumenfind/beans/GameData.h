#pragma once
// The game-state bean: keeps the sound switches in the local store and reads them back at start-up.

#include "kivora/lumenfind/beans/IGameData.h"
#include "platform/inject/Bean.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

namespace platform {
class RuntimeFacts;
}

namespace kivora::lumenfind {

class GameData : public IGameData, public platform::Bean {
public:
    // Takes the application's facts (the version comes from its descriptor).
    void inject(platform::BeanContext& context) override;
    void postConstruct() override { load(); }

    // Reads "music" and "fx" from the local store (the player's progress is PlayerProgress's).
    void load();
    // Sets one key of the local store and flushes it.
    void saveValue(const std::string& key, nlohmann::json value);

    std::shared_ptr<ILevel> currentLevel() const override { return m_currentLevel; }
    void setCurrentLevel(std::shared_ptr<ILevel> level) override;
    std::shared_ptr<ILevelData> currentLevelData() const override { return m_currentLevelData; }
    void setCurrentLevelData(std::shared_ptr<ILevelData> data) override;
    int currentRegularMode() const override { return m_currentRegularMode; }
    void setCurrentRegularMode(int mode) override { m_currentRegularMode = mode; }
    int starsEarned() const override { return m_starsEarned; }
    void setStarsEarned(int stars) override;
    int longestWordLen() const override { return m_longestWordLen; }
    void setLongestWordLen(int length) override { m_longestWordLen = length; }
    bool music() const override { return m_music; }
    void setMusic(bool on) override;
    bool fx() const override { return m_fx; }
    void setFx(bool on) override;
    const std::vector<unsigned>& version() const override;

    // "1.2.10" gives 1, 2, 10; a part that is no number gives 0.
    static std::vector<unsigned> parseVersion(const std::string& text);

private:
    void announce(const char* type);

    std::shared_ptr<ILevel> m_currentLevel;
    std::shared_ptr<ILevelData> m_currentLevelData;
    int m_currentRegularMode = 0;
    int m_starsEarned = 0;
    int m_longestWordLen = 0;
    bool m_music = true;
    bool m_fx = true;
    mutable std::optional<std::vector<unsigned>> m_version;
    std::shared_ptr<const platform::RuntimeFacts> m_facts;
};

} // namespace kivora::lumenfind

#pragma once
// The level catalogue bean: parses the embedded level descriptions into records per mode and merges
// the player's stored progress into them.
//
// The three record lists are process-wide on purpose: they are built once per run and shared by every
// catalogue instance, so a second instance (a test's, a bean rebuilt) hands out the same records that
// screens and levels already hold. A run is one application: `Lumenfind` calls reset() before its
// beans are built, so each application starts from the descriptions and the progress it finds.

#include "kivora/lumenfind/level/data/ILevelList.h"
#include "platform/inject/Bean.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kivora::lumenfind {

class IGameData;
class IPlayerProgress;

class LevelList : public ILevelList, public platform::Bean {
public:
    static constexpr const char* BUNDLE = "level_xmls";
    static constexpr const char* LEVELS_PER_MODE_KEY = "levelPerMode";
    static constexpr const char* PROMO_LEVELS_PER_MODE_KEY = "promoLevelsPerMode";
    static constexpr int TOTAL_MODES = 3;

    // Where the descriptions and the two counts come from (the bundle "level_xmls" unless replaced).
    struct Source {
        std::function<std::optional<std::string>(const std::string& entry)> text;
        std::function<std::optional<int>(const std::string& key)> integer;
    };
    static Source bundleSource();
    void setSource(Source source) { m_source = std::move(source); }

    LevelList();

    void inject(platform::BeanContext& context) override;

    // Builds the lists once per run; a second call keeps the records already handed out.
    void initialize() override;
    std::shared_ptr<ILevelData> getLevelData(int id, int mode) const override;
    const LevelDataList* getArrayOfLevelsByMode(int mode) const override;
    int totalModes() const override { return TOTAL_MODES; }
    int levelsPerMode() const override;
    int promoLevelsPerMode() const override;
    int actualLevelsPerMode() const override { return levelsPerMode(); }
    int totalLevels() const override { return totalModes() * (levelsPerMode() + promoLevelsPerMode()); }

    // Forgets the lists shared by every catalogue (a new run; tests that build catalogues of their own).
    static void reset();

    // "hip__flask" reads hip-flask, "mouse_trap" reads mouse  trap.
    static std::string prepareLiteral(const std::string& literal);
    // Letters, digits and underscores only: object ids become parts of sound ids.
    static bool isValidObjectId(const std::string& id);

    void setGameData(std::shared_ptr<IGameData> gameData) { m_gameData = std::move(gameData); }
    void setPlayerProgress(std::shared_ptr<IPlayerProgress> progress) { m_progress = std::move(progress); }

private:
    int count(const char* key) const;

    Source m_source;
    std::shared_ptr<IGameData> m_gameData;
    std::shared_ptr<IPlayerProgress> m_progress;
};

} // namespace kivora::lumenfind

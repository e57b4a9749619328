#pragma once
// The level catalogue: one record per level and mode, with the player's stored progress merged in.

#include <memory>
#include <vector>

namespace kivora::lumenfind {

class ILevelData;

using LevelDataList = std::vector<std::shared_ptr<ILevelData>>;

class ILevelList {
public:
    virtual ~ILevelList() = default;

    virtual void initialize() = 0;
    // Level numbers count from 1; null for an unknown mode or a number outside the list.
    virtual std::shared_ptr<ILevelData> getLevelData(int id, int mode) const = 0;
    // The mode's own list, read only: it holds the real records and nothing else; null for an unknown mode.
    virtual const LevelDataList* getArrayOfLevelsByMode(int mode) const = 0;
    virtual int totalModes() const = 0;
    virtual int levelsPerMode() const = 0;
    virtual int promoLevelsPerMode() const = 0;
    virtual int actualLevelsPerMode() const = 0;
    virtual int totalLevels() const = 0;
};

} // namespace kivora::lumenfind

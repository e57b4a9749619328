#pragma once
// The one level-catalogue fake: three modes over records the test made (lists[mode][id - 1]). The
// build's catalogue size stays 15 story and 3 promotional levels per mode; `stories` may say fewer
// were shipped (a level missing), which gets no coming-soon tile.

#include "kivora/lumenfind/level/data/ILevelList.h"
#include "kivora/lumenfind/level/data/LevelData.h"
#include "platform/inject/Bean.h"

#include <memory>
#include <optional>
#include <string>

namespace kivora::lumenfind::test {

class FakeLevelList : public ILevelList, public platform::Bean {
public:
    FakeLevelList() = default;
    // Per mode: story levels 1..stories, then promotional levels; level 1 open, the rest locked.
    FakeLevelList(int stories, int promos) : stories(stories), promo(promos) {
        for (int mode = 0; mode < 3; ++mode)
            for (int id = 1; id <= stories + promos; ++id)
                lists[mode].push_back(std::make_shared<LevelData>(id, mode, std::to_string(id), "", "", 100,
                                                                  std::nullopt, id > 1, id > 1, id > 1,
                                                                  id > stories));
    }

    void initialize() override {}
    std::shared_ptr<ILevelData> getLevelData(int id, int mode) const override {
        if (mode < 0 || mode > 2 || id < 1 || id > static_cast<int>(lists[mode].size())) return nullptr;
        return lists[mode][static_cast<std::size_t>(id - 1)];
    }
    const LevelDataList* getArrayOfLevelsByMode(int mode) const override {
        return mode >= 0 && mode <= 2 ? &lists[mode] : nullptr;
    }
    int totalModes() const override { return 3; }
    int levelsPerMode() const override { return 15; }
    int promoLevelsPerMode() const override { return promo; }
    int actualLevelsPerMode() const override { return stories; }
    int totalLevels() const override { return 3 * (stories + promo); }

    LevelDataList lists[3];
    int stories = 15;
    int promo = 3;
};

} // namespace kivora::lumenfind::test

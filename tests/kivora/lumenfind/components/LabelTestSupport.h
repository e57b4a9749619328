#pragma once
// Font-free stage for the labels, with a scaler and level catalogue of fixed values (the game data
// is the shared fake).

#include "kivora/mobile/components/SheetTestSupport.h"
#include "support/FakeGameData.h"
#include "support/FakeTextMeasurer.h"

#include "kivora/lumenfind/level/ILevelList.h"
#include "kivora/lumenfind/utils/IScaler.h"

namespace kivora::lumenfind::test {

class FakeScaler : public IScaler {
public:
    double ratio = 1;
    void setRatio(double r) {
        ratio = r;
        platform::Event e(RATIO_CHANGE);
        dispatchEvent(e);
    }
    double ratioX() const override { return ratio; }
    double ratioY() const override { return ratio; }
    double ratioMax() const override { return ratio; }
    double ratioMin() const override { return ratio; }
    double ratioXwide() const override { return ratio; }
    double ratioYwide() const override { return ratio; }
    double ratioMaxWide() const override { return ratio; }
    double ratioMinWide() const override { return ratio; }
    double maxSize() const override { return 1024; }
    double ratioDPI() const override { return 1; }
    double width() const override { return 1024; }
    double height() const override { return 600; }
    double diagonalInches() const override { return 7; }
    double applicationDPI() const override { return 160; }
};

// Three modes of 15 story and 3 promotional levels.
class FakeLevelList : public ILevelList {
public:
    void initialize() override {}
    std::shared_ptr<ILevelData> getLevelData(int, int) const override { return nullptr; }
    const LevelDataList* getArrayOfLevelsByMode(int) const override { return nullptr; }
    int totalModes() const override { return 3; }
    int levelsPerMode() const override { return 15; }
    int promoLevelsPerMode() const override { return 3; }
    int actualLevelsPerMode() const override { return 15; }
    int totalLevels() const override { return 54; }
};

class LabelFixture : public kivora::mobile::test::SheetFixture {
protected:
    void SetUp() override {
        SheetFixture::SetUp();
        platform::TextMeasurer::setCurrent(std::make_shared<platform::test::FakeTextMeasurer>());
    }
    void TearDown() override {
        platform::TextMeasurer::setCurrent(nullptr);
        SheetFixture::TearDown();
    }
};

} // namespace kivora::lumenfind::test

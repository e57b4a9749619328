#pragma once
// Font-free stage for the labels; the game data, scaler and level catalogue are the shared fakes.

#include "kivora/mobile/components/SheetTestSupport.h"
#include "support/FakeGameData.h"
#include "support/FakeLevelList.h"
#include "support/FakeScaler.h"
#include "support/FakeTextMeasurer.h"

namespace kivora::lumenfind::test {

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

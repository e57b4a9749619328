/*
 * Exercises the scene that puts a level's background and penalty labels into a display container.
 * Pictures come from a loader that holds every request until the test releases it, and time comes
 * from a clock the test advances, so late arrivals and fades happen at exact points. The container
 * is inspected directly for child order, size and alpha.
 */
#include "kivora/lumenfind/level/DisplayLevelScene.h"
#include "kivora/lumenfind/components/LMFLabel.h"
#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/runtime/RuntimeFacts.h"
#include "platform/timing/Clock.h"
#include "support/HeldPictureLoader.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace kivora::lumenfind;

namespace {

class DisplayLevelSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<platform::Clock>();
        platform::Clock::setCurrent(clock);
        platform::Files::setAssetsDir(assets.path());
        loader = std::make_shared<platform::test::HeldPictureLoader>();
        platform::PictureLoader::setCurrent(loader);
        area->setSize(1024, 600);
    }
    // The loader, assets folder and clock are process-wide, so fresh ones are installed to keep
    // this test's held loader and temporary folder from reaching later tests.
    void TearDown() override {
        platform::PictureLoader::setCurrent(std::make_shared<platform::DeferredPictureLoader>());
        platform::Files::setAssetsDir({});
        platform::Clock::setCurrent(std::make_shared<platform::Clock>());
    }
    platform::test::TempDir assets;
    std::shared_ptr<platform::Clock> clock;
    std::shared_ptr<platform::test::HeldPictureLoader> loader;
    std::shared_ptr<platform::DisplayObjectContainer> area =
        std::make_shared<platform::DisplayObjectContainer>();
};

TEST_F(DisplayLevelSceneTest, BackgroundArrivesLaterAndSizesTheArea) {
    // Without a size of its own the area is bounded by the application's.
    platform::RuntimeFacts facts;
    facts.setApplicationSize(1024, 600);
    auto scene = std::make_shared<DisplayLevelScene>(area, facts);
    EXPECT_DOUBLE_EQ(scene->maxWidth(), 1024);
    EXPECT_DOUBLE_EQ(scene->maxHeight(), 600);
    std::optional<std::pair<double, double>> size;
    scene->loadBackground("/assets/levels/level_1/background.jpg",
                          [&](double w, double h) {
                              size = {w, h};
                          },
                          {});
    // The bitmap takes its place in the area at once, while the size callback waits for the
    // picture itself.
    ASSERT_EQ(area->numChildren(), 1);
    EXPECT_FALSE(size);
    loader->releaseNextWithSize(2048, 1536);
    ASSERT_TRUE(size);
    EXPECT_EQ(*size, std::make_pair(2048.0, 1536.0));
    // The scale makes 2048 x 1536 into 800 x 600, since 2048 * 0.390625 = 800 and 1536 * 0.390625
    // = 600.
    scene->fitBackground(0.390625);
    EXPECT_FLOAT_EQ(area->width(), 800);
    EXPECT_FLOAT_EQ(area->height(), 600);
    EXPECT_TRUE(scene->background()->smoothing());
}

TEST_F(DisplayLevelSceneTest, ReleasedSceneHearsNoLateBackground) {
    auto scene = std::make_shared<DisplayLevelScene>(area, platform::RuntimeFacts());
    int calls = 0;
    scene->loadBackground(
        "/assets/bg.jpg", [&](double, double) { ++calls; }, [&] { ++calls; });
    // Released while the picture is still held: neither the success nor the failure callback may
    // run afterwards, so one counter serves both.
    scene->release();
    loader->releaseNextWithSize(10, 10);
    EXPECT_EQ(calls, 0);
}

TEST_F(DisplayLevelSceneTest, PenaltyLabelSitsBelowTheEffectsAndFadesAway) {
    auto scene = std::make_shared<DisplayLevelScene>(area, platform::RuntimeFacts());
    area->addChild(std::make_shared<platform::Bitmap>());
    auto effect = std::make_shared<platform::DisplayObjectContainer>();
    effect->setName("effect_holder");
    area->addChild(effect);
    // The area holds a bitmap at 0 and the effect holder at 1. The label must go in at index 1,
    // which moves the effect holder to 2 and keeps effects drawn above the penalty.
    scene->showPenalty("-10", 875, 480, 0.5);
    ASSERT_EQ(area->numChildren(), 3);
    auto label = std::dynamic_pointer_cast<LMFLabel>(area->getChildAt(1));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "-10");
    EXPECT_FLOAT_EQ(label->x(), 875);
    EXPECT_FLOAT_EQ(label->scaleX(), 0.5);
    // Halfway through the fade alpha is near 0.5. At 1100 ms in all the fade is over and the label
    // has removed itself, so the effect holder is back at index 1.
    clock->advance(500);
    EXPECT_NEAR(label->alpha(), 0.5, 0.05);
    clock->advance(600);
    EXPECT_EQ(area->numChildren(), 2);
    EXPECT_EQ(area->getChildAt(1), effect);
}

} // namespace

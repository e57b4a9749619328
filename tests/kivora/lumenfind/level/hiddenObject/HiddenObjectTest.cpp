/*
 * Takes a HiddenObject through a play and into the next: placing its pictures in a container,
 * revealing it, hinting at it and destroying it. Pictures arrive when a test releases them from
 * the held loader, and time passes through clock->advance, so the state between two events can be
 * checked. Results are read from the container's children and from three counters raised by the
 * object's events.
 */
#include "kivora/lumenfind/level/hiddenObject/HiddenObject.h"
#include "kivora/lumenfind/events/LevelEvent.h"
#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/timing/Clock.h"
#include "support/HeldPictureLoader.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace kivora::lumenfind;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The clock, assets folder, picture loader and log sink are process-wide. SetUp replaces them
// before an object is made, and TearDown installs fresh ones, so held pictures and advanced time
// do not reach the next test.
class HiddenObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<platform::Clock>();
        platform::Clock::setCurrent(clock);
        platform::Files::setAssetsDir(assets.path());
        loader = std::make_shared<platform::test::HeldPictureLoader>();
        platform::PictureLoader::setCurrent(loader);
        platform::Log::setSink([](platform::LogLevel, std::string_view, std::string_view) {});
    }
    void TearDown() override {
        platform::Log::setSink({});
        platform::PictureLoader::setCurrent(std::make_shared<platform::DeferredPictureLoader>());
        platform::Files::setAssetsDir({});
        platform::Clock::setCurrent(std::make_shared<platform::Clock>());
    }
    std::shared_ptr<HiddenObject> make(ObjectRect rect, const std::string& preview = "p.png", double px = NaN,
                                       double py = NaN) {
        auto o = std::make_shared<HiddenObject>("vase", 0, "v.png", preview, "vase", rect, 1,
                                                "/assets/levels/level_1/", px, py);
        // The listeners sit on the object, not on one init, so the counters add up over all its
        // plays.
        m_bag += o->addEventListener(LevelEvent::OBJECT_READY, [this](platform::Event&) { ++ready; });
        m_bag += o->addEventListener(LevelEvent::OBJECT_REVEALED, [this](platform::Event&) { ++revealed; });
        m_bag +=
            o->addEventListener(LevelEvent::HINT_ANIMATION_END, [this](platform::Event&) { ++hintEnds; });
        return o;
    }
    std::shared_ptr<platform::Bitmap> bitmapAt(int index) const {
        return std::dynamic_pointer_cast<platform::Bitmap>(area->getChildAt(index));
    }
    // Delivers the main picture and, when there is one, the preview.
    void loadPictures(int w = 40, int h = 40, bool preview = true) {
        // The main picture's request comes first. Without a preview there may be no second
        // request, so one is failed only if something is pending.
        loader->releaseNextWithSize(w, h);
        if (preview)
            loader->releaseNextWithSize(w, h);
        else if (loader->pending())
            loader->failNext();
    }

    platform::test::TempDir assets;
    std::shared_ptr<platform::Clock> clock;
    std::shared_ptr<platform::test::HeldPictureLoader> loader;
    std::shared_ptr<platform::DisplayObjectContainer> area =
        std::make_shared<platform::DisplayObjectContainer>();
    int ready = 0, revealed = 0, hintEnds = 0;

private:
    platform::ConnectionBag m_bag;
};

TEST_F(HiddenObjectTest, PlacesBothPicturesScaled) {
    auto o = make({100, 50, 40, 30}, "p.png", NaN, 80);
    o->setFound(true);
    o->init(area, 0.5);
    EXPECT_FALSE(o->found());
    ASSERT_EQ(area->numChildren(), 2);
    auto picture = bitmapAt(0);
    auto preview = bitmapAt(1);
    EXPECT_EQ(picture->source(), "/assets/levels/level_1/v.png");
    // Positions are multiplied by the scale given to init: 100 * 0.5 = 50 and 50 * 0.5 = 25. The
    // preview's own y of 80 becomes 40 the same way.
    EXPECT_FLOAT_EQ(picture->x(), 50);
    EXPECT_FLOAT_EQ(picture->y(), 25);
    EXPECT_FLOAT_EQ(picture->scaleX(), 0.5);
    EXPECT_TRUE(picture->smoothing());
    EXPECT_FLOAT_EQ(preview->x(), 50); // NaN: the rectangle's x
    EXPECT_FLOAT_EQ(preview->y(), 40);
    EXPECT_FLOAT_EQ(preview->alpha(), 0);
    EXPECT_EQ(ready, 0);
    loadPictures();
    EXPECT_EQ(ready, 1);
}

TEST_F(HiddenObjectTest, RevealFadesThePreviewAndRemovesEverything) {
    auto o = make({0, 0, 200, 80});
    o->init(area, 1);
    loadPictures();
    o->reveal();
    EXPECT_TRUE(o->found());
    // The main picture is replaced by the preview; the found effect's holder is on top.
    ASSERT_EQ(area->numChildren(), 2);
    auto preview = bitmapAt(0);
    auto holder = area->getChildAt(1);
    // The effect grows with the rectangle, 200 / 130 = 1.54, and sits at its centre, 200 / 2 and
    // 80 / 2.
    EXPECT_FLOAT_EQ(holder->scaleX(), 200.0f / 130.0f);
    EXPECT_FLOAT_EQ(holder->x(), 100);
    EXPECT_FLOAT_EQ(holder->y(), 40);
    EXPECT_FALSE(holder->mouseEnabled());
    // At 600 ms the fade is about half done. Another 700 ms make 1300, past its end, and by then
    // the event has fired and the container is empty.
    clock->advance(600);
    EXPECT_NEAR(preview->alpha(), 0.5, 0.05);
    EXPECT_EQ(revealed, 0);
    clock->advance(700);
    EXPECT_EQ(revealed, 1);
    EXPECT_EQ(area->numChildren(), 0);
}

TEST_F(HiddenObjectTest, WithoutAPreviewItsOwnPictureFades) {
    auto o = make({0, 0, 120, 120}, "");
    o->init(area, 1);
    loadPictures(40, 40, false);
    EXPECT_EQ(ready, 1);
    o->reveal();
    auto picture = bitmapAt(0);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->source(), "/assets/levels/level_1/v.png");
    // 120 / 130 would give 0.92, yet the scale stays 1: a small rectangle does not shrink the
    // effect.
    EXPECT_FLOAT_EQ(area->getChildAt(area->numChildren() - 1)->scaleX(), 1);
    clock->advance(600);
    EXPECT_NEAR(picture->alpha(), 0.5, 0.05);
    clock->advance(700);
    EXPECT_EQ(revealed, 1);
}

TEST_F(HiddenObjectTest, HintTwiceShowsOneEffect) {
    auto o = make({0, 0, 340, 100});
    o->init(area, 1);
    loadPictures();
    o->showHint();
    ASSERT_EQ(area->numChildren(), 3);
    EXPECT_FLOAT_EQ(area->getChildAt(2)->scaleX(), 2);
    clock->advance(1000);
    // The repeat neither adds an effect nor restarts the time. The hint ends 1000 + 1999 + 1 =
    // 3000 ms after the first call, not at 4000.
    o->showHint();
    EXPECT_EQ(area->numChildren(), 3);
    clock->advance(1999);
    EXPECT_EQ(hintEnds, 0);
    clock->advance(1);
    EXPECT_EQ(hintEnds, 1);
    EXPECT_EQ(area->numChildren(), 2);
    clock->advance(5000);
    EXPECT_EQ(hintEnds, 1);
}

TEST_F(HiddenObjectTest, HintEndsEvenAfterThePlayEnded) {
    auto o = make({0, 0, 60, 60});
    o->init(area, 1);
    o->showHint();
    o->destroy();
    EXPECT_EQ(area->numChildren(), 0);
    // destroy takes the effect off the screen, but the end event stays due, so a listener waiting
    // for it is not left hanging.
    clock->advance(3000);
    EXPECT_EQ(hintEnds, 1);
}

TEST_F(HiddenObjectTest, AHintOfAnEarlierPlayEndsNothingInTheNext) {
    auto o = make({0, 0, 60, 60});
    o->init(area, 1);
    o->showHint();
    clock->advance(2000);
    o->destroy();
    o->init(area, 1); // the next play of the same record
    // This reaches 3000 ms, when the first hint was due to end. The init in between has cancelled
    // that end, unlike the case above, where no new play began.
    clock->advance(1000);
    EXPECT_EQ(hintEnds, 0);
    o->showHint(); // a new hint starts at once and ends 3 s later
    clock->advance(3000);
    EXPECT_EQ(hintEnds, 1);
}

TEST_F(HiddenObjectTest, DestroyStopsTheFadeUnheardAndAllowsPlacingAgain) {
    auto o = make({0, 0, 60, 60});
    o->init(area, 1);
    loadPictures();
    o->reveal();
    clock->advance(500);
    o->destroy();
    // Destroying twice must do no harm, and the fade cut at 500 ms must not report a reveal later.
    o->destroy();
    clock->advance(2000);
    EXPECT_EQ(revealed, 0);
    EXPECT_EQ(area->numChildren(), 0);
    o->init(area, 1);
    EXPECT_FALSE(o->found());
    EXPECT_EQ(area->numChildren(), 2);
    EXPECT_FLOAT_EQ(bitmapAt(0)->alpha(), 1);
}

TEST_F(HiddenObjectTest, APictureThatFailsStillCountsAsPlaced) {
    auto o = make({0, 0, 60, 60});
    o->init(area, 1);
    // Only the main picture's request is answered here. Readiness does not wait for the preview,
    // and a failure counts like a delivery, so a missing file cannot hold up a listener of
    // OBJECT_READY.
    loader->failNext();
    EXPECT_EQ(ready, 1);
}

} // namespace

/*
 * Drives an HScroller with simulated finger input and checks clamping, taps on the content, the
 * throw after a quick release and the end notice of an interaction. The fixture shows ten tiles of
 * 100 px through a window of 300 px and collects tile clicks and end notices. The time given to
 * turn() between pointer moves sets the speed of a drag, and that speed decides whether the
 * content is thrown on release.
 */
#include "UiFixture.h"

#include "platform/display/MouseEvent.h"
#include "platform/ui/HScroller.h"
#include "platform/ui/HorizontalLayout.h"

#include <gtest/gtest.h>

using namespace platform;
using platform::testing::UiFixture;

namespace {

class Tile : public UIComponent {
protected:
    void measure() override { setMeasuredSize(100, 100); }
    void updateDisplayList(float w, float h) override {
        graphics().clear();
        // The fill gives the tile an area that a tap can hit.
        graphics().fillRect(0, 0, w, h, 0x808080);
    }
};

class HScrollerTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        scroller = std::make_shared<HScroller>();
        auto strip = std::make_shared<Group>();
        auto layout = std::make_shared<HorizontalLayout>();
        layout->setGap(0);
        strip->setLayout(layout);
        for (int i = 0; i < 10; ++i) {
            auto t = std::make_shared<Tile>();
            // i is captured by value, so each tile reports its own index after the loop has ended.
            t->addEventListener(MouseEvent::CLICK, [this, i](Event&) { clicked.push_back(i); }).release();
            strip->addChild(t);
        }
        scroller->setViewport(strip);
        scroller->setActualSize(300, 100);
        scroller->setPosition(50, 0);
        scroller->addEventListener(HScroller::TOUCH_INTERACTION_END, [this](Event&) { ++ends; }).release();
        stage->addChild(scroller);
        turn();
    }
    // A finger drag from x0 to x1 in steps of 10 px every 10 ms.
    void drag(float x0, float x1, bool lift = true) {
        stage->pointerDown({x0, 50}, 1, true);
        float step = x1 > x0 ? 10 : -10;
        // The distance should be a multiple of 10, or the last move falls short of x1, where the
        // finger lifts. With lift set to false the finger stays down and the caller has to send
        // the release.
        for (float x = x0 + step; (step > 0 ? x <= x1 : x >= x1); x += step) {
            turn(10);
            stage->pointerMove({x, 50}, 1, true);
        }
        if (lift) stage->pointerUp({x1, 50}, 1, true);
    }

    std::shared_ptr<HScroller> scroller;
    std::vector<int> clicked;
    int ends = 0;
};

TEST_F(HScrollerTest, ReportsContentAndVisibleWidthAndClampsThePosition) {
    EXPECT_EQ(scroller->contentWidth(), 1000);
    EXPECT_EQ(scroller->visibleWidth(), 300);
    scroller->setHorizontalScrollPosition(5000);
    // The limit is content less window, 1000 - 300 = 700. The viewport moves the opposite way, to
    // -700.
    EXPECT_EQ(scroller->horizontalScrollPosition(), 700);
    EXPECT_EQ(scroller->viewport()->x(), -700);
    scroller->setHorizontalScrollPosition(-10);
    EXPECT_EQ(scroller->horizontalScrollPosition(), 0);
}

TEST_F(HScrollerTest, ATapReachesTheTileUnderIt) {
    scroller->setHorizontalScrollPosition(150);
    // Screen x 60, less the scroller's own 50, plus the scrolled 150.
    tap(60, 50); // content x 160: the second tile
    EXPECT_EQ(clicked, (std::vector<int>{1}));
    EXPECT_EQ(ends, 0);
}

TEST_F(HScrollerTest, ADragScrollsWithoutClickingAndEndsAfterTheThrowSettles) {
    drag(300, 200, false);
    EXPECT_TRUE(scroller->inTouchInteraction());
    EXPECT_EQ(scroller->horizontalScrollPosition(), 100);
    stage->pointerUp({200, 50}, 1, true);
    EXPECT_TRUE(clicked.empty()); // pressed and released on the same tile, but it was a drag
    EXPECT_TRUE(scroller->isThrowing());
    EXPECT_EQ(ends, 0);
    float before = scroller->horizontalScrollPosition();
    turn(100);
    EXPECT_GT(scroller->horizontalScrollPosition(), before); // carries on in the drag's direction
    // No throw lasts longer than this, so it has settled whatever its speed.
    turn(HScroller::MAX_THROW_MS);
    EXPECT_FALSE(scroller->isThrowing());
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(scroller->inTouchInteraction());
    // 1 px/ms thrown for 333 ms under a quadratic ease-out covers about 166 px more.
    EXPECT_NEAR(scroller->horizontalScrollPosition(), 100 + 166, 2);
    tap(60, 50);
    EXPECT_EQ(clicked.size(), 1u); // the next tap clicks again
}

TEST_F(HScrollerTest, AThrowStopsAtTheEndOfTheContent) {
    scroller->setHorizontalScrollPosition(650);
    // The drag moves the content by 40, from 650 to 690. The throw has just 10 px left before the
    // limit, and cutting it short must still send the one end notice.
    drag(300, 260);
    turn(HScroller::MAX_THROW_MS);
    EXPECT_EQ(scroller->horizontalScrollPosition(), 700);
    EXPECT_EQ(ends, 1);
}

TEST_F(HScrollerTest, ASlowDragEndsAtOnceWithoutAThrow) {
    stage->pointerDown({300, 50}, 1, true);
    turn(10);
    stage->pointerMove({250, 50}, 1, true);
    // 50 px in 10 ms would be quick enough for a throw; the long rest is what makes the release
    // slow.
    turn(500); // held still before lifting
    stage->pointerUp({250, 50}, 1, true);
    EXPECT_FALSE(scroller->isThrowing());
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(scroller->horizontalScrollPosition(), 50);
}

TEST_F(HScrollerTest, APressCatchesAThrowAndTheInteractionEndsOnce) {
    drag(300, 200);
    turn(50);
    ASSERT_TRUE(scroller->isThrowing());
    // The press halts the throw, so the position must still be this one a full second later. The
    // caught throw sends no end notice of its own: throw and tap together give one.
    float caught = scroller->horizontalScrollPosition();
    tap(200, 50);
    turn(1000);
    EXPECT_EQ(scroller->horizontalScrollPosition(), caught);
    EXPECT_EQ(ends, 1);
}

} // namespace

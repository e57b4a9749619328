#include "UiFixture.h"

#include "platform/display/MouseEvent.h"
#include "platform/ui/VScroller.h"
#include "platform/ui/VerticalLayout.h"

#include <gtest/gtest.h>

using namespace platform;
using platform::testing::UiFixture;

namespace {

class Row : public UIComponent {
protected:
    void measure() override { setMeasuredSize(200, 100); }
    void updateDisplayList(float w, float h) override {
        graphics().clear();
        graphics().fillRect(0, 0, w, h, 0x808080);
    }
};

// A 200 by 300 frame at (50, 40) over a column of rows 100 high.
class VScrollerTest : public UiFixture {
protected:
    void show(int rows) {
        scroller = std::make_shared<VScroller>();
        auto column = std::make_shared<Group>();
        auto layout = std::make_shared<VerticalLayout>();
        layout->setGap(0);
        column->setLayout(layout);
        for (int i = 0; i < rows; ++i) {
            auto r = std::make_shared<Row>();
            r->addEventListener(MouseEvent::CLICK, [this, i](Event&) { clicked.push_back(i); }).release();
            column->addChild(r);
        }
        scroller->setViewport(column);
        scroller->setActualSize(200, 300);
        scroller->setPosition(50, 40);
        scroller->addEventListener(VScroller::TOUCH_INTERACTION_END, [this](Event&) { ++ends; }).release();
        stage->addChild(scroller);
        turn();
    }
    // A finger drag from (x0, y0) to (x1, y1) in ten steps, 10 ms apart.
    void drag(Point from, Point to) {
        stage->pointerDown(from, 1, true);
        for (int i = 1; i <= 10; ++i) {
            turn(10);
            stage->pointerMove(
                {from.x + (to.x - from.x) * float(i) / 10, from.y + (to.y - from.y) * float(i) / 10}, 1,
                true);
        }
        stage->pointerUp(to, 1, true);
    }
    // Until any throw has settled.
    void settle() { turn(VScroller::MAX_THROW_MS); }

    std::shared_ptr<VScroller> scroller;
    std::vector<int> clicked;
    int ends = 0;
};

TEST_F(VScrollerTest, AColumnTallerThanTheFrameScrollsUpUnderTheFingerAndStopsAtItsEnd) {
    show(10);
    EXPECT_EQ(scroller->contentHeight(), 1000);
    EXPECT_EQ(scroller->visibleHeight(), 300);
    EXPECT_EQ(scroller->mask(), Mask::rectangle(0, 0, 200, 300));

    drag({150, 300}, {150, 200});
    EXPECT_TRUE(clicked.empty()); // a drag, not a tap on the row under it
    EXPECT_GE(scroller->verticalScrollPosition(), 100);
    EXPECT_EQ(scroller->viewport()->y(), -scroller->verticalScrollPosition());
    EXPECT_EQ(scroller->viewport()->x(), 0);
    settle();
    EXPECT_EQ(ends, 1);
    const float thrown = scroller->verticalScrollPosition();
    EXPECT_GT(thrown, 100); // the throw carried on in the drag's direction

    // A tap now reaches the row under the finger at the scrolled place.
    tap(150, 60);
    EXPECT_EQ(clicked, (std::vector<int>{int((thrown + 20) / 100)}));

    // Dragged far past the end, the column stops with its last row at the frame's bottom.
    drag({150, 330}, {150, 50});
    settle();
    EXPECT_EQ(scroller->verticalScrollPosition(), 700);
    drag({150, 50}, {150, 330});
    drag({150, 50}, {150, 330});
    drag({150, 50}, {150, 330});
    settle();
    EXPECT_EQ(scroller->verticalScrollPosition(), 0);
}

TEST_F(VScrollerTest, ASidewaysDragDoesNotMoveTheColumn) {
    show(10);
    drag({240, 200}, {60, 200});
    settle();
    EXPECT_EQ(scroller->verticalScrollPosition(), 0);
    EXPECT_EQ(ends, 0);
}

TEST_F(VScrollerTest, AColumnThatFitsStaysWhereItIsAndTakesTaps) {
    show(2);
    EXPECT_EQ(scroller->maxScrollPosition(), 0);
    drag({150, 300}, {150, 100});
    settle();
    EXPECT_EQ(scroller->verticalScrollPosition(), 0);
    EXPECT_EQ(scroller->viewport()->y(), 0);
    tap(150, 160); // content y 120: the second row
    EXPECT_EQ(clicked, (std::vector<int>{1}));
}

TEST_F(VScrollerTest, AColumnThatShrinksPullsThePositionBackInside) {
    show(10);
    scroller->setVerticalScrollPosition(700);
    for (int i = 0; i < 6; ++i)
        scroller->viewport()->removeChildAt(scroller->viewport()->numChildren() - 1);
    turn();
    EXPECT_EQ(scroller->verticalScrollPosition(), 100);
    EXPECT_EQ(scroller->viewport()->y(), -100);
}

} // namespace

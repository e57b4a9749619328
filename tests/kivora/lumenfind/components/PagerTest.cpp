/*
 * Checks the Pager, a row of dots with a page number placed over the current one. A value from 0
 * to 1 chooses the dot, the page count and scale factors decide the layout, and layout changes
 * take effect on the next turn. The fixture counts value-change events, so tests can tell an
 * accepted value from one that was ignored.
 */
#include "kivora/lumenfind/views/LevelSelectFixture.h"

#include "kivora/lumenfind/components/LMFLabel.h"
#include "kivora/lumenfind/components/Pager.h"
#include "platform/display/Bitmap.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kivora::lumenfind;
using namespace kivora::lumenfind::test;

namespace {

class PagerTest : public LevelSelectFixture {
public:
    void SetUp() override {
        LevelSelectFixture::SetUp();
        pager = std::make_shared<Pager>();
        pager->setGap(12);
        stage->addChild(pager);
        values += pager->addEventListener(Pager::VALUE_CHANGE, [this](platform::Event&) { ++valueChanges; });
    }
    std::shared_ptr<Pager> pager;
    int valueChanges = 0;
    platform::ConnectionBag values;
};

// The value is spread over the gaps between pages and rounded: with 3 pages 0.24 * 2 = 0.48 gives
// dot 0, and 0.25 * 2 = 0.5 gives dot 1. Values outside 0 to 1 stop at the first or last dot.
TEST_F(PagerTest, ThePageNumberStandsOverTheDotTheValuePointsAt) {
    struct Case {
        unsigned pages;
        double value;
        int dot;
        const char* text;
        // For 4 pages and dot 2 this is 134 + 27 - 128 = 33.
        float offset; // dot x + 27 - half the group width
    };
    // Dots of 55 with gaps of 12 stand at x = 0, 67, 134, 201; three make a group 189 wide (half 94),
    // four one 256 wide (half 128).
    const Case cases[] = {
        {3, 0, 0, "1", -67},    {3, 0.5, 1, "2", 0},    {3, 1, 2, "3", 67},   {3, 1.7, 2, "3", 67},
        {3, -0.2, 0, "1", -67}, {3, 0.24, 0, "1", -67}, {3, 0.25, 1, "2", 0}, {4, 0.5, 2, "3", 33},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pages) + " pages, value " + std::to_string(c.value));
        pager->setNumPages(c.pages);
        pager->setValue(c.value);
        turn();
        EXPECT_EQ(pager->currentDot(), c.dot);
        EXPECT_EQ(pager->pageLabel()->text(), c.text);
        EXPECT_FLOAT_EQ(pager->labelOffset(), c.offset);
    }
}

TEST_F(PagerTest, DotsAreLaidOutByTheScaleFactorsAndNeverRemoved) {
    pager->setNumPages(4);
    turn();
    ASSERT_EQ(pager->dots().size(), 4u);
    EXPECT_EQ(pager->dots()[3]->x(), 3 * 67);
    EXPECT_EQ(pager->labelGroup()->width(), 3 * 67 + 55);
    EXPECT_EQ(pager->dots()[0]->source(), "skin_assets:PAGER_DOT");

    // A change within EPSILON lays nothing out again.
    pager->setScaleFactorX(1.001);
    turn();
    EXPECT_EQ(pager->dots()[0]->width(), 55);

    pager->setScaleFactorX(1.5);
    pager->setScaleFactorY(2);
    turn();
    // 82.5 and a gap of 18 with their fractions cut off.
    EXPECT_EQ(pager->dots()[0]->width(), 82);
    EXPECT_EQ(pager->dots()[0]->height(), 110);
    // The second dot starts at 82.5 + 18 = 100.5, cut to 100.
    EXPECT_EQ(pager->dots()[1]->x(), 100);
    EXPECT_EQ(pager->labelGroup()->height(), 110);

    pager->setNumPages(2);
    turn();
    // Going from 4 pages to 2 hides the surplus dots instead of deleting them, so the list keeps
    // its size.
    ASSERT_EQ(pager->dots().size(), 4u);
    EXPECT_FALSE(pager->dots()[2]->visible());
    // Hidden dots take no room: the second dot starts at 100 and is 82 wide, which makes 182.
    EXPECT_EQ(pager->labelGroup()->width(), 182);
}

TEST_F(PagerTest, TheSameValueTwiceChangesNothing) {
    pager->setNumPages(3);
    turn();
    pager->setValue(0.5);
    pager->setValue(0.5);
    EXPECT_EQ(valueChanges, 1);
    // Read without a turn in between: the number changes together with the value.
    EXPECT_EQ(pager->pageLabel()->text(), "2");
}

TEST_F(PagerTest, NotANumberIsRefused) {
    pager->setNumPages(3);
    pager->setValue(0.5);
    turn();
    // 0/0 from an empty strip: never taken, never announced, and the number stays over its dot.
    pager->setValue(std::nan(""));
    pager->setValue(std::nan(""));
    turn();
    // The one event counted is from the 0.5 set earlier.
    EXPECT_EQ(valueChanges, 1);
    EXPECT_EQ(pager->value(), 0.5);
    EXPECT_EQ(pager->currentDot(), 1);
    EXPECT_EQ(pager->pageLabel()->text(), "2");
}

TEST_F(PagerTest, NoPagesShowNoNumber) {
    turn();
    // -1 stands for no dot, and the label is hidden because there is nothing to place it over.
    EXPECT_EQ(pager->currentDot(), -1);
    EXPECT_FALSE(pager->pageLabel()->visible());
    EXPECT_EQ(Pager::dotForValue(0.5, 0), -1);
}

} // namespace

/*
 * Checks how groups place their children: in rows, columns and tiles, with a layout set in a
 * constructor, and in a List that makes its children from data. groupOf() fills a group with boxes
 * of known size and puts it on the stage. Measuring and placing happen in a turn, so a change is
 * followed by one before its result is read. The expected positions and sizes are plain sums of
 * box sizes, gaps and padding.
 */
#include "UiFixture.h"

#include "platform/ui/Group.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/List.h"
#include "platform/ui/TileLayout.h"
#include "platform/ui/VerticalLayout.h"

#include <gtest/gtest.h>

using namespace platform;
using platform::testing::UiFixture;

namespace {

// Draws nothing and only reports the size it was given, so layout results depend on the test's
// numbers alone.
class Box : public UIComponent {
public:
    Box(float w, float h) : m_w(w), m_h(h) {}

protected:
    void measure() override { setMeasuredSize(m_w, m_h); }

private:
    float m_w, m_h;
};

class Renderer : public UIComponent, public IItemRenderer {
public:
    // any_cast throws std::bad_any_cast unless the item holds exactly an int, so the providers in
    // these tests must be lists of int.
    void setData(const std::any& d) override { value = std::any_cast<int>(d); }
    void setItemIndex(int i) override { index = i; }
    // -1 is no value or index used here, so a renderer that was never filled stands out.
    int value = -1;
    int index = -1;

protected:
    void measure() override { setMeasuredSize(50, 20); }
};

class GroupTest : public UiFixture {
protected:
    // Each Point in sizes is a width and a height, not a place.
    std::shared_ptr<Group> groupOf(std::shared_ptr<LayoutBase> layout, std::vector<Point> sizes) {
        auto g = std::make_shared<Group>();
        for (auto s : sizes)
            g->addChild(std::make_shared<Box>(s.x, s.y));
        g->setLayout(std::move(layout));
        stage->addChild(g);
        return g;
    }
    static std::vector<Point> positions(const Group& g) {
        std::vector<Point> out;
        for (auto& c : g.children())
            out.push_back({c->x(), c->y()});
        return out;
    }
};

TEST_F(GroupTest, HorizontalAndVerticalLayoutsPlaceWithGapsPaddingAndAlignment) {
    auto h = std::make_shared<HorizontalLayout>();
    h->setGap(10);
    // Left 5, top 2, right 7, bottom 3, as the sums below show.
    h->setPadding(5, 2, 7, 3);
    h->setVerticalAlign(VerticalAlign::Middle);
    auto row = groupOf(h, {{40, 20}, {30, 40}, {20, 10}});
    turn();
    // x runs 5, then 5 + 40 + 10 = 55, then 55 + 30 + 10 = 95. The tallest box gives a row of 40,
    // so the 20 high box sits at 2 + (40 - 20) / 2 = 12 and the 10 high one at 2 + 15 = 17.
    EXPECT_EQ(positions(*row), (std::vector<Point>{{5, 12}, {55, 2}, {95, 17}}));
    EXPECT_EQ(row->width(), 5 + 40 + 10 + 30 + 10 + 20 + 7);
    EXPECT_EQ(row->height(), 2 + 40 + 3);

    auto v = std::make_shared<VerticalLayout>();
    v->setGap(4);
    v->setHorizontalAlign(HorizontalAlign::Right);
    auto column = groupOf(v, {{40, 20}, {30, 40}});
    turn();
    // The column is as wide as its widest box, 40, so the 30 wide one is moved right by 10. It
    // starts at 20 + 4 = 24 and ends at 64.
    EXPECT_EQ(positions(*column), (std::vector<Point>{{0, 0}, {10, 24}}));
    EXPECT_EQ(column->height(), 64);

    // A child left out of the layout keeps its place and takes no room.
    auto skipped = std::dynamic_pointer_cast<UIComponent>(row->getChildAt(1));
    skipped->setIncludeInLayout(false);
    skipped->setX(-350);
    turn();
    EXPECT_EQ(skipped->x(), -350);
    // The third box moves up to 5 + 40 + 10 = 55, where the skipped one used to be.
    EXPECT_EQ(row->getChildAt(2)->x(), 55);
}

// A group that sets its layout and takes its children in its constructor.
class Column : public Group {
public:
    Column() {
        auto layout = std::make_shared<VerticalLayout>();
        layout->setGap(5);
        setLayout(layout);
        addChild(std::make_shared<Box>(40, 10));
        addChild(std::make_shared<Box>(20, 30));
    }
};

TEST_F(GroupTest, ALayoutSetInAConstructorLaysOutOnceTheGroupIsShared) {
    std::shared_ptr<Column> column;
    // While a constructor runs no shared_ptr owns the object yet, and shared_from_this() would
    // throw; setLayout() and addChild() have to manage without it.
    ASSERT_NO_THROW(column = std::make_shared<Column>());
    stage->addChild(column);
    turn();
    // 10 + 5 + 30 = 45, with the second box at 10 + 5 = 15, or at 10 + 20 = 30 after the gap is
    // changed.
    EXPECT_EQ(column->preferredHeight(), 45);
    EXPECT_EQ(column->getChildAt(1)->y(), 15);
    // The layout knows its group: a new gap lays the column out again.
    std::static_pointer_cast<VerticalLayout>(column->layout())->setGap(20);
    turn();
    EXPECT_EQ(column->getChildAt(1)->y(), 30);
}

TEST_F(GroupTest, TileLayoutFillsRowsOrColumnsWithEqualCells) {
    // A count of 0 is worked out from the number of children. Five boxes in 2 columns need 3 rows:
    // 2 * 50 + 5 = 105 wide and 3 * 30 + 2 * 5 = 100 high. In 2 rows they need 3 columns: 160 by
    // 65, filled downwards first.
    struct Case {
        TileOrientation orientation;
        int columns, rows;
        std::vector<Point> expected;
        Point size;
    } cases[] = {
        {TileOrientation::Rows, 2, 0, {{0, 0}, {55, 0}, {0, 35}, {55, 35}, {0, 70}}, {105, 100}},
        {TileOrientation::Columns, 0, 2, {{0, 0}, {0, 35}, {55, 0}, {55, 35}, {110, 0}}, {160, 65}},
    };
    for (const auto& k : cases) {
        auto t = std::make_shared<TileLayout>();
        t->setOrientation(k.orientation);
        t->setRequestedColumnCount(k.columns);
        t->setRequestedRowCount(k.rows);
        t->setHorizontalGap(5);
        t->setVerticalGap(5);
        // The cell is the largest element: 50 x 30.
        auto g = groupOf(t, {{50, 30}, {20, 20}, {50, 10}, {10, 30}, {5, 5}});
        turn();
        EXPECT_EQ(positions(*g), k.expected);
        EXPECT_EQ(g->width(), k.size.x);
        EXPECT_EQ(g->height(), k.size.y);
        EXPECT_EQ(g->contentWidth(), k.size.x);
    }
}

TEST_F(GroupTest, ListMakesOneRendererPerItemAndRemakesThemForANewProvider) {
    auto list = std::make_shared<List>();
    auto layout = std::make_shared<HorizontalLayout>();
    layout->setGap(0);
    list->setLayout(layout);
    list->setItemRendererFactory([](const std::any&) { return std::make_shared<Renderer>(); });
    int notices = 0;
    list->addEventListener(List::DATA_PROVIDER_CHANGE, [&](Event&) { ++notices; }).release();
    list->setDataProvider({7, 8, 9});
    stage->addChild(list);
    turn();
    ASSERT_EQ(list->renderers().size(), 3u);
    auto third = std::dynamic_pointer_cast<Renderer>(list->renderers()[2]);
    EXPECT_EQ(third->value, 9);
    EXPECT_EQ(third->index, 2);
    EXPECT_EQ(third->x(), 100);
    EXPECT_EQ(list->width(), 150);

    // A weak pointer, so that the test itself does not keep the renderer alive. The first one is
    // watched because "third" still holds the last.
    std::weak_ptr<DisplayObject> old = list->renderers()[0];
    list->setDataProvider({1});
    turn();
    EXPECT_EQ(list->numChildren(), 1);
    EXPECT_EQ(list->width(), 50);
    EXPECT_TRUE(old.expired());
    // One notice for each setDataProvider(), the first of them sent although the list was not yet
    // on the stage.
    EXPECT_EQ(notices, 2);
}

} // namespace

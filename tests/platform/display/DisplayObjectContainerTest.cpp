/*
 * Exercises the child list, stage notices, lifetime and hit testing of display containers against
 * a live stage. The fixture gives each test its own clock and stage; small filled shapes from a
 * helper serve as children, and another helper turns a child list into names so that order can be
 * compared at once. Hit tests reuse the fixture: one scene is built per parameter, then a single
 * point is looked up in it. Clean-up has an order: removed objects are released while the test's
 * clock is still current, and only then is the clock taken away.
 */
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/timing/Clock.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

// The rectangle is drawn from the shape's own origin and x, y go into its position, so box(50, 0,
// 100, 100, ...) covers x 50 to 150 in its parent. The fill matters beyond looks, as bounds and
// hit tests below depend on it.
std::shared_ptr<Shape> box(float x, float y, float w, float h, const std::string& name) {
    auto s = std::make_shared<Shape>();
    s->graphics().fillRect(0, 0, w, h, 0xFFFFFF);
    s->setPosition(x, y);
    s->setName(name);
    return s;
}

class DisplayObjectContainerTest : public ::testing::Test {
protected:
    // Runs after the stage member has been built, since members are initialised with the fixture;
    // the stage is likewise destroyed after TearDown has removed the clock.
    void SetUp() override { Clock::setCurrent(std::make_shared<Clock>()); }
    void TearDown() override {
        DisplayObject::releaseRemovedObjects();
        Clock::setCurrent(nullptr);
    }
    std::shared_ptr<Stage> stage = Stage::create();
};

// Gives the names in index order, so one comparison checks membership, order and count together.
std::vector<std::string> names(const DisplayObjectContainer& c) {
    std::vector<std::string> out;
    for (auto& k : c.children())
        out.push_back(k->name());
    return out;
}

TEST_F(DisplayObjectContainerTest, ChildListOperationsKeepOrderAndClampIndexes) {
    auto c = std::make_shared<DisplayObjectContainer>();
    auto a = box(0, 0, 1, 1, "a"), b = box(0, 0, 1, 1, "b"), d = box(0, 0, 1, 1, "d");
    c->addChild(a);
    c->addChild(b);
    // Inserting at 1 pushes b along: a, b becomes a, d, b.
    c->addChildAt(d, 1);
    EXPECT_EQ(names(*c), (std::vector<std::string>{"a", "d", "b"}));
    // Insert positions are clamped rather than refused: -5 becomes the front, and 99 the end of
    // the four children present by then.
    c->addChildAt(box(0, 0, 1, 1, "first"), -5);
    c->addChildAt(box(0, 0, 1, 1, "last"), 99);
    EXPECT_EQ(names(*c), (std::vector<std::string>{"first", "a", "d", "b", "last"}));
    // The index counts within the finished list. From first, a, d, b, last, moving a to 4 gives
    // first, d, b, last, a.
    c->setChildIndex(a, 4);
    EXPECT_EQ(c->getChildIndex(a), 4);
    EXPECT_EQ(c->getChildByName("d"), d);
    // Lookups and removals do not clamp as inserts do. With five children, index 7 and index -1
    // both give null and leave the list alone, as does removing a shape that was never a child.
    EXPECT_EQ(c->getChildAt(7), nullptr);
    EXPECT_EQ(c->removeChildAt(-1), nullptr);
    EXPECT_EQ(c->removeChild(box(0, 0, 1, 1, "stranger")), nullptr);
    // Adding a child of another container moves it.
    auto other = std::make_shared<DisplayObjectContainer>();
    other->addChild(d);
    EXPECT_EQ(c->getChildIndex(d), -1);
    EXPECT_EQ(d->parent(), other);
    // A container cannot hold its own ancestor.
    c->addChild(other);
    // The container c already holds other, so accepting this call would close a loop. It is
    // refused and c keeps no parent. The contains check then finds d two levels down, which shows
    // that it searches the whole subtree and not just direct children.
    other->addChild(c);
    EXPECT_EQ(c->parent(), nullptr);
    EXPECT_TRUE(c->contains(d.get()));
}

TEST_F(DisplayObjectContainerTest, StageNoticesReachTheWholeSubtreeInOrder) {
    auto group = std::make_shared<DisplayObjectContainer>();
    group->setName("group");
    auto leaf = box(0, 0, 1, 1, "leaf");
    group->addChild(leaf);
    std::vector<std::string> log;
    ConnectionBag bag;
    for (auto* o : {static_cast<DisplayObject*>(group.get()), static_cast<DisplayObject*>(leaf.get())})
        for (const char* type : {DisplayObject::ADDED, DisplayObject::ADDED_TO_STAGE, DisplayObject::REMOVED,
                                 DisplayObject::REMOVED_FROM_STAGE})
            bag += o->addEventListener(type, [&log, o, type](Event& e) {
                if (e.target() != o) return; // bubbling copies are not counted
                // The sign is read at the moment the notice arrives, which is how the test tells a
                // notice sent before a stage change from one sent after it.
                log.push_back(o->name() + ":" + type + (o->isOnStage() ? "+" : "-"));
            });
    stage->addChild(group);
    // The leaf logs no "added" because it joined the group before the listeners existed. Arrival
    // on the stage is told to the group first and its child next.
    EXPECT_EQ(log, (std::vector<std::string>{"group:added+", "group:addedToStage+", "leaf:addedToStage+"}));
    log.clear();
    stage->removeChild(group);
    // Removal notices arrive while the objects are still on the stage.
    EXPECT_EQ(log, (std::vector<std::string>{"group:removed+", "group:removedFromStage+",
                                             "leaf:removedFromStage+"}));
    // Once removeChild has returned, the leaf is off the stage too, though it is still a child of
    // the group.
    EXPECT_FALSE(leaf->isOnStage());
    EXPECT_EQ(leaf->stage(), nullptr);
}

TEST_F(DisplayObjectContainerTest, ListenerRemovingASiblingDuringStageNoticeSkipsIt) {
    auto group = std::make_shared<DisplayObjectContainer>();
    auto first = box(0, 0, 1, 1, "first"), second = box(0, 0, 1, 1, "second");
    group->addChild(first);
    group->addChild(second);
    int secondNotices = 0;
    // The group's children are told in list order, so this listener runs before the second child's
    // turn. The walk must cope with the list shrinking under it and must not notify a child that
    // has already left.
    auto a =
        first->addEventListener(DisplayObject::ADDED_TO_STAGE, [&](Event&) { group->removeChild(second); });
    auto b = second->addEventListener(DisplayObject::ADDED_TO_STAGE, [&](Event&) { ++secondNotices; });
    stage->addChild(group);
    EXPECT_EQ(secondNotices, 0);
    EXPECT_FALSE(second->isOnStage());
}

TEST_F(DisplayObjectContainerTest, ObjectsOutlivingTheirStageAreOffTheDisplay) {
    auto group = std::make_shared<DisplayObjectContainer>();
    auto leaf = box(0, 0, 1, 1, "leaf");
    group->addChild(leaf);
    stage->addChild(group);
    ASSERT_TRUE(leaf->isOnStage());
    // A weak pointer watches the stage without keeping it alive. The later expiry check proves
    // that neither the group nor the leaf owns the stage, so dropping the fixture's reference is
    // enough to destroy it.
    std::weak_ptr<Stage> weakStage = stage;
    stage.reset();
    DisplayObject::releaseRemovedObjects();
    ASSERT_TRUE(weakStage.expired());
    // The test still owns the group, so it outlives its parent. Its upward link has to read as
    // null rather than point at the destroyed stage, and the leaf below must agree.
    EXPECT_FALSE(group->isOnStage());
    EXPECT_FALSE(leaf->isOnStage());
    EXPECT_EQ(group->parent(), nullptr);
    EXPECT_EQ(leaf->stage(), nullptr);
}

// A container that makes its children in its constructor, before any shared pointer holds it.
class SelfBuilt : public DisplayObjectContainer {
public:
    SelfBuilt() {
        inner = std::make_shared<DisplayObjectContainer>();
        leaf = box(0, 0, 10, 10, "leaf");
        inner->addChild(leaf);
        // Covers both adding and removing while no shared pointer owns this object; lookup by name
        // must work at this point as well.
        addChild(inner);
        addChild(box(20, 0, 10, 10, "dropped"));
        removeChild(getChildByName("dropped"));
    }
    std::shared_ptr<DisplayObjectContainer> inner;
    std::shared_ptr<Shape> leaf;
};

TEST_F(DisplayObjectContainerTest, ChildrenTakenInAConstructorJoinTheTreeOnceTheContainerIsShared) {
    test::LogCapture log;
    auto built = std::make_shared<SelfBuilt>();
    EXPECT_EQ(log.problemCount(), 0u);
    // A single entry remains, the inner container, so the child removed in the constructor did not
    // come back when the parent links were completed.
    EXPECT_EQ(names(*built), (std::vector<std::string>{""}));
    EXPECT_EQ(built->inner->parent(), built);
    EXPECT_EQ(built->leaf->parent(), built->inner);

    int bubbled = 0;
    auto c = built->addEventListener("ping", [&](Event&) { ++bubbled; });
    // The event bubbles from leaf through inner to the listener on the outer container, so a count
    // of 1 proves that both parent links are usable for dispatch.
    Event ping("ping", true);
    built->leaf->dispatchEvent(ping);
    EXPECT_EQ(bubbled, 1);

    stage->addChild(built);
    EXPECT_TRUE(built->leaf->isOnStage());
    EXPECT_EQ(built->leaf->stage(), stage);
    // Only the leaf, x 0 to 10, counts. Had the dropped box at x 20 to 30 stayed, the width would
    // be 30.
    EXPECT_EQ(built->getBounds(stage.get()).width, 10);

    // Moved to another parent, it leaves the first for good.
    auto other = std::make_shared<DisplayObjectContainer>();
    other->addChild(built->leaf);
    EXPECT_EQ(built->inner->numChildren(), 0);
    EXPECT_EQ(built->leaf->parent(), other);
}

TEST_F(DisplayObjectContainerTest, AContainerNeverSharedLeavesItsChildrenWithoutAParent) {
    auto leaf = box(0, 0, 1, 1, "leaf");
    auto other = std::make_shared<DisplayObjectContainer>();
    {
        // No shared pointer will ever own this object, so the child's parent stays null although
        // the child list holds it. The two directions are separate: contains goes by the list.
        DisplayObjectContainer onTheStack;
        onTheStack.addChild(leaf);
        EXPECT_EQ(leaf->parent(), nullptr); // nothing shared to point at yet
        EXPECT_TRUE(onTheStack.contains(leaf.get()));
        // Adding the container to its own child is still refused.
        auto nested = std::make_shared<DisplayObjectContainer>();
        onTheStack.addChild(nested);
        // The refused call still hands back its argument, so the return value alone does not tell
        // whether the child was added; the count does.
        EXPECT_EQ(nested->addChild(nested), nested);
        EXPECT_EQ(nested->numChildren(), 0);
    }
    EXPECT_EQ(leaf->parent(), nullptr);
    // After the stack container is gone, the leaf can join another parent as if it had never had
    // one.
    other->addChild(leaf);
    EXPECT_EQ(leaf->parent(), other);
    EXPECT_EQ(other->numChildren(), 1);
}

// The case name becomes part of the test's name, so it must be unique and made of letters and
// digits.
struct HitCase {
    const char* name;
    Point point;
    const char* expected; // name of the target, "" for the stage
};

class DisplayHitTest : public DisplayObjectContainerTest, public ::testing::WithParamInterface<HitCase> {
protected:
    // Later additions lie on top of earlier ones, so the order of the addChild calls decides the
    // expected targets. Most objects sit well apart in x, so a point meets just the rule it was
    // chosen for.
    void build() {
        // Drawn in this order: back, front (overlapping back), ghost (alpha 0 on top of back's right),
        // passThrough (not mouse-enabled, over front), sealed (mouseChildren off), hidden, masked.
        stage->addChild(box(0, 0, 100, 100, "back"));
        stage->addChild(box(50, 0, 100, 100, "front"));
        auto ghost = box(0, 0, 20, 20, "ghost");
        ghost->setAlpha(0);
        stage->addChild(ghost);
        auto pass = box(120, 0, 30, 30, "passThrough");
        // The shape's parent is the stage, yet (130, 10) is expected to reach front. The search
        // goes on to siblings underneath before it settles for the stage.
        pass->setMouseEnabled(false);
        stage->addChild(pass);
        auto sealed = std::make_shared<DisplayObjectContainer>();
        sealed->setName("sealed");
        sealed->setPosition(200, 0);
        // The point (210, 10) lies on the inner box, but the container is reported in its place.
        sealed->setMouseChildren(false);
        sealed->addChild(box(0, 0, 50, 50, "inner"));
        stage->addChild(sealed);
        auto open = std::make_shared<DisplayObjectContainer>();
        open->setName("open");
        open->setPosition(300, 0);
        auto innerOpen = box(0, 0, 50, 50, "innerOpen");
        open->addChild(innerOpen);
        stage->addChild(open);
        auto hidden = box(400, 0, 50, 50, "hidden");
        hidden->setVisible(false);
        stage->addChild(hidden);
        auto masked = box(500, 0, 100, 100, "masked");
        // The circle is in the object's own space, so its centre is at (550, 50) on the stage. The
        // point (503, 3) is 47 away on both axes, about 66 in all and beyond the radius of 50, so
        // it misses although it is inside the square.
        masked->setMask(Mask::circle(50, 50, 50));
        stage->addChild(masked);
        auto rotated = box(700, 0, 100, 10, "rotated");
        rotated->setRotation(90); // now covers x 690..700, y 0..100
        stage->addChild(rotated);
        // A list entry: a container drawing nothing itself, its picture taking no taps.
        auto entry = std::make_shared<DisplayObjectContainer>();
        entry->setName("entry");
        entry->setPosition(800, 200);
        auto picture = box(0, 0, 50, 50, "picture");
        // A tap on the picture at (810, 210) goes to the entry. At (870, 210), 70 to the right of
        // the entry's origin, the 50-wide picture is not hit and the entry alone has no area to
        // offer.
        picture->setMouseEnabled(false);
        entry->addChild(picture);
        stage->addChild(entry);
        // Two levels up: the nearest ancestor that takes taps gets them.
        auto outer = std::make_shared<DisplayObjectContainer>();
        outer->setName("outer");
        outer->setPosition(800, 300);
        auto middle = std::make_shared<DisplayObjectContainer>();
        middle->setName("middle");
        // With both deepPicture and middle refusing taps, the climb has to pass more than one
        // level before it reaches outer.
        middle->setMouseEnabled(false);
        auto deep = box(0, 0, 50, 50, "deepPicture");
        deep->setMouseEnabled(false);
        middle->addChild(deep);
        outer->addChild(middle);
        stage->addChild(outer);
    }
};

TEST_P(DisplayHitTest, TopmostMouseEnabledObjectTakesThePoint) {
    build();
    // A miss is reported as the stage itself and not as null, which is why the empty name is
    // compared with the stage object.
    auto hit = stage->objectUnderPoint(GetParam().point);
    const std::string expected = GetParam().expected;
    if (expected.empty())
        EXPECT_EQ(hit, stage);
    else {
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->name(), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Points, DisplayHitTest,
                         ::testing::Values(HitCase{"backAlone", {25, 50}, "back"},
                                           HitCase{"frontOverBack", {75, 50}, "front"},
                                           HitCase{"transparentStillTakesTaps", {10, 10}, "ghost"},
                                           HitCase{"notMouseEnabledPassesThrough", {130, 10}, "front"},
                                           HitCase{"mouseChildrenOffTargetsContainer", {210, 10}, "sealed"},
                                           HitCase{"childOfOpenContainer", {310, 10}, "innerOpen"},
                                           HitCase{"invisibleIsSkipped", {410, 10}, ""},
                                           HitCase{"insideCircleMask", {550, 50}, "masked"},
                                           HitCase{"outsideCircleMaskCorner", {503, 3}, ""},
                                           HitCase{"rotatedChild", {695, 50}, "rotated"},
                                           HitCase{"pictureTapGoesToItsEntry", {810, 210}, "entry"},
                                           HitCase{"nearestEnabledAncestor", {810, 310}, "outer"},
                                           HitCase{"besideThePictureNothing", {870, 210}, ""},
                                           HitCase{"nothing", {1000, 500}, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

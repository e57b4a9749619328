/*
 * Checks the display tree: the path of events, the lifetime of removed objects, conversion between
 * coordinate spaces, and what rendering sends out. The tests build a tree of a stage, a parent and
 * a child, and hang shapes below the child when they need something to draw. Rendering goes to a
 * RecordingRenderer, so expectations compare recorded rectangles, alphas and call counts instead
 * of pixels. The fixture gives a test its own Clock, which matters because a removed object is not
 * let go at once but at the end of the turn.
 */
#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/render/FilteredPictures.h"
#include "platform/render/RecordingRenderer.h"
#include "platform/timing/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Holds a shared reference to the three nodes, so taking the child off its parent does not free
// it; a test about lifetime must reset t.child as well.
struct Tree {
    std::shared_ptr<Stage> stage = Stage::create();
    std::shared_ptr<DisplayObjectContainer> parent = std::make_shared<DisplayObjectContainer>();
    std::shared_ptr<DisplayObjectContainer> child = std::make_shared<DisplayObjectContainer>();
    Tree() {
        stage->addChild(parent);
        parent->addChild(child);
    }
};

// A phase other than the three expected ones becomes "none", so it shows up as a mismatch in the
// log instead of passing unnoticed.
std::string phaseName(EventPhase p) {
    switch (p) {
    case EventPhase::Capturing:
        return "capture";
    case EventPhase::AtTarget:
        return "target";
    case EventPhase::Bubbling:
        return "bubble";
    default:
        return "none";
    }
}

class DisplayObjectTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::setCurrent(std::make_shared<Clock>()); }
    void TearDown() override {
        // Releases what the test removed while its clock is still current, so that nothing is
        // carried into the next test.
        DisplayObject::releaseRemovedObjects();
        Clock::setCurrent(nullptr);
    }

    // Listens on stage, parent and child in both phases, logging "<name>:<phase>".
    ConnectionBag listenEverywhere(Tree& t, std::vector<std::string>& log, const std::string& type) {
        // The caller has to keep the returned bag for as long as it wants the listeners, and the
        // log must outlive them because they hold it by reference.
        ConnectionBag bag;
        std::pair<std::string, DisplayObject*> nodes[] = {
            {"stage", t.stage.get()}, {"parent", t.parent.get()}, {"child", t.child.get()}};
        for (auto& [name, node] : nodes)
            for (bool capture : {true, false}) {
                ListenerOptions o;
                o.useCapture = capture;
                // The name is copied into the listener because the nodes array is gone when this
                // function returns.
                bag += node->addEventListener(
                    type, [&log, n = name](Event& e) { log.push_back(n + ":" + phaseName(e.eventPhase())); },
                    o);
            }
        return bag;
    }
};

TEST_F(DisplayObjectTest, BubblingEventRunsCaptureTargetAndBubblePhasesInOrder) {
    Tree t;
    std::vector<std::string> log;
    auto bag = listenEverywhere(t, log, "poke");
    Event e("poke", true);
    t.child->dispatchEvent(e);
    // The child has a capture and a non-capture listener, yet "child:target" appears once: a
    // capture listener is not called on the target itself.
    std::vector<std::string> expected{"stage:capture", "parent:capture", "child:target", "parent:bubble",
                                      "stage:bubble"};
    EXPECT_EQ(log, expected);
}

TEST_F(DisplayObjectTest, NonBubblingEventStopsAtTheTarget) {
    Tree t;
    std::vector<std::string> log;
    auto bag = listenEverywhere(t, log, "poke");
    Event e("poke", false);
    t.child->dispatchEvent(e);
    // Without bubbling the way down is unchanged, so the stage and the parent still hear the event
    // in their capture listeners.
    std::vector<std::string> expected{"stage:capture", "parent:capture", "child:target"};
    EXPECT_EQ(log, expected);
}

TEST_F(DisplayObjectTest, TargetAndCurrentTargetFollowThePath) {
    Tree t;
    std::vector<std::pair<EventDispatcher*, EventDispatcher*>> seen;
    // Both pointers are noted during the call, because currentTarget changes as the event moves
    // along.
    auto record = [&](Event& e) { seen.push_back({e.target(), e.currentTarget()}); };
    auto a = t.parent->addEventListener("poke", record);
    auto b = t.child->addEventListener("poke", record);
    Event e("poke", true);
    t.child->dispatchEvent(e);
    ASSERT_EQ(seen.size(), 2u);
    // The target remains the child while currentTarget moves up to the parent. The first type of
    // the pair is given, so the child's pointer converts by itself; the second is deduced and
    // needs the cast.
    EXPECT_EQ(seen[0],
              std::make_pair<EventDispatcher*>(t.child.get(), static_cast<EventDispatcher*>(t.child.get())));
    EXPECT_EQ(seen[1],
              std::make_pair<EventDispatcher*>(t.child.get(), static_cast<EventDispatcher*>(t.parent.get())));
}

// One way of stopping an event: immediate selects stopImmediatePropagation over stopPropagation,
// and name becomes the suffix of the test's name.
struct StopCase {
    const char* name;
    bool immediate;
    std::vector<std::string> expected;
};

class DisplayObjectStopTest : public DisplayObjectTest, public ::testing::WithParamInterface<StopCase> {};

// Two capture listeners sit on the parent and run in the order they were added. stopPropagation
// lets the second one finish, as it is on the same node, while stopImmediatePropagation silences
// it too. The child is reached in neither case.
TEST_P(DisplayObjectStopTest, StoppingInParentCaptureLimitsWhoHearsTheEvent) {
    Tree t;
    std::vector<std::string> log;
    ListenerOptions capture;
    capture.useCapture = true;
    ConnectionBag bag;
    bag += t.parent->addEventListener(
        "poke",
        [&](Event& e) {
            log.push_back("parent:first");
            if (GetParam().immediate)
                e.stopImmediatePropagation();
            else
                e.stopPropagation();
        },
        capture);
    bag += t.parent->addEventListener(
        "poke", [&](Event&) { log.push_back("parent:second"); }, capture);
    bag += t.child->addEventListener("poke", [&](Event&) { log.push_back("child"); });
    Event e("poke", true);
    t.child->dispatchEvent(e);
    EXPECT_EQ(log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Stops, DisplayObjectStopTest,
                         ::testing::Values(StopCase{"propagation", false, {"parent:first", "parent:second"}},
                                           StopCase{"immediate", true, {"parent:first"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DisplayObjectTest, PreventDefaultIsReportedOnlyForCancelableEvents) {
    Tree t;
    auto c = t.stage->addEventListener("poke", [](Event& e) { e.preventDefault(); });
    // The third argument makes the event cancelable. dispatchEvent then returns false after
    // preventDefault, while for the plain event the same listener changes nothing and the result
    // stays true.
    Event cancelable("poke", true, true);
    EXPECT_FALSE(t.child->dispatchEvent(cancelable));
    Event plain("poke", true, false);
    EXPECT_TRUE(t.child->dispatchEvent(plain));
}

TEST_F(DisplayObjectTest, ListenerRemovingItsOwnTargetKeepsItAliveAndTheBubblePathFixed) {
    Tree t;
    std::weak_ptr<DisplayObjectContainer> weakChild = t.child;
    std::vector<std::string> log;
    auto c1 = t.child->addEventListener("poke", [&](Event& e) {
        // The child drops itself off the tree and the test's last reference with it.
        t.parent->removeChild(static_cast<DisplayObject*>(e.currentTarget()));
        t.child.reset();
        log.push_back("child");
    });
    auto c2 = t.child->addEventListener("poke", [&](Event&) { log.push_back("child:second"); });
    auto c3 = t.parent->addEventListener("poke", [&](Event&) { log.push_back("parent"); });
    auto c4 = t.stage->addEventListener("poke", [&](Event&) { log.push_back("stage"); });
    {
        // Keeps the child alive for the call, since the listener resets t.child. The reference
        // ends with this block, so the later check that the child still exists rests on the
        // delayed release and not on the test.
        auto keep = weakChild.lock();
        Event e("poke", true);
        keep->dispatchEvent(e);
    }
    // The path is settled before the listeners run: the parent and the stage hear the event
    // although the child has left the tree, and the child's second listener still gets its turn.
    std::vector<std::string> expected{"child", "child:second", "parent", "stage"};
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(weakChild.expired()) << "released only at the end of the turn";
    EXPECT_EQ(t.parent->numChildren(), 0);
    Clock::current().runDeferred();
    EXPECT_TRUE(weakChild.expired());
}

TEST_F(DisplayObjectTest, StageEndTurnReleasesRemovedObjects) {
    Tree t;
    std::weak_ptr<DisplayObjectContainer> weakChild = t.child;
    t.parent->removeChild(t.child);
    t.child.reset();
    EXPECT_FALSE(weakChild.expired());
    // Ending the turn through the stage frees the object without the test calling runDeferred.
    t.stage->endTurn();
    EXPECT_TRUE(weakChild.expired());
}

// A placement of the child and one point written in both spaces. The test maps it in both
// directions, so local and global must describe the same point, with the parent at (100, 50).
struct ConversionCase {
    const char* name;
    float x, y, scaleX, scaleY, rotation;
    Point local;
    Point global;
};

class DisplayObjectConversionTest : public DisplayObjectTest,
                                    public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(DisplayObjectConversionTest, LocalAndGlobalPointsMapBothWays) {
    const auto& c = GetParam();
    Tree t;
    t.parent->setPosition(100, 50);
    t.child->setPosition(c.x, c.y);
    t.child->setScale(c.scaleX, c.scaleY);
    t.child->setRotation(c.rotation);
    const Point g = t.child->localToGlobal(c.local);
    // Compared with a tolerance, since a rotation by 90 degrees goes through floating point and
    // need not come out exact.
    EXPECT_NEAR(g.x, c.global.x, 1e-3);
    EXPECT_NEAR(g.y, c.global.y, 1e-3);
    const Point back = t.child->globalToLocal(c.global);
    EXPECT_NEAR(back.x, c.local.x, 1e-3);
    EXPECT_NEAR(back.y, c.local.y, 1e-3);
}

// A point is scaled, then rotated, then moved. For "scaled", x is 100 + 10 + 5 * 2 = 120 and y is
// 50 + 20 + 5 * 3 = 85. For "scaledAndRotated", (0, 5) grows to (0, 10), turns to (-10, 0), and
// the child's offset of 10 brings it back to the parent's origin at (100, 50).
INSTANTIATE_TEST_SUITE_P(Transforms, DisplayObjectConversionTest,
                         ::testing::Values(ConversionCase{"moved", 10, 20, 1, 1, 0, {5, 5}, {115, 75}},
                                           ConversionCase{"scaled", 10, 20, 2, 3, 0, {5, 5}, {120, 85}},
                                           // 90 degrees clockwise on screen: local +x points down.
                                           ConversionCase{"rotated", 0, 0, 1, 1, 90, {10, 0}, {100, 60}},
                                           ConversionCase{
                                               "scaledAndRotated", 10, 0, 2, 2, 90, {0, 5}, {100, 50}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DisplayObjectTest, BoundsInAnySpaceFollowScaleAndRotation) {
    Tree t;
    auto box = std::make_shared<Shape>();
    box->graphics().fillRect(0, 0, 40, 20, 0xFF0000);
    t.child->addChild(box);
    t.parent->setPosition(100, 100);
    t.child->setPosition(10, 0);
    t.child->setScale(2);
    // The same box in three spaces. In its own, no transform counts; in the parent's, the child's
    // scale and offset give 80 by 40 at x 10; with nullptr the parent's position is added too,
    // giving (110, 100).
    EXPECT_EQ(box->getBounds(box.get()), (Rect{0, 0, 40, 20}));
    EXPECT_EQ(box->getBounds(t.parent.get()), (Rect{10, 0, 80, 40}));
    EXPECT_EQ(box->getBounds(nullptr), (Rect{110, 100, 80, 40}));
    t.child->setRotation(90);
    // The scaled box of 80 by 40 turns clockwise about the child's origin and covers x from -40 to
    // 0 and y from 0 to 80. The child's offset of 10 moves the left edge to -30, and width and
    // height trade places.
    const Rect r = box->getBounds(t.parent.get());
    EXPECT_NEAR(r.x, -30, 1e-3);
    EXPECT_NEAR(r.y, 0, 1e-3);
    EXPECT_NEAR(r.width, 40, 1e-3);
    EXPECT_NEAR(r.height, 80, 1e-3);
    // The container's measured size is the size of what it holds, in its own space.
    EXPECT_FLOAT_EQ(t.child->width(), 40);
    EXPECT_FLOAT_EQ(t.child->height(), 20);
}

TEST_F(DisplayObjectTest, RenderingPassesTransformAndAlphaDownAndSkipsHiddenObjects) {
    Tree t;
    auto box = std::make_shared<Shape>();
    box->graphics().fillRect(0, 0, 10, 10, 0x00FF00);
    auto hidden = std::make_shared<Shape>();
    hidden->graphics().fillRect(0, 0, 10, 10, 0x0000FF);
    hidden->setVisible(false);
    t.child->addChild(box);
    t.child->addChild(hidden);
    t.parent->setPosition(100, 0);
    t.parent->setAlpha(0.5f);
    t.child->setScale(2);
    t.child->setAlpha(0.5f);
    RecordingRenderer r;
    t.stage->render(r);
    auto fills = r.callsOf(RecordingRenderer::Call::Kind::FillRect);
    // The hidden shape records no fill. The visible one is 10 wide, doubled by the child's scale,
    // and its alpha is the product down the tree: 0.5 * 0.5 = 0.25.
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].outputRect, (Rect{100, 0, 20, 20}));
    EXPECT_FLOAT_EQ(fills[0].alpha, 0.25f);
}

TEST_F(DisplayObjectTest, RectangleMaskClipsAndEllipseMaskDrawsOffScreenOnce) {
    Tree t;
    auto box = std::make_shared<Shape>();
    box->graphics().fillRect(0, 0, 100, 100, 0x00FF00);
    t.child->addChild(box);
    t.child->setPosition(10, 10);
    t.child->setMask(Mask::rectangle(0, 0, 50, 40));
    RecordingRenderer r;
    t.stage->render(r);
    auto clips = r.callsOf(RecordingRenderer::Call::Kind::PushClip);
    ASSERT_EQ(clips.size(), 1u);
    // The mask is given in the child's own space, so its position of (10, 10) shifts the clip. A
    // rectangle needs no off-screen picture.
    EXPECT_EQ(clips[0].dst, (Rect{10, 10, 50, 40}));

    t.child->setMask(Mask::circle(50, 50, 20));
    // Forgets the calls recorded so far, so that the counts below belong to the next render alone.
    r.reset();
    t.stage->render(r);
    EXPECT_EQ(r.callsOf(RecordingRenderer::Call::Kind::PushTarget).size(), 1u);
    auto draws = r.outputTextureDraws();
    ASSERT_EQ(draws.size(), 1u);
    // The circle around (50, 50) with radius 20 spans 30 to 70 in the child's space. Its position
    // adds 10, so the picture covers just the 40 by 40 area under the mask and not the whole box.
    EXPECT_EQ(draws[0].outputRect, (Rect{40, 40, 40, 40}));

    // Unchanged: the cached picture is drawn again without off-screen work.
    r.reset();
    t.stage->render(r);
    EXPECT_EQ(r.callsOf(RecordingRenderer::Call::Kind::PushTarget).size(), 0u);
    EXPECT_EQ(r.outputTextureDraws().size(), 1u);

    // A change inside the subtree remakes it.
    box->setX(1);
    r.reset();
    t.stage->render(r);
    EXPECT_EQ(r.callsOf(RecordingRenderer::Call::Kind::PushTarget).size(), 1u);
}

TEST_F(DisplayObjectTest, FilteredObjectIsDrawnWithRoomForTheFilter) {
    Tree t;
    auto box = std::make_shared<Shape>();
    box->graphics().fillRect(0, 0, 20, 10, 0xFFFFFF);
    t.child->addChild(box);
    GlowFilter glow;
    glow.blurX = glow.blurY = 8; // reaches 4 pixels out
    t.child->setFilters({glow});
    RecordingRenderer r;
    t.stage->render(r);
    auto draws = r.outputTextureDraws();
    ASSERT_EQ(draws.size(), 1u);
    // The glow adds 4 pixels on each side: 20 by 10 becomes 28 by 18, and the origin moves to (-4,
    // -4).
    EXPECT_EQ(draws[0].outputRect, (Rect{-4, -4, 28, 18}));
    t.child->clearFilters();
    r.reset();
    t.stage->render(r);
    EXPECT_TRUE(r.outputTextureDraws().empty());
    // With the filter gone the box is filled directly, with no picture in between.
    EXPECT_EQ(r.callsOf(RecordingRenderer::Call::Kind::FillRect).size(), 1u);
}

// A filtered shape made again finds the picture kept for the same drawing without drawing it first;
// another drawing, or the same one at another size, is drawn.
TEST_F(DisplayObjectTest, AFilteredShapeMadeAgainIsNotDrawnBeforeItsKeptPictureIsFound) {
    // The store is shared beyond this test, so a picture kept earlier could make the first case a
    // hit. It is cleared again at the end to leave nothing for later tests.
    FilteredPictures::shared().clear();
    Tree t;
    GlowFilter glow;
    glow.blurX = glow.blurY = 8;
    struct Case {
        const char* what;
        std::uint32_t rgb;
        float x, width;
        bool drawn;
    };
    const Case cases[] = {
        {"the first", 0xFFFFFF, 0, 20, true},
        {"made again", 0xFFFFFF, 0, 20, false},
        {"moved: the same pixels", 0xFFFFFF, 30, 20, false},
        {"another colour", 0xFF0000, 0, 20, true},
        {"another size", 0xFFFFFF, 0, 24, true},
    };
    for (const auto& c : cases) {
        // A new shape in each round has no cached picture of its own, so a round without drawing
        // must have found its picture in the shared store.
        auto shape = std::make_shared<Shape>();
        shape->graphics().fillRect(0, 0, c.width, 10, c.rgb);
        shape->setX(c.x);
        shape->setFilters({glow});
        t.child->addChild(shape);
        RecordingRenderer r;
        t.stage->render(r);
        // An off-screen target is pushed when the picture has to be made. Whether made or found,
        // the picture is then drawn once to the output.
        EXPECT_EQ(r.callsOf(RecordingRenderer::Call::Kind::PushTarget).size(), c.drawn ? 1u : 0u) << c.what;
        EXPECT_EQ(r.outputTextureDraws().size(), 1u) << c.what;
        // Taken off again so that the next round renders one shape and the count of one texture
        // draw holds.
        t.child->removeChild(shape);
    }
    FilteredPictures::shared().clear();
}

TEST_F(DisplayObjectTest, DrawToTextureReplacesTheSourcePlacement) {
    Tree t;
    auto box = std::make_shared<Shape>();
    box->graphics().fillRect(0, 0, 20, 10, 0xFFFFFF);
    t.child->addChild(box);
    // Far outside the 20 by 10 texture. The fill is still expected at (0, 0), so the child's own
    // position must be left out of the drawing.
    t.child->setPosition(300, 300);
    RecordingRenderer r;
    auto tex = Stage::drawToTexture(r, *t.child, 20, 10);
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 20);
    auto fills = r.callsOf(RecordingRenderer::Call::Kind::FillRect);
    ASSERT_EQ(fills.size(), 1u);
    // A depth of 1 shows that the fill went into the off-screen target and not to the output.
    EXPECT_EQ(fills[0].targetDepth, 1);
    EXPECT_EQ(fills[0].outputRect, (Rect{0, 0, 20, 10}));
    EXPECT_FALSE(t.stage->drawToTexture(*t.child, 20, 10)) << "no renderer given to the stage";
}

} // namespace

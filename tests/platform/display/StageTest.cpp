/*
 * Drives a stage with mouse events, touches and direct pointer calls over two boxes, and checks
 * which events come out, in what order and with which coordinates. The fixture's listeners write
 * "name:type" into a shared log and keep a copy of the latest event, so a test sends input and
 * then compares one list. Other tests cover bubbling to the stage, the order of layout passes, and
 * the flag that tells whether the tree changed since it was last rendered.
 */
#include "platform/display/Stage.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/render/RecordingRenderer.h"
#include "platform/timing/Clock.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace platform;

namespace {

class StageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::setCurrent(std::make_shared<Clock>());
        // The boxes are 100 x 100, so a covers 100 to 200 across and b 300 to 400, both 100 to 200
        // down. The coordinates in the tests rely on this.
        a = makeBox(100, 100, "a");
        b = makeBox(300, 100, "b");
        stage->addChild(a);
        stage->addChild(b);
        for (auto& o : {a, b})
            for (const char* type :
                 {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK,
                  MouseEvent::RELEASE_OUTSIDE, MouseEvent::ROLL_OVER, MouseEvent::ROLL_OUT})
                bag += o->on<MouseEvent>(type, [this, o, type](MouseEvent& e) {
                    // Logs what is aimed at the box itself, not what merely passes through it.
                    if (e.target() != o.get()) return;
                    log.push_back(o->name() + ":" + type);
                    // Copied, because the tests read it after the dispatch is over.
                    last = e;
                });
    }
    void TearDown() override {
        // The listeners hold shared pointers to the very boxes they listen on, a cycle that lasts
        // until the connections are dropped.
        bag.clear();
        DisplayObject::releaseRemovedObjects();
        Clock::setCurrent(nullptr);
    }
    static std::shared_ptr<Shape> makeBox(float x, float y, const std::string& name) {
        auto s = std::make_shared<Shape>();
        s->graphics().fillRect(0, 0, 100, 100, 0xFFFFFF);
        s->setPosition(x, y);
        s->setName(name);
        return s;
    }
    // Motion and button data are different members of the SDL_Event union, so the type decides
    // which one is filled. Passing SDL_TOUCH_MOUSEID as which marks a mouse event that SDL made
    // from a touch.
    static SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.which = which;
        }
        return e;
    }
    // x and y are fractions of the window from 0 to 1, not pixels. The ids are the same in each
    // call, so a down and an up belong to one finger.
    static SDL_Event finger(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 7;
        return e;
    }

    // Created with the fixture, before SetUp sets the clock.
    std::shared_ptr<Stage> stage = Stage::create();
    std::shared_ptr<Shape> a, b;
    std::vector<std::string> log;
    MouseEvent last{"", {}, {}};
    ConnectionBag bag;
};

TEST_F(StageTest, PressAndReleaseOnOneObjectIsAClickWithLocalCoordinates) {
    // No motion comes first: the press itself brings the pointer onto a, hence the rollOver before
    // the mouseDown.
    stage->handleSdlEvent(mouse(SDL_MOUSEBUTTONDOWN, 150, 120));
    stage->handleSdlEvent(mouse(SDL_MOUSEBUTTONUP, 160, 130));
    EXPECT_EQ(log, (std::vector<std::string>{"a:rollOver", "a:mouseDown", "a:mouseUp", "a:click"}));
    EXPECT_FLOAT_EQ(last.stageX, 160);
    // Box a starts at 100, 100, so 160, 130 on the stage is 60, 30 inside it.
    EXPECT_FLOAT_EQ(last.localX, 60);
    EXPECT_FLOAT_EQ(last.localY, 30);
}

TEST_F(StageTest, ReleaseOverAnotherObjectIsNoClick) {
    stage->handleSdlEvent(mouse(SDL_MOUSEBUTTONDOWN, 150, 120));
    stage->handleSdlEvent(mouse(SDL_MOUSEMOTION, 350, 120));
    // The release goes to b, under the pointer, while a, where the press began, hears of it as
    // releaseOutside. Neither gets a click.
    stage->handleSdlEvent(mouse(SDL_MOUSEBUTTONUP, 350, 120));
    EXPECT_EQ(log, (std::vector<std::string>{"a:rollOver", "a:mouseDown", "a:rollOut", "b:rollOver",
                                             "b:mouseUp", "a:releaseOutside"}));
}

TEST_F(StageTest, TouchIsScaledToTheStageAndSynthesisedMouseEventsAreIgnored) {
    // 150/1024 and 120/600 of the stage.
    EXPECT_TRUE(stage->handleSdlEvent(finger(SDL_FINGERDOWN, 150.f / 1024.f, 120.f / 600.f)));
    // Sent over b in the middle of the touch: if it were let through, b would show up in the log.
    EXPECT_FALSE(stage->handleSdlEvent(mouse(SDL_MOUSEBUTTONDOWN, 350, 120, SDL_TOUCH_MOUSEID)));
    // Lifting the finger also rolls out of a, since no pointer is left over it; a mouse release
    // keeps it rolled over.
    EXPECT_TRUE(stage->handleSdlEvent(finger(SDL_FINGERUP, 150.f / 1024.f, 120.f / 600.f)));
    EXPECT_EQ(log,
              (std::vector<std::string>{"a:rollOver", "a:mouseDown", "a:mouseUp", "a:click", "a:rollOut"}));
    EXPECT_TRUE(last.fromTouch);
    EXPECT_NEAR(last.localX, 50, 1e-3);
}

TEST_F(StageTest, ObjectRemovedByItsPressIsNotClicked) {
    // The box leaves the stage during mouseUp, just before its click would be due.
    auto c = a->addEventListener(MouseEvent::MOUSE_UP, [&](Event&) { stage->removeChild(a); });
    stage->pointerDown({150, 150});
    stage->pointerUp({150, 150});
    EXPECT_EQ(log, (std::vector<std::string>{"a:rollOver", "a:mouseDown", "a:mouseUp"}));
}

TEST_F(StageTest, BubblingPointerEventsReachTheStageAndEmptySpaceTargetsIt) {
    std::vector<EventDispatcher*> targets;
    auto c =
        stage->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event& e) { targets.push_back(e.target()); });
    stage->pointerDown({150, 150});
    stage->pointerUp({150, 150});
    // Neither box lies here, so the stage itself is the target.
    stage->pointerDown({900, 500});
    stage->pointerUp({900, 500});
    EXPECT_EQ(targets, (std::vector<EventDispatcher*>{a.get(), stage.get()}));
}

TEST_F(StageTest, LayoutPassesRunInOrderUntilDisconnected) {
    std::vector<int> runs;
    auto first = stage->onLayout([&] { runs.push_back(1); });
    auto second = stage->onLayout([&] { runs.push_back(2); });
    stage->layout();
    // Dropping the connection ends the first pass, so the second layout adds just another 2.
    first.reset();
    stage->layout();
    EXPECT_EQ(runs, (std::vector<int>{1, 2, 2}));
}

// An unchanged tree is not drawn again, so every change anywhere below the stage must show.
TEST_F(StageTest, EveryChangeBelowTheStageAsksForADrawing) {
    auto holder = std::make_shared<DisplayObjectContainer>();
    auto picture = std::make_shared<Bitmap>();
    auto box = makeBox(0, 0, "deep");
    holder->addChild(picture);
    // Added after the picture, at index 1, so moving it to index 0 later is a real change.
    holder->addChild(box);
    stage->addChild(holder);
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The changes run in this order on one tree and build on each other. From "hide" on the box is
    // invisible, yet its changes must still count, and "removal" has to follow the cases that
    // alter the box.
    const Case cases[] = {
        {"move", [&] { box->setX(5); }},
        {"scale", [&] { holder->setScale(2); }},
        {"alpha", [&] { box->setAlpha(0.5f); }},
        {"hide", [&] { box->setVisible(false); }},
        {"drawing", [&] { box->graphics().fillRect(0, 0, 10, 10, 0xFF0000); }},
        {"filters", [&] { box->setFilters({GlowFilter{}}); }},
        {"mask",
         [&] {
             box->setMask(Mask{Mask::Shape::Rectangle, Rect{0, 0, 5, 5}});
         }},
        {"picture", [&] { picture->setTexture(Texture::blank(4, 4)); }},
        {"source rectangle",
         [&] {
             picture->setSourceRect(Rect{0, 0, 2, 2});
         }},
        {"child order", [&] { holder->setChildIndex(box, 0); }},
        {"removal", [&] { holder->removeChild(box.get()); }},
        {"stage colour",
         [&] {
             stage->setBackgroundColor(Color{1, 2, 3, 255});
         }},
    };
    RecordingRenderer renderer;
    stage->render(renderer);
    EXPECT_FALSE(stage->changedSinceRender());
    for (const auto& c : cases) {
        c.change();
        EXPECT_TRUE(stage->changedSinceRender()) << c.what;
        // Clears the flag, so that the next case cannot pass on a change left over from this one.
        stage->render(renderer);
        EXPECT_FALSE(stage->changedSinceRender()) << c.what;
    }
    stage->setBackgroundColor(Color{1, 2, 3, 255});
    EXPECT_FALSE(stage->changedSinceRender()) << "the same colour again changes nothing";
}

} // namespace

// The render pass leaves out what lies wholly outside the window or the clip in force, by the
// drawing's real reach (children, filters, text running past its box), and walks a long row of
// children only where it is in view.

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Label.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/display/TextMeasurer.h"
#include "platform/render/RecordingRenderer.h"
#include "platform/timing/Clock.h"
#include "support/FakeTextMeasurer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

using Call = RecordingRenderer::Call;

class DrawCullingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::setCurrent(std::make_shared<Clock>());
        TextMeasurer::setCurrent(std::make_shared<test::FakeTextMeasurer>());
    }
    void TearDown() override {
        stage.reset();
        DisplayObject::releaseRemovedObjects();
        TextMeasurer::setCurrent(nullptr);
        Clock::setCurrent(nullptr);
    }

    static std::shared_ptr<Shape> box(float x, float width = 10) {
        auto s = std::make_shared<Shape>();
        s->graphics().fillRect(0, 0, width, 10, 0xFFFFFF);
        s->setX(x);
        return s;
    }
    // The draws that reach the output, texture and fill alike, on a 1024 x 600 stage.
    std::vector<Call> frame() {
        RecordingRenderer r;
        stage->render(r);
        std::vector<Call> out;
        for (const auto& c : r.calls())
            if (c.targetDepth == 0 && (c.kind == Call::Kind::Texture || c.kind == Call::Kind::FillRect))
                out.push_back(c);
        return out;
    }
    // Every draw lands, at least in part, inside the clip in force when it was made.
    static void expectNothingOutsideItsClip(const RecordingRenderer& r) {
        std::vector<Rect> clips{{0, 0, float(r.outputWidth()), float(r.outputHeight())}};
        for (const auto& c : r.calls()) {
            if (c.targetDepth != 0) continue;
            if (c.kind == Call::Kind::PushClip) clips.push_back(c.dst);
            if (c.kind == Call::Kind::PopClip && clips.size() > 1) clips.pop_back();
            if (c.kind == Call::Kind::Texture || c.kind == Call::Kind::FillRect) {
                EXPECT_FALSE(c.outputRect.intersected(clips.back()).isEmpty())
                    << "drawn at " << c.outputRect.x << "," << c.outputRect.y << " outside its clip";
            }
        }
    }

    std::shared_ptr<Stage> stage = Stage::create();
};

struct Placement {
    const char* name;
    bool drawn;
    // Puts the 10 x 10 box (or what stands for it) somewhere under the stage.
    std::function<void(Stage&)> place;
};

TEST_F(DrawCullingTest, WhatReachesIntoTheWindowOrItsClipIsDrawnAndNothingElse) {
    GlowFilter wideGlow;
    wideGlow.blurX = wideGlow.blurY = 40; // reaches 20 pixels out
    const std::vector<Placement> cases{
        {"inside the window", true, [](Stage& s) { s.addChild(box(500)); }},
        {"partly inside its right edge", true, [](Stage& s) { s.addChild(box(1020)); }},
        {"wholly right of the window", false, [](Stage& s) { s.addChild(box(1040)); }},
        {"wholly above the window", false,
         [](Stage& s) {
             auto b = box(500);
             b->setY(-30);
             s.addChild(b);
         }},
        {"its glow reaching in", true,
         [&](Stage& s) {
             auto b = box(1030);
             b->setFilters({wideGlow});
             s.addChild(b);
         }},
        {"a child's glow reaching in through its parent", true,
         [&](Stage& s) {
             auto parent = std::make_shared<DisplayObjectContainer>();
             auto b = box(1030);
             b->setFilters({wideGlow});
             parent->addChild(b);
             s.addChild(parent);
         }},
        {"brought in by its parent's scale", true,
         [](Stage& s) {
             auto parent = std::make_shared<DisplayObjectContainer>();
             parent->addChild(box(2000));
             parent->setScale(0.5f);
             s.addChild(parent);
         }},
        {"outside its parent's mask", false,
         [](Stage& s) {
             auto parent = std::make_shared<DisplayObjectContainer>();
             parent->setMask(Mask::rectangle(0, 0, 100, 100));
             parent->addChild(box(150));
             s.addChild(parent);
         }},
        {"inside its parent's mask", true,
         [](Stage& s) {
             auto parent = std::make_shared<DisplayObjectContainer>();
             parent->setMask(Mask::rectangle(0, 0, 100, 100));
             parent->addChild(box(50));
             s.addChild(parent);
         }},
        {"a right-aligned text running left out of its box into the window", true,
         [](Stage& s) {
             auto label = std::make_shared<Label>("a text longer than its box");
             label->setMultiline(false);
             label->setTextAlign(TextAlign::Right);
             label->setFontSize(20);
             label->setWidth(10);
             label->setX(1030);
             s.addChild(label);
         }},
    };
    for (const auto& c : cases) {
        stage = Stage::create();
        c.place(*stage);
        RecordingRenderer r;
        stage->render(r);
        const bool drewSomething =
            !r.callsOf(Call::Kind::Texture).empty() || !r.callsOf(Call::Kind::FillRect).empty();
        EXPECT_EQ(drewSomething, c.drawn) << c.name;
        if (!c.drawn) expectNothingOutsideItsClip(r);
    }
}

TEST_F(DrawCullingTest, ALongRowIsDrawnOnlyWhereItIsInViewInItsOrderEvenRightAfterAMove) {
    // A window 295 wide over a row of 200 boxes 40 wide, one every 50 pixels, as a scroller holds a
    // strip.
    auto window = std::make_shared<DisplayObjectContainer>();
    window->setPosition(100, 100);
    window->setMask(Mask::rectangle(0, 0, 295, 50));
    auto row = std::make_shared<DisplayObjectContainer>();
    std::vector<std::shared_ptr<Shape>> boxes;
    for (int i = 0; i < 200; ++i) {
        boxes.push_back(box(float(i * 50), 40));
        row->addChild(boxes.back());
    }
    window->addChild(row);
    stage->addChild(window);

    // The boxes that meet the window, at the row's place, left to right.
    auto expected = [&] {
        std::vector<Rect> out;
        for (const auto& b : boxes) {
            const Rect r = b->getBounds(nullptr);
            if (!r.intersected({100, 100, 295, 50}).isEmpty()) out.push_back(r);
        }
        return out;
    };
    auto drawn = [&] {
        std::vector<Rect> out;
        for (const auto& c : frame())
            out.push_back(c.outputRect);
        return out;
    };
    EXPECT_EQ(drawn().size(), 6u) << "boxes 0 to 5 meet the window";
    EXPECT_EQ(drawn(), expected());

    // Moved by a fraction, as a finger drags it: the boxes now in view are drawn in this frame.
    row->setX(-4321);
    EXPECT_EQ(drawn(), expected());
    EXPECT_EQ(drawn().front().x, 100 - 4321 + 86 * 50);

    // A box far to the left grows into view; one in view is hidden: the row's order no longer
    // holds, and each box is still drawn exactly when it shows.
    boxes[3]->graphics().clear();
    boxes[3]->graphics().fillRect(0, 0, 4600, 10, 0xFF0000);
    boxes[88]->setVisible(false);
    std::vector<Rect> want;
    for (const auto& r : expected())
        if (r != boxes[88]->getBounds(nullptr)) want.push_back(r);
    ASSERT_EQ(want.size(), 7u);
    EXPECT_EQ(want.front(), (Rect{100 - 4321 + 150, 100, 4600, 10})) << "the grown box, first in the row";
    EXPECT_EQ(drawn(), want);

    RecordingRenderer r;
    stage->render(r);
    expectNothingOutsideItsClip(r);
}

} // namespace

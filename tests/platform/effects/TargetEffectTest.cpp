/*
 * Animates properties of a real display object on a simulated clock and reads them back from the
 * object. The first case runs three effects in one delayed group, and the second destroys targets
 * while their effects are running. Effects must not keep their target alive: the tests rely on
 * dropping their own reference being enough to destroy it.
 */
#include "platform/display/DisplayObjectContainer.h"
#include "platform/effects/Fade.h"
#include "platform/effects/Move.h"
#include "platform/effects/Parallel.h"
#include "platform/effects/Scale.h"

#include <gtest/gtest.h>

#include <memory>

using namespace platform;

namespace {

class TargetEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<Clock>();
        Clock::setCurrent(clock);
        target = std::make_shared<DisplayObjectContainer>();
    }
    // The target and any removed display objects are released while the clock is still current;
    // the clock is cleared last.
    void TearDown() override {
        target.reset();
        DisplayObject::releaseRemovedObjects();
        Clock::setCurrent(nullptr);
    }
    std::shared_ptr<Clock> clock;
    std::shared_ptr<DisplayObjectContainer> target;
};

TEST_F(TargetEffectTest, MoveScaleAndFadeTogetherWithUnsetEndsKeptFromTheStart) {
    target->setPosition(360, 40);
    target->setAlpha(0.5f);
    auto move = std::make_shared<Move>(target);
    move->xTo = 120.0f; // y unset: stays 40
    auto scale = std::make_shared<Scale>(target);
    scale->scaleXFrom = 0.5f;
    scale->scaleXTo = 1.0f;
    scale->scaleYFrom = 0.5f;
    scale->scaleYTo = 1.0f;
    auto fade = std::make_shared<Fade>(target);
    fade->alphaTo = 1.0f;
    auto group = std::make_shared<Parallel>();
    for (auto e : std::initializer_list<std::shared_ptr<Effect>>{move, scale, fade}) {
        e->setDuration(600);
        group->addChild(e);
    }
    group->setStartDelay(500);
    group->play();
    clock->advance(499);
    // Scale is still 1 although its start value is 0.5: a delayed effect must not write its start
    // value early.
    EXPECT_EQ(target->x(), 360); // nothing before the delay has passed
    EXPECT_EQ(target->scaleX(), 1);
    // The clock is now at 800, which is 300 of 600 ms after the delay. So x is halfway from 360 to
    // 120, at 240, and alpha, whose unset start is taken from the object, is halfway from 0.5 to
    // 1.
    clock->advance(301); // halfway, on a frame tick
    EXPECT_FLOAT_EQ(target->x(), 240);
    EXPECT_FLOAT_EQ(target->y(), 40);
    EXPECT_FLOAT_EQ(target->scaleY(), 0.75f);
    EXPECT_FLOAT_EQ(target->alpha(), 0.75f);
    clock->advance(1000);
    EXPECT_FLOAT_EQ(target->x(), 120);
    EXPECT_FLOAT_EQ(target->scaleX(), 1);
    EXPECT_FLOAT_EQ(target->alpha(), 1);
}

TEST_F(TargetEffectTest, AnEffectWhoseTargetDiesStopsAndSendsItsEnd) {
    auto fade = std::make_shared<Fade>(target);
    fade->alphaFrom = 1.0f;
    fade->alphaTo = 0.0f;
    fade->setDuration(1200);
    int ends = 0;
    auto c = fade->addEventListener(EffectEvent::EFFECT_END, [&](Event&) { ++ends; });
    fade->play();
    clock->advance(300);
    target.reset();
    // This runs well past the 1200 ms duration, so a second end sent at the normal finish would be
    // counted too.
    clock->advance(2000);
    EXPECT_FALSE(fade->isPlaying());
    EXPECT_EQ(ends, 1);

    // Inside a group the dead target's part is skipped and the group runs on.
    auto other = std::make_shared<DisplayObjectContainer>();
    auto gone = std::make_shared<DisplayObjectContainer>();
    auto group = std::make_shared<Parallel>();
    auto m1 = std::make_shared<Move>(gone);
    m1->xTo = 50.0f;
    auto m2 = std::make_shared<Move>(other);
    m2->xTo = 50.0f;
    group->addChild(m1);
    group->addChild(m2);
    group->play();
    // The target goes only after play(), so the group meets the loss while running. No duration
    // was set on the moves, so the final check also needs their default to fit within 600 ms.
    gone.reset();
    clock->advance(600);
    EXPECT_EQ(other->x(), 50);
}

} // namespace

/*
 * Drives an AnimatedSpriteSheet on a test stage with a hand-moved clock and checks which frame it
 * draws, which index comes next and which start and end events it sends. A test sets a sheet, lets
 * turn() settle the layout, starts playback and then takes frame() steps. The view, the recorded
 * event names and a tick counter are shared through the fixture. drawnSource().x tells which frame
 * is on show, while currentFrame() is the index the next step will draw.
 */
#include "../SheetTestSupport.h"

#include "kivora/mobile/components/spriteSheet/AnimatedSpriteSheet.h"

#include <gtest/gtest.h>

using namespace kivora::mobile;
using kivora::mobile::test::SheetFixture;

namespace {

// Frame i sits at x = 10 * i; the three middle entries are equal and share one object.
const char* FIVE = R"(<TextureAtlas>
    <SubTexture name="a" x="0" y="0" width="10" height="10"/>
    <SubTexture name="b" x="10" y="0" width="12" height="10"/>
    <SubTexture name="b" x="10" y="0" width="12" height="10"/>
    <SubTexture name="b" x="10" y="0" width="12" height="10"/>
    <SubTexture name="c" x="40" y="0" width="10" height="14"/>
</TextureAtlas>)";

class AnimatedSpriteSheetTest : public SheetFixture {
protected:
    // The base fixture goes first, because the clock and the stage used below come from it. The
    // tick counter has its own clock listener, so ticks are counted even while the view is
    // stopped.
    void SetUp() override {
        SheetFixture::SetUp();
        frameTicks = clock->onFrame([this] { ++ticks; });
        view = std::make_shared<AnimatedSpriteSheet>();
        // The type is captured by value because the listeners outlive the loop. release() gives up
        // the returned handle, so the listeners stay attached.
        for (const char* type : {AnimatedSpriteSheet::ANIM_START, AnimatedSpriteSheet::ANIM_END})
            view->addEventListener(type, [this, type](platform::Event&) { events.push_back(type); })
                .release();
        stage->addChild(view);
    }
    std::shared_ptr<SpriteSheetData> sheet(const std::string& atlas, bool withBitmap = true) {
        // Without a bitmap the image asset is empty, but the atlas set below still supplies the
        // frames.
        auto s = std::make_shared<SpriteSheetData>(
            withBitmap ? EmbeddedAsset::atPath("sheet.png") : EmbeddedAsset{}, EmbeddedAsset{}, false);
        s->setAtlas(atlas);
        return s;
    }
    // One display-frame step; answers whether the view redrew.
    bool frame() {
        auto revision = view->contentRevision();
        int before = ticks;
        // The clock moves 1 ms at a time, so the loop stops right at the next tick and needs no
        // knowledge of the frame length. It relies on the clock going on to deliver ticks.
        while (ticks == before)
            clock->advance(1);
        return view->contentRevision() != revision;
    }
    void playNow() {
        // The turn gives a start that play() puts off the chance to happen before the first
        // frame() step.
        view->play();
        turn();
    }

    std::shared_ptr<AnimatedSpriteSheet> view;
    std::vector<std::string> events;
    platform::Connection frameTicks;
    int ticks = 0;
};

TEST_F(AnimatedSpriteSheetTest, OneFramePerTickDrawingSharedRunsOnce) {
    view->setData(sheet(FIVE));
    turn();
    // Stopped with a new sheet: frame 0 is shown; measured as the largest trimmed frame.
    EXPECT_EQ(view->drawnSource().x, 0);
    // Width and height come from different frames: 12 from "b" and 14 from "c".
    EXPECT_EQ(view->measuredWidth(), 12);
    EXPECT_EQ(view->measuredHeight(), 14);
    playNow();
    EXPECT_EQ(events, (std::vector<std::string>{"animStart"}));

    // Step 1 draws frame 0 again, which is already on show, so nothing is redrawn and the index
    // moves to 1. Step 2 draws "b" at x = 10; steps 3 and 4 meet the same shared object and leave
    // the picture alone. Step 5 draws "c" and wraps the next index to 0.
    struct Step {
        bool redrawn;
        float x;
        unsigned nextIndex;
    } steps[] = {{false, 0, 1}, {true, 10, 2}, {false, 10, 3}, {false, 10, 4}, {true, 40, 0}, {true, 0, 1}};
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frame(), steps[i].redrawn);
        EXPECT_EQ(view->drawnSource().x, steps[i].x);
        EXPECT_EQ(view->currentFrame(), steps[i].nextIndex);
    }
    EXPECT_TRUE(view->playing()) << "repeatCount 0 loops for ever";
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(AnimatedSpriteSheetTest, AnyRepeatCountEndsAfterOnePass) {
    for (unsigned repeat : {0u, 1u, 5u}) {
        SCOPED_TRACE(repeat);
        events.clear();
        view->reset();
        view->setRepeatCount(repeat);
        view->setData(sheet(FIVE));
        turn();
        playNow();
        // Ten steps are two passes over five frames. With a count of 5, a view that really played
        // five passes would still be playing here, so the checks below tell the two readings
        // apart.
        for (int i = 0; i < 10; ++i)
            frame();
        const bool ends = repeat != 0;
        EXPECT_EQ(view->playing(), !ends);
        EXPECT_EQ(std::count(events.begin(), events.end(), "animEnd"), ends ? 1 : 0);
        if (ends) {
            EXPECT_EQ(view->drawnSource().x, 40) << "the last frame drawn stays";
        }
    }
}

TEST_F(AnimatedSpriteSheetTest, DelayedStartStartsOnceAndStopCancelsIt) {
    view->setData(sheet(FIVE));
    view->setStartDelay(100);
    turn();
    view->play();
    view->play();
    EXPECT_TRUE(view->startPending());
    // The third play() comes 50 ms into the 100 ms delay. At 110 ms the view must have started;
    // had that call begun the delay again, only 60 ms of it would have passed.
    turn(50);
    view->play();
    EXPECT_TRUE(events.empty());
    turn(60);
    EXPECT_EQ(events, (std::vector<std::string>{"animStart"}));
    EXPECT_TRUE(view->playing());

    frame();
    frame();
    view->stop();
    events.clear();
    view->play(); // pending again
    unsigned index = view->currentFrame();
    view->stop();
    // 500 ms is far beyond the 100 ms delay, so a start that stop() had left pending would show up
    // as an event.
    turn(500);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(view->playing());
    EXPECT_EQ(view->currentFrame(), index);
}

TEST_F(AnimatedSpriteSheetTest, FrameScriptRunsAtTheFirstStepAndAtEachWrap) {
    view->setData(sheet(
        R"(<a><SubTexture x="0" y="0" width="1" height="1"/><SubTexture x="1" y="0" width="1" height="1"/>
                           <SubTexture x="2" y="0" width="1" height="1"/></a>)"));
    int runs = 0;
    view->setFrameScript(0, [&] { ++runs; });
    turn();
    playNow();
    // With three frames, index 0 is drawn at steps 1, 4 and 7, which gives three runs and leaves
    // index 1 next.
    for (int i = 0; i < 7; ++i)
        frame();
    EXPECT_EQ(runs, 3);
    // A script may replace itself while it runs.
    view->setFrameScript(1, [&] { view->setFrameScript(1, [&] { runs += 100; }); });
    // These steps draw 1, 2, 0, 1, 2, 0. The first swaps the script at index 1 without counting,
    // the two at index 0 add 1 each, and the second visit to index 1 adds 100: 3 + 2 + 100 = 105.
    for (int i = 0; i < 6; ++i)
        frame();
    EXPECT_EQ(runs, 105);
}

TEST_F(AnimatedSpriteSheetTest, AShorterSheetNeverLeavesTheIndexPastItsEnd) {
    view->setData(sheet(FIVE));
    turn();
    playNow();
    for (int i = 0; i < 4; ++i)
        frame();
    ASSERT_EQ(view->currentFrame(), 4u);
    // The new sheet arrives between the layout passes, while a frame step is due.
    view->setData(sheet(
        R"(<a><SubTexture x="7" y="0" width="1" height="1"/><SubTexture x="8" y="0" width="1" height="1"/></a>)"));
    // No turn() comes before this step, so the view still holds index 4 when it meets a sheet of
    // two frames. It must draw frame 0 of the new sheet.
    frame();
    EXPECT_LT(view->currentFrame(), 2u);
    EXPECT_EQ(view->drawnSource().x, 7);
    // The same from inside a frame script.
    view->setFrameScript(
        1, [&] { view->setData(sheet(R"(<a><SubTexture x="9" y="0" width="1" height="1"/></a>)")); });
    // Three steps are enough to reach index 1 from either index of the two-frame sheet. The script
    // then swaps in a single frame, after which the index can only be 0.
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(view->currentFrame(), 0u);
    EXPECT_EQ(view->drawnSource().x, 9);
}

TEST_F(AnimatedSpriteSheetTest, AnAtlasWithoutFramesPlaysNothingAndNeverEnds) {
    view->setRepeatCount(1);
    view->setData(sheet("<TextureAtlas/>"));
    turn();
    playNow();
    // The start is still announced, but with no last frame to pass there is no animEnd, even with
    // a repeat count of 1.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(frame());
    EXPECT_FALSE(view->hasDrawing());
    EXPECT_EQ(view->currentFrame(), 0u);
    EXPECT_EQ(events, (std::vector<std::string>{"animStart"}));
}

TEST_F(AnimatedSpriteSheetTest, WithoutABitmapTheIndexAndEventsStillGoOn) {
    view->setRepeatCount(1);
    view->setData(sheet(FIVE, false));
    turn();
    playNow();
    // Five steps make exactly one pass, which ends the run although nothing can be drawn.
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_FALSE(view->hasDrawing());
    EXPECT_EQ(events, (std::vector<std::string>{"animStart", "animEnd"}));
}

TEST_F(AnimatedSpriteSheetTest, AutoPlayStartsOnANewSheetOrScale) {
    view->setAutoPlay(true);
    view->setData(sheet(FIVE));
    turn();
    EXPECT_TRUE(view->playing());
    view->stop();
    // The scale change alone has to start the stopped view again; the width then follows from 12 *
    // 2.
    view->setScale(2);
    turn();
    EXPECT_TRUE(view->playing());
    EXPECT_EQ(view->measuredWidth(), 24);
}

TEST_F(AnimatedSpriteSheetTest, AutoPlayShowsTheFirstFrameAtOnceAndKeepsTheStepTimes) {
    view->setAutoPlay(true);
    view->setData(sheet(FIVE));
    turn(); // the clock has not ticked yet
    ASSERT_EQ(ticks, 0);
    EXPECT_TRUE(view->hasDrawing()) << "the first frame is shown before the first step";
    EXPECT_EQ(view->drawnSource().x, 0);
    EXPECT_EQ(view->currentFrame(), 0u);
    // The steps stay where they were: the first only moves on, the second shows frame 1.
    EXPECT_FALSE(frame());
    EXPECT_EQ(view->currentFrame(), 1u);
    EXPECT_TRUE(frame());
    EXPECT_EQ(view->drawnSource().x, 10);
}

TEST_F(AnimatedSpriteSheetTest, RemovalStopsAndDropsScriptsButNeverFreesASharedSheet) {
    auto shared = sheet(FIVE); // not disposable, like the hint and found sheets
    view->setData(shared);
    int runs = 0;
    view->setFrameScript(0, [&] { ++runs; });
    turn();
    playNow();
    frame();
    ASSERT_EQ(runs, 1);
    stage->removeChild(view);
    turn();
    EXPECT_FALSE(view->playing());
    EXPECT_TRUE(shared->bitmapData());
    stage->addChild(view);
    turn();
    playNow();
    // Six steps over five frames pass index 0 at least once, so a script that had survived the
    // removal would raise the count.
    for (int i = 0; i < 6; ++i)
        frame();
    EXPECT_EQ(runs, 1) << "the scripts went with the removal";
}

TEST_F(AnimatedSpriteSheetTest, ChangeNoticesOnlyForRealChanges) {
    int notices = 0;
    for (const char* type : {AnimatedSpriteSheet::AUTO_PLAY_CHANGE, AnimatedSpriteSheet::START_DELAY_CHANGE,
                             AnimatedSpriteSheet::REPEAT_COUNT_CHANGE})
        view->addEventListener(type, [&](platform::Event&) { ++notices; }).release();
    // These values equal the defaults of a new view, so setting them is no change.
    view->setAutoPlay(false);
    view->setStartDelay(0);
    view->setRepeatCount(0);
    EXPECT_EQ(notices, 0);
    view->setAutoPlay(true);
    view->setStartDelay(5);
    view->setRepeatCount(2);
    EXPECT_EQ(notices, 3);
}

} // namespace

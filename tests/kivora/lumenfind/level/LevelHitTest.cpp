/*
 * Checks how Level turns a tap into an answer: an object id for a find, an empty optional for a
 * miss, or an error string for the miss that costs time. The tests start a level on a record, call
 * checkHit() with picture-area coordinates, then look at the objects, the time left, the score or
 * the penalties drawn by the fake scene. The background scale is tested here as well, because it
 * converts a tap into the coordinates of the object rectangles. A record outlives its level, so
 * one record can serve several levels in turn.
 */
#include "LevelTestSupport.h"

#include "kivora/lumenfind/constants/LevelConstants.h"

using namespace kivora::lumenfind;

namespace {

class LevelHitTest : public LevelFixture {};

using Answer = std::optional<std::string>;

TEST_F(LevelHitTest, WidenedRectanglesAndOverlapOrder) {
    // a: 30 by 120 at x 100 (widened to 90..140); b: 25 by 25 at (10, 300) (x -2.5 rounds up to -2,
    // y 287.5 rounds to 288); c and d overlap, d is later in the description; e is big enough as it is.
    auto record = std::make_shared<LevelData>(1, LevelConstants::MODE_LETTER, "", "/bg.jpg", "", 240);
    auto add = [](std::string id, ObjectRect r) { return std::make_shared<FakeHiddenObject>(id, r); };
    // The list order matters twice: it decides who wins where c and d overlap, and it makes the
    // letters a to e match the indexes 0 to 4 used below.
    record->setObjects({add("a", {100, 0, 30, 120}), add("b", {10, 300, 25, 25}),
                        add("c", {500, 0, 100, 100}), add("d", {550, 50, 100, 100}),
                        add("e", {800, 400, 60, 70})});
    // The points probe both sides of a border: left and top edges belong to an object, right and
    // bottom edges do not. After widening to 50 by 50, b covers x -2 to 48 and y 288 to 338, so
    // 47.9 hits and 48 misses. (560, 60) lies in both c and d, and d wins.
    const struct {
        double x, y;
        Answer answer;
    } cases[] = {
        {89.9, 10, std::nullopt}, {90, 10, "a"},
        {139.9, 119.9, "a"},      {140, 10, std::nullopt},
        {100, 120, std::nullopt}, {-2.5, 300, std::nullopt},
        {-2, 288, "b"},           {47.9, 337.9, "b"},
        {48, 300, std::nullopt},  {10, 287.9, std::nullopt},
        {560, 60, "d"},           {520, 20, "c"},
        {800, 400, "e"},          {859.9, 469.9, "e"},
        {860, 400, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "tap " << c.x << "," << c.y);
        // Misses are spread so that no penalty is counted between cases.
        auto level = start(record);
        EXPECT_EQ(level->checkHit(c.x, c.y), c.answer);
        if (c.answer) {
            // 'd' - 'a' gives index 3. Objects a, b and e are each found in two cases, so a find
            // must not carry over to the next level started on the same record.
            EXPECT_TRUE(record->objects()[c.answer->front() - 'a']->found());
        }
        level->destroy();
    }
}

TEST_F(LevelHitTest, TapsAreInPictureAreaCoordinates) {
    auto record = makeRecord(1, LevelConstants::MODE_LETTER);
    // A 2000 by 1200 background in a 1000 by 600 area: scale 0.5.
    auto level = start(record, true, 2000, 1200);
    EXPECT_DOUBLE_EQ(level->backgroundScale(), 0.5);
    EXPECT_DOUBLE_EQ(fake(record, 0)->lastScale, 0.5);
    EXPECT_EQ(level->checkHit(31, 31), std::nullopt); // background (62, 62): outside 0..60
    EXPECT_EQ(level->checkHit(29, 29), "o0");
}

TEST_F(LevelHitTest, BackgroundFitAndUnusableSizes) {
    // The scale is the smaller of the two ratios: for a 2000 by 600 background, 1000/2000 = 0.5
    // and 600/600 = 1 give 0.5; for 500 by 600, 2 and 1 give 1.
    const struct {
        double maxW, maxH, bgW, bgH, scale;
    } cases[] = {
        {1000, 600, 1000, 600, 1},   {1000, 600, 500, 600, 1},
        {1000, 600, 2000, 600, 0.5}, {1000, 0, 1000, 600, 1}, // no height to fill: fit the width
        {1000, 600, 0, 0, 1}, // a picture without a size never scales by infinity
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxW << "x" << c.maxH << " bg " << c.bgW << "x" << c.bgH);
        // Built by hand because each case needs its own area size. The beans are set up before the
        // scene is attached, and the scale is read after the background size has arrived.
        auto level = std::make_shared<Level>(makeRecord(1));
        context->setUp(level);
        auto area = std::make_shared<FakeScene>(c.maxW, c.maxH);
        level->initWithScene(area);
        area->deliverBackground(c.bgW, c.bgH);
        EXPECT_DOUBLE_EQ(level->backgroundScale(), c.scale);
        ASSERT_TRUE(area->fittedScale);
        EXPECT_DOUBLE_EQ(*area->fittedScale, c.scale);
        level->destroy();
    }
}

TEST_F(LevelHitTest, ObjectsOutsideTheSoughtSetAreMisses) {
    auto record = makeRecord(8, LevelConstants::MODE_IMAGE);
    auto level = start(record);
    EXPECT_EQ(level->checkHit(610, 10), std::nullopt); // o6 waits outside the set
    EXPECT_EQ(level->checkHit(510, 10), "o5");
    EXPECT_EQ(level->checkHit(510, 10), std::nullopt); // found, still fading
}

TEST_F(LevelHitTest, MissPenaltyEveryFourthMissInARow) {
    const struct {
        const char* name;
        const char* taps; // m: miss, f: find
        std::vector<Answer> answers;
        int secondsLeft;
    } cases[] = {
        {"four misses", "mmmm", {std::nullopt, std::nullopt, std::nullopt, "err_code_rand99"}, 90},
        {"fifth miss",
         "mmmmm",
         {std::nullopt, std::nullopt, std::nullopt, "err_code_rand99", std::nullopt},
         90},
        {"find restarts the count",
         "mmmfmmm",
         {std::nullopt, std::nullopt, std::nullopt, "o0", std::nullopt, std::nullopt, std::nullopt},
         100},
        {"eight misses",
         "mmmmmmmm",
         {std::nullopt, std::nullopt, std::nullopt, "err_code_rand99", std::nullopt, std::nullopt,
          std::nullopt, "err_code_rand99"},
         80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto record = makeRecord(3, LevelConstants::MODE_LETTER);
        auto level = start(record);
        // Taps still count while the level is paused. Starting from a round 100 s makes each 10 s
        // penalty easy to read in secondsLeft.
        level->pause();
        level->setTimeCurrent(100000);
        std::vector<Answer> answers;
        for (const char* t = c.taps; *t; ++t)
            answers.push_back(*t == 'm' ? level->checkHit(900, 500) : level->checkHit(10, 10));
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(level->timeCurrent(), c.secondsLeft * 1000);
        EXPECT_EQ(level->score(), c.taps[3] == 'f' ? 100 : 0); // a miss never changes the score
        for (const auto& p : scene->penalties) {
            EXPECT_EQ(p.text, "-10");
            // The label sits 25 left of the tap and 20 above it: 900 - 25 and 500 - 20.
            EXPECT_DOUBLE_EQ(p.x, 875);
            EXPECT_DOUBLE_EQ(p.y, 480);
        }
        // The loop above checks nothing when the list is empty, so the number is compared too: 80
        // s left means 20 s lost and 2 penalties.
        EXPECT_EQ(static_cast<int>(scene->penalties.size()), (100 - c.secondsLeft) / 10);
    }
}

TEST_F(LevelHitTest, PenaltyKeepsTheNextFreeHintAsFarAway) {
    auto record = makeRecord(3, LevelConstants::MODE_LETTER);
    auto level = start(record);
    ticks(5); // 235 s left
    level->showHint();
    EXPECT_EQ(level->hintShownTime(), 235000);
    for (int i = 0; i < 4; ++i)
        level->checkHit(900, 500);
    EXPECT_EQ(level->timeCurrent(), 225000);
    // The hint time moves back by the same 10 s as the clock. If only the clock moved, the penalty
    // would pass for waiting time and the hint would return at tick 21 instead of 31.
    EXPECT_EQ(level->hintShownTime(), 225000);
    // The free hint is offered again at the 31st running tick after it, penalty or not.
    ticks(30);
    EXPECT_EQ(count(levelEvents, LevelEvent::HINT_ENABLED), 0);
    ticks(1);
    EXPECT_EQ(count(levelEvents, LevelEvent::HINT_ENABLED), 1);
}

TEST_F(LevelHitTest, NoTapsCountBeforeReadyOrAfterDestroy) {
    auto record = makeRecord(2, LevelConstants::MODE_LETTER);
    // One object that has not reported ready is enough to keep the whole level inactive.
    fake(record, 0)->holdReady = true;
    auto level = start(record);
    ASSERT_FALSE(level->active());
    // Four misses would cost 10 s in an active level. Here they bring no error string, and the
    // full 240 s checked below shows no penalty was taken.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(level->checkHit(900, 500), std::nullopt);
    EXPECT_EQ(level->checkHit(10, 10), std::nullopt);
    fake(record, 0)->sendReady();
    ASSERT_TRUE(level->active());
    EXPECT_EQ(level->checkHit(900, 500), std::nullopt); // the first miss: nothing counted before
    EXPECT_EQ(level->timeCurrent(), 240000);
    level->destroy();
    EXPECT_EQ(level->checkHit(110, 10), std::nullopt);
    EXPECT_FALSE(fake(record, 1)->found());
}

} // namespace

/*
 * Tests how a running level picks the objects to seek, refills that set after a find, gives hints
 * and runs power-ups. A test builds a record, passes it to start(), acts through calls such as
 * checkHit() and usePowerUp(), then moves the manual clock so that fades, hints and seconds run
 * out. Results are read from the level, the record's fake objects and the fixture's event lists. A
 * record can outlive a level, so some tests start two plays on one record to check that the
 * earlier one stays apart from the later.
 */
#include "LevelTestSupport.h"

#include "kivora/lumenfind/constants/LevelConstants.h"
#include "kivora/lumenfind/constants/PowerupInfo.h"

using namespace kivora::lumenfind;

namespace {

class LevelSetTest : public LevelFixture {
protected:
    static std::vector<std::string> ids(const std::optional<HiddenObjectList>& set) {
        std::vector<std::string> out;
        if (set)
            for (const auto& o : *set)
                out.push_back(o->id());
        return out;
    }
    // Finds object i and lets its fade end.
    void find(const std::shared_ptr<Level>& level, int i) {
        // Object i spans x from 100 * i to 100 * i + 60, so for i = 2 the tap at x = 210 lands 10
        // pixels inside o2. A failed ASSERT leaves just this helper: the clock then stays put and
        // the calling test carries on.
        ASSERT_EQ(level->checkHit(100.0 * i + 10, 10), "o" + std::to_string(i));
        // 1200 ms is the fake's whole fade, so the find is counted before this returns. It also
        // moves the level's timer past a second.
        clock->advance(1200);
    }
};

TEST_F(LevelSetTest, FirstSetAndRefillInDescriptionOrder) {
    auto record = makeRecord(9, LevelConstants::MODE_IMAGE);
    auto level = start(record);
    EXPECT_EQ(ids(record->currentSet()), (std::vector<std::string>{"o0", "o1", "o2", "o3", "o4", "o5"}));
    EXPECT_TRUE(fake(record, 6)->tempInactive());
    EXPECT_EQ(count(busEvents, LevelEvent::SET_CHANGED), 1);

    find(level, 2);
    // The refill goes into the slot that came free, not to the end: o6 takes o2's place and the
    // others stay where they are.
    EXPECT_EQ(ids(record->currentSet()), (std::vector<std::string>{"o0", "o1", "o6", "o3", "o4", "o5"}));
    EXPECT_FALSE(fake(record, 6)->tempInactive());
    EXPECT_EQ(level->objectsFound(), 1);
    find(level, 6);
    find(level, 0);
    // Finding o6 frees slot 2 again, now for o7, and finding o0 frees slot 0 for o8. With the set
    // sent at the start that makes 1 + 3 = 4 changes.
    EXPECT_EQ(ids(record->currentSet()), (std::vector<std::string>{"o8", "o1", "o7", "o3", "o4", "o5"}));
    EXPECT_EQ(count(busEvents, LevelEvent::SET_CHANGED), 4);
    // No one left waiting: the found object keeps its slot and nothing is sent.
    find(level, 1);
    EXPECT_EQ(ids(record->currentSet()), (std::vector<std::string>{"o8", "o1", "o7", "o3", "o4", "o5"}));
    EXPECT_EQ(count(busEvents, LevelEvent::SET_CHANGED), 4);
}

TEST_F(LevelSetTest, TheScoreRisesAtTheTapAndTheCountAtTheFadeEnd) {
    auto record = makeRecord(3, LevelConstants::MODE_IMAGE);
    auto level = start(record);
    level->checkHit(10, 10);
    EXPECT_EQ(level->score(), 100);
    EXPECT_EQ(level->objectsFound(), 0);
    clock->advance(1199);
    EXPECT_EQ(level->objectsFound(), 0);
    clock->advance(1);
    EXPECT_EQ(level->objectsFound(), 1);
}

TEST_F(LevelSetTest, LetterModeHasNoSet) {
    auto record = makeRecord(8, LevelConstants::MODE_LETTER);
    auto level = start(record);
    EXPECT_EQ(count(busEvents, LevelEvent::SET_CHANGED), 0);
    // Without a set nothing waits, so the eighth object can be hit at once. In image mode with
    // eight objects, o7 would still be waiting behind the first six.
    EXPECT_EQ(level->checkHit(710, 10), "o7");
}

TEST_F(LevelSetTest, SmallLevelSeeksEverythingAndDestroyEndsTheSet) {
    auto record = makeRecord(4, LevelConstants::MODE_WORD);
    auto level = start(record);
    EXPECT_EQ(ids(record->currentSet()).size(), 4u);
    level->destroy();
    EXPECT_FALSE(record->currentSet().has_value());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(fake(record, i)->destroys, 1);
    // The cleared value is NaN, which compares unequal even to itself, so an equality check could
    // not test it.
    EXPECT_TRUE(std::isnan(LMFGlobals::comboPlayheadTime));
    EXPECT_EQ(scene->releases, 1);
}

TEST_F(LevelSetTest, FreeHintGoesToTheFirstSoughtObject) {
    auto record = makeRecord(8, LevelConstants::MODE_IMAGE);
    auto level = start(record);
    find(level, 0);
    ticks(4);
    busEvents.clear();
    level->showHint();
    // With o0 found, o6 now sits in slot 0, yet the hint goes to o1: first means first in
    // description order, not the first slot of the set.
    EXPECT_EQ(fake(record, 1)->hints, 1);
    // The time is what was left on the level's timer: the find's 1200 ms and four seconds make
    // 5200 ms, so five ticks have passed, and 240 - 5 = 235 seconds are 235000 ms.
    EXPECT_EQ(level->hintShownTime(), 235000);
    EXPECT_EQ(busEvents, (std::vector<std::string>{LevelEvent::COMBO_START, "play"}));
}

TEST_F(LevelSetTest, InstantHintEndsWithItsObjectsHint) {
    auto record = makeRecord(3, LevelConstants::MODE_LETTER);
    auto level = start(record);
    level->usePowerUp(PowerupInfo::INSTANT_HINT);
    EXPECT_EQ(level->activePowerups(), std::vector<std::string>{"instant_hint"});
    EXPECT_EQ(fake(record, 0)->hints, 1);
    EXPECT_EQ(level->hintShownTime(), 0);
    clock->advance(2999);
    EXPECT_EQ(count(busEvents, LevelEvent::POWER_INSTANT_HINT_END), 0);
    clock->advance(1);
    EXPECT_EQ(count(busEvents, LevelEvent::POWER_INSTANT_HINT_END), 1);
    EXPECT_TRUE(level->activePowerups().empty());
    // A later free hint on the same object does not end anything again.
    level->showHint();
    // The object sends its hint end again here; the level must tie that notice to a running
    // power-up, or the free hint would raise the count to 2.
    clock->advance(3000);
    EXPECT_EQ(count(busEvents, LevelEvent::POWER_INSTANT_HINT_END), 1);
}

TEST_F(LevelSetTest, InstantHintWhileTheLastObjectFadesStartsNothing) {
    // Nothing to show: no begin (which would spend a count) and nothing left running (which would
    // keep the button disabled for the rest of the play).
    auto record = makeRecord(1, LevelConstants::MODE_LETTER);
    auto level = start(record);
    level->checkHit(10, 10);
    level->usePowerUp(PowerupInfo::INSTANT_HINT);
    // The one object is marked found at the tap, although its fade has 1200 ms to go, so none is
    // left to hint at.
    EXPECT_EQ(fake(record, 0)->hints, 0);
    clock->advance(5000);
    EXPECT_EQ(count(busEvents, LevelEvent::POWER_INSTANT_HINT_BEGIN), 0);
    EXPECT_TRUE(level->activePowerups().empty());
}

TEST_F(LevelSetTest, ObjectLocator) {
    const struct {
        const char* name;
        std::optional<PowerupParams> params;
        int hintedObject; // -1: none
        const char* sent; // nothing: the locator points at nothing and spends nothing
    } cases[] = {
        {"no object chosen", std::nullopt, -1, LevelEvent::POWER_OBJECT_LOCATOR_BEGIN},
        {"empty id", PowerupParams{""}, -1, LevelEvent::POWER_OBJECT_LOCATOR_BEGIN},
        {"sought object", PowerupParams{"o2"}, 2, LevelEvent::POWER_OBJECT_LOCATOR_CLICK},
        {"waiting object", PowerupParams{"o7"}, -1, nullptr},
        {"unknown id", PowerupParams{"zz"}, -1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto record = makeRecord(8, LevelConstants::MODE_IMAGE);
        auto level = start(record);
        busEvents.clear();
        level->usePowerUp(PowerupInfo::OBJECT_LOCATOR, c.params);
        std::vector<std::string> expected;
        if (c.hintedObject >= 0) expected.push_back("play");
        // sent may be null, and building a std::string from a null pointer is undefined, hence the
        // test first.
        if (c.sent) expected.push_back(c.sent);
        EXPECT_EQ(busEvents, expected);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(fake(record, i)->hints, i == c.hintedObject ? 1 : 0);
        clock->advance(3000);
        EXPECT_EQ(count(busEvents, LevelEvent::POWER_OBJECT_LOCATOR_END), c.hintedObject >= 0 ? 1 : 0);
        level->destroy();
    }
}

TEST_F(LevelSetTest, TheLocatorPointsAgainAfterItsFirstUseEnded) {
    // The side panel's order: the press opens the choice, the tap on a preview points at it.
    auto record = makeRecord(8, LevelConstants::MODE_IMAGE);
    auto level = start(record);
    // Both objects are among the first six, so they can be located. The second round fails if the
    // first leaves the power-up listed or its object id set.
    for (int object : {2, 3}) {
        SCOPED_TRACE(object);
        busEvents.clear();
        level->usePowerUp(PowerupInfo::OBJECT_LOCATOR);
        level->usePowerUp(PowerupInfo::OBJECT_LOCATOR, PowerupParams{"o" + std::to_string(object)});
        EXPECT_EQ(level->locatedObjectId(), "o" + std::to_string(object));
        EXPECT_EQ(fake(record, object)->hints, 1);
        EXPECT_EQ(count(busEvents, LevelEvent::POWER_OBJECT_LOCATOR_CLICK), 1);
        clock->advance(3000);
        EXPECT_EQ(count(busEvents, LevelEvent::POWER_OBJECT_LOCATOR_END), 1);
        EXPECT_EQ(level->locatedObjectId(), "");
        EXPECT_TRUE(level->activePowerups().empty());
    }
}

TEST_F(LevelSetTest, APowerupUsedTwiceInOneTurnRunsOnce) {
    // Two taps in one turn reach the level before any end notice: the locator points (and so
    // spends) once, and no power-up is listed twice.
    auto record = makeRecord(8, LevelConstants::MODE_IMAGE);
    auto level = start(record);
    busEvents.clear();
    level->usePowerUp(PowerupInfo::OBJECT_LOCATOR);
    level->usePowerUp(PowerupInfo::OBJECT_LOCATOR, PowerupParams{"o2"});
    level->usePowerUp(PowerupInfo::OBJECT_LOCATOR, PowerupParams{"o2"});
    // A different target does not redirect a locator that is already pointing: o2 stays located
    // and o3 gets no hint.
    level->usePowerUp(PowerupInfo::OBJECT_LOCATOR, PowerupParams{"o3"});
    EXPECT_EQ(count(busEvents, LevelEvent::POWER_OBJECT_LOCATOR_CLICK), 1);
    EXPECT_EQ(level->locatedObjectId(), "o2");
    EXPECT_EQ(fake(record, 3)->hints, 0);
    level->usePowerUp(PowerupInfo::FREEZE_TIME);
    level->usePowerUp(PowerupInfo::FREEZE_TIME);
    EXPECT_EQ(level->activePowerups(), (std::vector<std::string>{"object_loc", "freeze_time"}));
    clock->advance(3000);
    EXPECT_EQ(count(busEvents, LevelEvent::POWER_OBJECT_LOCATOR_END), 1);
    // The 3000 ms above already gave the freeze three ticks, and 3 + 7 = 10. The second use of the
    // freeze neither lengthened it nor made a second end.
    ticks(7); // the freeze's tenth tick
    EXPECT_EQ(count(busEvents, LevelEvent::POWER_FREEZE_END), 1);
    EXPECT_TRUE(level->activePowerups().empty());
}

TEST_F(LevelSetTest, NoPowerupStartsOnceThePlayHasEnded) {
    // The play screen destroys the level only when it hears the end; a press may come first.
    const struct {
        const char* id;
        std::optional<PowerupParams> params;
    } powerups[] = {{PowerupInfo::FREEZE_TIME, std::nullopt},
                    {PowerupInfo::INSTANT_HINT, std::nullopt},
                    {PowerupInfo::OBJECT_LOCATOR, std::nullopt},
                    {PowerupInfo::OBJECT_LOCATOR, PowerupParams{"o1"}}};
    for (const bool completed : {true, false}) {
        for (const auto& p : powerups) {
            SCOPED_TRACE(std::string(completed ? "completed, " : "failed, ") + p.id);
            // Two objects: a completed play finds the first; a failed one leaves both to hint at.
            auto record = makeRecord(2, LevelConstants::MODE_LETTER, 5);
            auto level = start(record);
            levelEvents.clear();
            if (completed) {
                level->checkHit(10, 10);
                level->checkHit(110, 10);
                clock->advance(1200);
            } else {
                ticks(6);
            }
            ASSERT_EQ(levelEvents, std::vector<std::string>{completed ? LevelEvent::LEVEL_COMPLETE
                                                                      : LevelEvent::LEVEL_FAILED});
            // The level is still active, so it is the ended play, not destroy(), that must block
            // the power-up.
            ASSERT_TRUE(level->active());
            busEvents.clear();
            level->usePowerUp(p.id, p.params);
            clock->advance(3000);
            // The message is built just when the check fails, so front() is not called on an empty
            // list.
            EXPECT_TRUE(busEvents.empty()) << busEvents.front();
            EXPECT_TRUE(level->activePowerups().empty());
            EXPECT_EQ(level->freezePowerTime(), 0);
            EXPECT_EQ(fake(record, 0)->hints + fake(record, 1)->hints, 0);
            level->destroy();
            context->tearDown(level);
        }
    }
}

TEST_F(LevelSetTest, PowerupsNeedTheBus) {
    auto record = makeRecord(3, LevelConstants::MODE_LETTER);
    // Not set up as a bean, the level has no bus: the power-up must neither be listed nor start
    // its freeze time.
    auto level = start(record, false);
    level->usePowerUp(PowerupInfo::FREEZE_TIME);
    level->endPowerUp(PowerupInfo::FREEZE_TIME);
    EXPECT_TRUE(level->activePowerups().empty());
    EXPECT_EQ(level->freezePowerTime(), 0);
    EXPECT_EQ(count(busEvents, LevelEvent::POWER_FREEZE_BEGIN), 0);
}

TEST_F(LevelSetTest, EndIsSentEvenForAPowerupNotRunning) {
    auto level = start(makeRecord(1, LevelConstants::MODE_LETTER));
    level->usePowerUp("something_else");
    EXPECT_EQ(level->activePowerups(), std::vector<std::string>{"something_else"});
    level->endPowerUp(PowerupInfo::OBJECT_LOCATOR);
    EXPECT_EQ(count(busEvents, LevelEvent::POWER_OBJECT_LOCATOR_END), 1);
}

TEST_F(LevelSetTest, AnEarlierPlayNeverHearsTheObjectsOfALaterOne) {
    auto record = makeRecord(3, LevelConstants::MODE_LETTER);
    auto first = start(record);
    first->usePowerUp(PowerupInfo::INSTANT_HINT); // o0's hint runs for 3 s
    first->checkHit(110, 10);                     // o1 fades
    first->destroy();
    context->tearDown(first);
    levelEvents.clear();

    auto second = start(record);
    busEvents.clear();
    // o0 still shows the hint from the first play, since the fake's destroy() and init() leave it
    // running, so a new showHint() on it returns early. The one pending end, 3000 ms after the
    // first play's hint, must end the second play's power-up.
    second->usePowerUp(PowerupInfo::INSTANT_HINT);
    EXPECT_EQ(second->checkHit(110, 10), "o1");
    clock->advance(1200);
    // Only the second play counts o1's fade.
    EXPECT_EQ(first->objectsFound(), 0);
    EXPECT_EQ(second->objectsFound(), 1);
    clock->advance(3000);
    EXPECT_EQ(count(busEvents, LevelEvent::POWER_INSTANT_HINT_END), 1);
    EXPECT_EQ(count(levelEvents, LevelEvent::LEVEL_COMPLETE), 0);
}

TEST_F(LevelSetTest, ATornDownLevelSendsNothingOnTheBus) {
    auto level = start(makeRecord(3, LevelConstants::MODE_LETTER));
    context->tearDown(level);
    busEvents.clear();
    level->pause();
    level->resume();
    level->setComboMultiplier(5);
    level->usePowerUp(PowerupInfo::FREEZE_TIME);
    level->showHint();
    EXPECT_TRUE(busEvents.empty());
}

TEST_F(LevelSetTest, DestroyTwiceIsHarmlessAndLeavesANewerPlayAlone) {
    auto record = makeRecord(8, LevelConstants::MODE_IMAGE);
    auto first = start(record);
    first->destroy();
    auto second = start(record);
    // The second destroy() of the old play must not touch what the record now holds for the new
    // one: the set stays, and o0's count stays at the 1 from the first call.
    first->destroy();
    EXPECT_TRUE(record->currentSet().has_value());
    EXPECT_EQ(fake(record, 0)->destroys, 1);
    EXPECT_TRUE(second->active());
    EXPECT_EQ(second->checkHit(10, 10), "o0");
    first->resume();
    EXPECT_FALSE(first->clockRunning());
}

} // namespace

namespace {

TEST_F(LevelSetTest, ADestroyedLevelHintsNothingOfTheNextPlay) {
    auto record = makeRecord(3, LevelConstants::MODE_LETTER);
    auto first = start(record);
    first->destroy(); // left set up as a bean, as a level behind the main menu would be
    auto second = start(record);
    first->showHint();
    first->usePowerUp(PowerupInfo::INSTANT_HINT);
    first->usePowerUp(PowerupInfo::OBJECT_LOCATOR, PowerupParams{"o1"});
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(fake(record, i)->hints, 0);
    // The new play's own hint shows that o0 could be hinted, so the zeros above come from the
    // first level being destroyed.
    second->showHint();
    EXPECT_EQ(fake(record, 0)->hints, 1);
}

} // namespace

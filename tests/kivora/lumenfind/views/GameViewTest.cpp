/*
 * Follows the play screen from the level it makes out of the view data, through taps and popups,
 * to the event that asks for the next screen. Tests that need a running level call show and then
 * deliverBackground, because the level is not active until its background arrives. Others cover
 * the screen with a second view or leave intro pages open, and judge narration and theme by the
 * recorded sound entries. The last ones check the promotion number, the skin state and the layout
 * slots.
 */
#include "kivora/lumenfind/components/gameView/IntroContainer.h"
#include "kivora/lumenfind/views/GameViewFixture.h"
#include "kivora/lumenfind/views/skins/GameViewSkin.h"

#include "kivora/lumenfind/components/gameView/LeftControlBox.h"
#include "kivora/lumenfind/resources/skin/SkinAssets.h"
#include "kivora/lumenfind/runtime/PopupRegistry.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "platform/display/Shape.h"
#include "platform/ui/Group.h"

namespace kivora::lumenfind::test {
namespace {

// Written as the fixture records them: event type, colon, sound id.
const std::string NARRATION_PLAY = "play:narration.game_narration";
const std::string NARRATION_UNPAUSE = "unpause:narration.game_narration";
const std::string THEME_PAUSE = "pause:fx.theme";
const std::string THEME_UNPAUSE = "unpause:fx.theme";

using GameViewTest = GameViewFixture;

TEST_F(GameViewTest, MakesAndStartsTheLevelOfTheViewData) {
    auto record = makeRecord();
    auto view = show(record);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->name(), "game_view");
    EXPECT_TRUE(view->keepAliveWhenCovered());

    auto made = level();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->data(), record);
    EXPECT_EQ(gameData->currentLevelData(), record);
    EXPECT_TRUE(made->isSetUp());
    // The start line is logged while the background is still held, so starting the level does not
    // wait for the picture.
    EXPECT_EQ(countLog("level start: " + record->levelName()), 1);
    // The picture area went to the level: its background is being loaded, the area stays hidden.
    EXPECT_EQ(loader->pending(), 1u);
    EXPECT_FALSE(view->imageHolder()->visible());
    EXPECT_EQ(count(NARRATION_PLAY), 1);
    EXPECT_EQ(count(THEME_PAUSE), 1);

    made->playState().recordUse(); // counted before the play is ready: the ready play starts at none
    deliverBackground();
    EXPECT_TRUE(made->active());
    EXPECT_TRUE(made->clockRunning());
    EXPECT_TRUE(view->imageHolder()->visible());
    EXPECT_FALSE(view->skin()->part(GameViewSkin::LOADING_GROUP)->visible());
    // The use recorded above is gone: becoming ready sets the count back to 0.
    EXPECT_EQ(LMFGlobals::used_power_ups, 0);
    // The blue theme lays a shadowed frame beneath the picture; the steampunk skin draws its own.
    if (SkinAssets::currentSkin() == SkinAssets::SKIN_STEAMPUNK) {
        EXPECT_FALSE(view->frameRect());
    } else {
        ASSERT_TRUE(view->frameRect());
        EXPECT_EQ(view->frameRect()->parent()->getChildIndex(view->frameRect()), 0);
        EXPECT_EQ(view->frameRect()->x(), view->imageHolder()->x());
    }
    // The level fitted the background into the area's room (wider than tall here).
    EXPECT_NEAR(view->imageHolder()->width() / view->imageHolder()->height(), 1000.0 / 600.0, 0.01);
}

TEST_F(GameViewTest, TapsOnThePictureReachTheLevelAndSoundTheAnswer) {
    auto view = show(makeRecord());
    deliverBackground();
    // Starting the level already recorded the narration and theme entries, which would spoil the
    // exact comparison below.
    sounds.clear();

    tap(onPicture(*view, objectCentre(1).x, objectCentre(1).y));
    EXPECT_EQ(sounds, std::vector<std::string>{"play:fx.game_view_found_o1"});
    // The find is counted by the time 1300 ms have passed; the sound was already there right after
    // the tap.
    turn(1300);
    EXPECT_EQ(level()->objectsFound(), 1);

    // Three plain misses make no sound; the fourth in a row is penalised.
    sounds.clear();
    // These misses call checkHit directly and the fourth comes as a tap through the stage, yet
    // they add up to one row. All lie at x = 5, left of the first object.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(view->checkHit(5, 5 + i));
    EXPECT_TRUE(sounds.empty());
    tap(onPicture(*view, 5, 100));
    EXPECT_EQ(sounds, std::vector<std::string>{"play:fx.game_view_fail_err_code_rand99"});
}

TEST_F(GameViewTest, TapsBeforeTheLevelIsReadyAreNothing) {
    auto view = show(makeRecord());
    sounds.clear();
    // The background is never delivered here, so the point is refused without counting as anything
    // that makes a sound.
    EXPECT_FALSE(view->checkHit(10, 10));
    EXPECT_TRUE(sounds.empty());
}

TEST_F(GameViewTest, CompleteDestroysTheLevelAndAsksForTheResultWithTheRecord) {
    auto record = makeRecord();
    auto view = show(record);
    deliverBackground();
    // Fetched before complete, so the finished level can still be examined whatever the screen
    // does with it.
    auto played = level();
    played->complete();
    turn();

    ASSERT_EQ(viewEvents.size(), 1u);
    EXPECT_EQ(viewEvents[0].type(), ViewEvent::LEVEL_COMPLETE_VIEW);
    ASSERT_TRUE(viewEvents[0].viewData && viewEvents[0].viewData->scoreRecord);
    EXPECT_GT(viewEvents[0].viewData->scoreRecord->score, 0);
    EXPECT_FALSE(played->active());
    // Only turns of 0 ms have passed since the start, so the full 240 seconds are left.
    EXPECT_EQ(countLog("level end: " + record->levelName() + ", t = 240 seconds"), 1);
}

TEST_F(GameViewTest, FailureDestroysTheLevelAndAsksForTheFailedScreenWithoutData) {
    auto record = makeRecord(LevelConstants::MODE_IMAGE, 2);
    auto view = show(record);
    deliverBackground();
    // The level has 2 seconds. The loop allows up to 5 one-second turns and stops at the first
    // view event, so the exact tick of the failure is not fixed here.
    for (int i = 0; i < 5 && viewEvents.empty(); ++i)
        turn(1000);

    ASSERT_EQ(viewEvents.size(), 1u);
    EXPECT_EQ(viewEvents[0].type(), ViewEvent::LEVEL_FAILED_VIEW);
    // The completed level sends a score record; the failed one sends no view data at all.
    EXPECT_FALSE(viewEvents[0].viewData);
    EXPECT_FALSE(level()->active());
    EXPECT_EQ(countLog("level end: " + record->levelName() + ", t = 0 seconds"), 1);
}

TEST_F(GameViewTest, OpensThePopupsTheLevelSaysAreDueAtTheirTick) {
    // Stand-ins that note the running tick at which each popup opens.
    std::vector<std::pair<std::string, int>> opened;
    // Declared outside the loop because the popup factories read it by reference when they run,
    // long after registration.
    int tick = 0;
    for (PopupId popup : {GameView::PAY_OR_WATCH_POPUP, GameView::TOO_HARD_POPUP})
        PopupRegistry::registerPopup(popup, [&opened, &tick, popup](const std::any&) {
            opened.emplace_back(nameOf(popup), tick);
            return std::make_shared<platform::DisplayObject>();
        });
    auto powerups = context->get<PowerupData>();
    powerups->setFreezeAmount(0);
    powerups->setInstaHintAmount(0);
    powerups->setObjectLocatorAmount(0);
    auto view = show(makeRecord(LevelConstants::MODE_WORD));
    deliverBackground();
    ASSERT_TRUE(level()->active());
    // Set to a value beforehand, so the empty string checked after the loop shows that it was
    // cleared during play.
    LMFGlobals::clickedPowerupId = "instant_hint";
    for (tick = 1; tick <= 25; ++tick) {
        if (tick == 3) { // the first and the second help of the play
            level()->playState().recordUse();
            level()->playState().recordUse();
        }
        // One second per turn, so tick equals the seconds played since the background arrived.
        turn(1000);
    }
    const std::vector<std::pair<std::string, int>> expected{{nameOf(GameView::TOO_HARD_POPUP), 7},
                                                            {nameOf(GameView::PAY_OR_WATCH_POPUP), 20}};
    EXPECT_EQ(opened, expected);
    EXPECT_EQ(LMFGlobals::clickedPowerupId, "");

    // Once the play is over the screen no longer answers the level.
    level()->complete();
    turn();
    opened.clear();
    // Sent by hand to the finished level: a view still listening would open the offer popup and
    // fill opened.
    LevelEvent late(LevelEvent::POWERUP_OFFER_DUE);
    level()->dispatchEvent(late);
    EXPECT_TRUE(opened.empty());
    // The factories refer to locals of this test, so they must leave the registry before it
    // returns.
    PopupRegistry::clear();
}

TEST_F(GameViewTest, SurvivesAPushAndKeepsItsLevelWithoutASecondStart) {
    auto record = makeRecord();
    auto view = show(record);
    deliverBackground();
    auto played = level();
    sounds.clear();

    push("PauseView");
    // Off the stage but not destroyed: the same view object comes back after pop.
    EXPECT_EQ(view->stage(), nullptr);
    // Covered: its bus handlers do not run.
    sendSoundNotice(SoundEvent::EVENT_REMOVED, GameView::NARRATION_ID);
    EXPECT_FALSE(view->narrationEnded());
    EXPECT_EQ(count(THEME_UNPAUSE), 0);

    pop();
    EXPECT_EQ(navigator->activeView(), view);
    EXPECT_EQ(level(), played);
    EXPECT_TRUE(played->active());
    EXPECT_EQ(countLog("level start: "), 1);
    // The removal notice was missed while covered, so the view still takes the narration as
    // unfinished and unpauses it instead of playing it anew. sounds was cleared before the push,
    // so the one theme pause below also comes from the return.
    EXPECT_EQ(count(NARRATION_UNPAUSE), 1);
    EXPECT_EQ(count(NARRATION_PLAY), 0);
    EXPECT_EQ(count(THEME_PAUSE), 1);
    // Taps still reach the same level.
    tap(onPicture(*view, objectCentre(0).x, objectCentre(0).y));
    EXPECT_EQ(count("play:fx.game_view_found_o0"), 1);
}

TEST_F(GameViewTest, AShowingDuringTheFirstLoadKeepsTheLoadingLevel) {
    auto view = show(makeRecord());
    auto loading = level();
    push("PauseView");
    pop();
    // Covered and shown again with the background still outstanding, the view keeps its level
    // instead of making a second one; the late picture then starts that same level.
    EXPECT_EQ(level(), loading);
    EXPECT_EQ(countLog("level start: "), 1);
    deliverBackground();
    EXPECT_TRUE(loading->active());
    EXPECT_TRUE(view->imageHolder()->visible());
}

TEST_F(GameViewTest, ALevelReadyWhileCoveredStaysPausedForThePauseScreen) {
    auto view = show(makeRecord());
    push("PauseView");
    // The test pauses the level itself, as the bare PauseView does not.
    level()->pause();
    deliverBackground();
    // Active and paused are separate: the background makes the level ready without lifting the
    // pause.
    EXPECT_TRUE(level()->active());
    EXPECT_TRUE(level()->isPaused());
    pop();
    EXPECT_TRUE(view->imageHolder()->visible());
}

TEST_F(GameViewTest, IntroPagesHoldTheClockAndTheMusicUntilClosed) {
    auto record = makeRecord(LevelConstants::MODE_IMAGE, 240, 1, std::vector<std::string>{"One", "Two"});
    auto view = show(record);
    auto intro = view->introContainer();
    EXPECT_TRUE(intro->visible());
    EXPECT_EQ(intro->intro().size(), 2u);
    EXPECT_TRUE(level()->popupActive());
    // With pages open, neither the narration nor the theme pause is requested; both come only
    // after the box closes.
    EXPECT_TRUE(sounds.empty());

    deliverBackground();
    const int before = level()->timeCurrent();
    turn(5000);
    // Five seconds of clock time pass and the level's own time does not change.
    EXPECT_EQ(level()->timeCurrent(), before);
    EXPECT_FALSE(level()->clockRunning());
    EXPECT_TRUE(sounds.empty());

    // Paging past the last page closes the box. (The button is clicked directly: its pictures come
    // from the run-wide button sheet, which other tests may have loaded from elsewhere.)
    click(*intro->buttonRight());
    // Pages count from 0, so with two pages the first click shows page 1, the last, and the second
    // click closes the box.
    EXPECT_EQ(intro->currentPage(), 1);
    click(*intro->buttonRight());
    EXPECT_FALSE(intro->visible());
    EXPECT_FALSE(level()->popupActive());
    EXPECT_TRUE(level()->clockRunning());
    EXPECT_EQ(sounds, (std::vector<std::string>{NARRATION_PLAY, THEME_PAUSE}));
}

TEST_F(GameViewTest, IntroClosedBeforeReadyIsResumedAtReady) {
    auto view = show(makeRecord(LevelConstants::MODE_IMAGE, 240, 1, std::vector<std::string>{"One"}));
    view->introContainer()->handleClose();
    turn();
    EXPECT_FALSE(view->introContainer()->visible());
    deliverBackground();
    // Closing the box while the level was still loading must not leave a pause behind once it is
    // ready.
    EXPECT_TRUE(level()->clockRunning());
    EXPECT_FALSE(level()->isPaused());
}

TEST_F(GameViewTest, NarrationEndFreesTheThemeAndIsNotTouchedAgain) {
    auto view = show(makeRecord());
    deliverBackground();
    sounds.clear();

    // A removal under another id must not free the theme.
    sendSoundNotice(SoundEvent::EVENT_REMOVED, "fx.other");
    EXPECT_TRUE(sounds.empty());
    sendSoundNotice(SoundEvent::EVENT_REMOVED, GameView::NARRATION_ID);
    EXPECT_TRUE(view->narrationEnded());
    EXPECT_EQ(sounds, std::vector<std::string>{THEME_UNPAUSE});

    sounds.clear();
    push("PauseView");
    pop();
    // With the narration over, the return neither unpauses it nor pauses the theme again.
    EXPECT_TRUE(sounds.empty());

    // A narration that starts again undoes the ended state, so the theme is paused once more.
    sendSoundNotice(SoundEvent::EVENT_ADDED, GameView::NARRATION_ID);
    EXPECT_FALSE(view->narrationEnded());
    EXPECT_EQ(sounds, std::vector<std::string>{THEME_PAUSE});
}

TEST_F(GameViewTest, LetterModeTouchesNeitherNarrationNorTheme) {
    auto view = show(makeRecord(LevelConstants::MODE_LETTER, 240, 1, std::vector<std::string>{"One"}));
    deliverBackground();
    view->introContainer()->handleClose();
    turn();
    push("PauseView");
    pop();
    // sounds is never cleared in this test, so the check covers start, intro, cover and return
    // together.
    EXPECT_TRUE(sounds.empty());
}

TEST_F(GameViewTest, PromotionalLevelSetsThePromotionNumber) {
    struct Case {
        int promoNum;
        int expected;
    };
    // A promotion number of 2 replaces the 7 set below, while -1 leaves the 7 in place.
    for (const Case& c : {Case{2, 2}, Case{-1, 7}}) {
        LMFGlobals::currentPromoNum = 7;
        auto record = makeRecord();
        record->setPromoNum(c.promoNum);
        show(record);
        EXPECT_EQ(LMFGlobals::currentPromoNum, c.expected) << c.promoNum;
        // Each round makes a level of its own, and TearDown destroys only the current one.
        level()->destroy();
    }
}

TEST_F(GameViewTest, SkinStateFollowsTheLevelLook) {
    struct Case {
        std::string look;
        std::string state;
        bool right;
    };
    for (const Case& c : {Case{"", "normal", false}, Case{"wide", "wide", true}}) {
        LMFGlobals::gameViewSkin = c.look;
        navigator->setSize(1500, 600);
        auto view = show(makeRecord());
        auto gameSkin = std::dynamic_pointer_cast<GameViewSkin>(view->skin());
        ASSERT_TRUE(gameSkin);
        EXPECT_EQ(gameSkin->currentState(), c.state);
        EXPECT_EQ(gameSkin->alignedRight(), c.right);
        // The wide look aligns the row to the right, so it starts at x above 0; the normal look
        // must not move it there.
        EXPECT_EQ(gameSkin->mainRow()->x() > 0, c.right) << c.look;
        level()->destroy();
    }
}

TEST_F(GameViewTest, SidePanelAndDialogueBoxSitInTheirSlots) {
    auto view = show(makeRecord());
    ASSERT_TRUE(view->leftControlBox());
    EXPECT_EQ(view->leftControlBox()->parent(), view->leftGroup());
    EXPECT_EQ(view->introContainer()->parent(), view->dialogueGroup());
    // Both getters are null here, yet the two groups still receive the panel and the box.
    EXPECT_FALSE(view->leftElements());
    EXPECT_FALSE(view->dialogueElements());
}

} // namespace
} // namespace kivora::lumenfind::test

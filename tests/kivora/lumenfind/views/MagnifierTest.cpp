/*
 * Plays the magnifier of a GameView by hand: it shows a level, delivers the background, clicks the
 * zoom button, then sends pointer events through the stage while a manual clock sets how long a
 * press lasts. Points are given in the zoom holder's coordinates and turned into stage coordinates
 * before they are sent. The sounds recorded by the fixture tell whether a tap was tested against
 * the scene, and the frame name, the holder's visibility and the snapshot tell whether the
 * magnifier is on. The first use is tested apart, because it opens the instructions over the
 * level.
 */
#include "kivora/lumenfind/components/gameView/IntroContainer.h"
#include "kivora/lumenfind/constants/GlobalConstants.h"
#include "kivora/lumenfind/resources/ChangeableAssets.h"
#include "kivora/lumenfind/views/GameViewFixture.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "platform/display/Bitmap.h"
#include "platform/render/Texture.h"

#include <cmath>

namespace kivora::lumenfind::test {
namespace {

class MagnifierTest : public GameViewFixture {
protected:
    // A ready level with the instructions already seen, the magnifier switched on.
    std::shared_ptr<GameView> readyWithMagnifier() {
        // Set before the zoom click: with the flag still false that click would open the
        // instructions and pause the level.
        LMFGlobals::tutorialShown = true;
        auto view = show(makeRecord());
        deliverBackground();
        view->onZoomClick();
        turn();
        // Sounds made while the level starts are dropped, so a test can compare the whole list
        // with what its own taps caused.
        sounds.clear();
        return view;
    }
    platform::Point onLayer(const GameView& view, platform::Point p) const {
        return view.zoomHolder()->localToGlobal(p);
    }
    // Press, wait, release at a point of the picture area seen through the lens.
    void tapThroughLens(const GameView& view, platform::Point p, platform::TimeMs heldMs) {
        const auto at = onLayer(view, p);
        stage->pointerDown(at);
        // The clock moves only between press and release, so heldMs is exactly the length of the
        // press.
        clock->advance(heldMs);
        stage->pointerUp(at);
        turn();
    }
};

TEST_F(MagnifierTest, SwitchesOnWithASnapshotCentredOnThePicture) {
    auto view = readyWithMagnifier();
    EXPECT_TRUE(view->zoomHolder()->visible());
    EXPECT_EQ(view->magnifierFrameUp(), GameView::MAGNIFIER_ACTIVE);
    EXPECT_TRUE(view->zoomBitmapData());
    EXPECT_EQ(view->zoomBitmap()->parent(), view->zoomedImage());
    EXPECT_FLOAT_EQ(view->zoomBitmap()->width(), view->imageHolder()->width());
    const float cx = view->imageHolder()->width() / 2, cy = view->imageHolder()->height() / 2;
    // The mask is placed by its top left corner, so centring the lens on a point means subtracting
    // half of LENS_SIZE from it.
    EXPECT_FLOAT_EQ(view->zoomImageMask()->x(), cx - GameView::LENS_SIZE / 2);
    EXPECT_FLOAT_EQ(view->zoomImageMask()->y(), cy - GameView::LENS_SIZE / 2);
    // The offset is the negated lens centre. For a picture drawn at twice its size this keeps the
    // centre in place: 2 * cx - cx = cx.
    EXPECT_FLOAT_EQ(view->zoomedImage()->x(), -cx);
    EXPECT_FLOAT_EQ(view->magnifierMain()->x(), view->zoomImageMask()->x());

    // The same click handler switches the magnifier off again.
    view->onZoomClick();
    EXPECT_FALSE(view->zoomHolder()->visible());
    EXPECT_EQ(view->magnifierFrameUp(), GameView::MAGNIFIER_INACTIVE);
}

TEST_F(MagnifierTest, TheSnapshotHoldsTheSceneAtTheLensScale) {
    auto view = readyWithMagnifier();
    const auto& shot = view->zoomBitmapData();
    // Stops the test here when there is no snapshot, as the lines below read through it.
    ASSERT_TRUE(shot);
    // The picture area in whole pixels.
    const float w = std::ceil(view->imageHolder()->width()), h = std::ceil(view->imageHolder()->height());
    // Enlarged in the lens, each of its pixels is one pixel of the screen: the scene's own detail,
    // not its pixels blown up.
    EXPECT_EQ(float(shot->width()), w * GameView::ZOOM);
    EXPECT_EQ(float(shot->height()), h * GameView::ZOOM);
    // Its own coordinates stay the picture area's, for the taps through the lens.
    EXPECT_FLOAT_EQ(view->zoomBitmap()->width(), w);
    EXPECT_FLOAT_EQ(view->zoomBitmap()->height(), h);
}

// The lens may move only between a press and its release; moves before and after must leave it
// where it is.
TEST_F(MagnifierTest, TheLensFollowsOnlyAPressedFinger) {
    auto view = readyWithMagnifier();
    const float x0 = view->zoomImageMask()->x();
    stage->pointerMove(onLayer(*view, {40, 40}));
    EXPECT_FLOAT_EQ(view->zoomImageMask()->x(), x0);

    stage->pointerDown(onLayer(*view, {100, 120}));
    EXPECT_TRUE(view->zoomActive());
    stage->pointerMove(onLayer(*view, {150, 130}));
    // Dragged to (150, 130), the lens centre is the finger itself: the mask starts half a lens to
    // the left, and the picture is shifted by -130 vertically.
    EXPECT_FLOAT_EQ(view->zoomImageMask()->x(), 150 - GameView::LENS_SIZE / 2);
    EXPECT_FLOAT_EQ(view->zoomedImage()->y(), -130);
    stage->pointerUp(onLayer(*view, {150, 130}));
    EXPECT_FALSE(view->zoomActive());
    // After the release the lens stays at the last dragged point, so x still belongs to 150 and
    // not to 60.
    stage->pointerMove(onLayer(*view, {60, 60}));
    EXPECT_FLOAT_EQ(view->zoomImageMask()->x(), 150 - GameView::LENS_SIZE / 2);
}

TEST_F(MagnifierTest, AQuickFindThroughTheLensSwitchesItOff) {
    auto view = readyWithMagnifier();
    // 599 ms is the longest whole-millisecond press that still counts as a tap; the next test
    // holds for 600 and gets a drag.
    tapThroughLens(*view, objectCentre(0), 599);
    EXPECT_EQ(sounds, std::vector<std::string>{"play:fx.game_view_found_o0"});
    EXPECT_FALSE(view->zoomHolder()->visible());
    EXPECT_EQ(view->magnifierFrameUp(), GameView::MAGNIFIER_INACTIVE);
    // A find also drops the snapshot, besides hiding the lens.
    EXPECT_FALSE(view->zoomBitmapData());
}

TEST_F(MagnifierTest, APressHeldForTheTapWindowIsADragAndNotTested) {
    auto view = readyWithMagnifier();
    // The press is on an object, so the silence shows that the point was not tested at all, rather
    // than tested and missed.
    tapThroughLens(*view, objectCentre(0), 600);
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(view->zoomHolder()->visible());
    EXPECT_EQ(view->magnifierFrameUp(), GameView::MAGNIFIER_ACTIVE);
}

TEST_F(MagnifierTest, TheTestedPointIsTheSceneUnderTheLensCentre) {
    auto view = readyWithMagnifier();
    // Pressed beside the object, dragged onto it, released quickly: the lens centre decides.
    const auto target = objectCentre(2);
    // The press lands 80 units left of the object. Were the pressed point tested instead of the
    // released one, object 2 would not be the one reported. The 100 ms are well inside the tap
    // window, and moving the finger does not by itself turn the tap into a drag.
    stage->pointerDown(onLayer(*view, {target.x - 80, target.y}));
    stage->pointerMove(onLayer(*view, target));
    clock->advance(100);
    stage->pointerUp(onLayer(*view, target));
    turn();
    EXPECT_EQ(sounds, std::vector<std::string>{"play:fx.game_view_found_o2"});
}

TEST_F(MagnifierTest, AMissThroughTheLensLeavesItOnAndCountsTowardsThePenalty) {
    auto view = readyWithMagnifier();
    // Four short taps at (10, 10) to (10, 13). The list must end with one entry, so single misses
    // make no sound of their own and the penalty comes once.
    for (int i = 0; i < 4; ++i)
        tapThroughLens(*view, {10, 10.0f + i}, 50);
    EXPECT_TRUE(view->zoomHolder()->visible());
    EXPECT_EQ(sounds, std::vector<std::string>{"play:fx.game_view_fail_err_code_rand99"});
}

TEST_F(MagnifierTest, FirstUseShowsTheInstructionsOnceAndStoresIt) {
    // The level is shown without readyWithMagnifier(), which would mark the instructions as seen.
    auto view = show(makeRecord());
    deliverBackground();
    sounds.clear();
    view->onZoomClick();
    turn();

    auto intro = view->introContainer();
    EXPECT_TRUE(intro->visible());
    ASSERT_EQ(intro->intro().size(), 1u);
    EXPECT_EQ(intro->intro()[0], GlobalConstants::ZOOM_INSTRUCTION);
    // Closing must not start the narration again; the unpause expected further down is the other
    // half of this.
    EXPECT_FALSE(intro->restartNarration());
    EXPECT_TRUE(level()->isPaused());
    EXPECT_TRUE(level()->popupActive());
    // The magnifier is already on behind the instructions, so closing them needs no second click.
    EXPECT_TRUE(view->zoomHolder()->visible());
    EXPECT_TRUE(LMFGlobals::tutorialShown);
    auto store = platform::LocalStore::open(GlobalConstants::SO_LOCAL);
    ASSERT_TRUE(store->get(GlobalConstants::TUTORIAL_ID));
    EXPECT_EQ(*store->get(GlobalConstants::TUTORIAL_ID), true);
    // Not dirty means the mark was written out and not merely set in memory.
    EXPECT_FALSE(store->dirty());
    EXPECT_TRUE(sounds.empty());

    // Closing goes on with the narration where it was.
    intro->handleClose();
    turn();
    EXPECT_FALSE(intro->visible());
    EXPECT_TRUE(level()->clockRunning());
    EXPECT_EQ(sounds, (std::vector<std::string>{"unpause:narration.game_narration", "pause:fx.theme"}));

    // The first click switches the magnifier off, the second on again, which is the path that
    // opened the instructions before.
    view->onZoomClick();
    view->onZoomClick();
    EXPECT_FALSE(intro->visible());
}

TEST_F(MagnifierTest, WithoutStoredDataTheInstructionsAreMarkedForThisRunOnly) {
    // Made unavailable before the zoom click, so the mark can only live in LMFGlobals.
    platform::LocalStore::open(GlobalConstants::SO_LOCAL)->setUnavailable(true);
    auto view = show(makeRecord());
    deliverBackground();
    view->onZoomClick();
    EXPECT_TRUE(LMFGlobals::tutorialShown);
    EXPECT_TRUE(view->introContainer()->visible());
}

TEST_F(MagnifierTest, IsOffWhenThePlayScreenComesBack) {
    auto view = readyWithMagnifier();
    push("PauseView");
    pop();
    EXPECT_FALSE(view->zoomHolder()->visible());
    EXPECT_EQ(view->magnifierFrameUp(), GameView::MAGNIFIER_INACTIVE);
    // The button's own style is checked beside the view's value, so the two cannot drift apart
    // unnoticed.
    EXPECT_EQ(view->magnifierButton()->styleAs<std::string>("frameUp"), GameView::MAGNIFIER_INACTIVE);
    EXPECT_FALSE(view->zoomBitmapData());
}

TEST_F(MagnifierTest, InstructionsDuringAPromotionShowItsSpeaker) {
    auto record = makeRecord();
    // Set before the view is shown; promotion 2 must lead to the second speaker's picture.
    record->setPromoNum(2);
    auto view = show(record);
    deliverBackground();
    view->onZoomClick();
    EXPECT_EQ(view->introContainer()->dialogueImage(), ChangeableAssets::PROMO_DIALOGUE_NPC_TWO);
}

} // namespace
} // namespace kivora::lumenfind::test

/*
 * Runs the credits screen on a manual clock and compares the picture's position with a
 * straight-line formula. The tests move time with turn(), so a position depends on the
 * milliseconds played since the last start, less any time spent paused. Trips to the background
 * restart the scroll, and the last test swaps the theme between two showings.
 */
#include "kivora/lumenfind/views/CreditsView.h"

#include "MenuFixture.h"
#include "kivora/lumenfind/components/LMFLabel.h"
#include "kivora/lumenfind/views/skins/CreditsViewSkin.h"
#include "platform/display/Bitmap.h"
#include "platform/effects/Move.h"
#include "platform/render/Texture.h"
#include "platform/ui/Group.h"

namespace kivora::lumenfind::test {
namespace {

class CreditsViewTest : public MenuFixture {
public:
    static constexpr float PICTURE_HEIGHT = 1000;
    // One pass: from just below the area (420) to just above it (-1000) in 20 s.
    static float yAt(platform::TimeMs ms) {
        return CreditsView::AREA_HEIGHT - (CreditsView::AREA_HEIGHT + PICTURE_HEIGHT) * float(ms) / 20000.0f;
    }

    // The picture is given its known height after the screen is already showing, so the running
    // scroll must be restarted before yAt() describes it.
    std::shared_ptr<CreditsView> showCredits() {
        auto view = show<CreditsView>("CreditsView");
        view->creditsImage->setTexture(platform::Texture::blank(600, int(PICTURE_HEIGHT)));
        // Back from the background: the scroll starts anew with the picture's height.
        navigator->applicationDeactivated();
        navigator->applicationActivated();
        return view;
    }
    // The click goes straight to the area, so no stage position or hit test is involved.
    void tapArea(CreditsView& view) {
        platform::MouseEvent click(platform::MouseEvent::CLICK, {0, 0}, {0, 0});
        view.creditsArea->dispatchEvent(click);
    }
};

TEST_F(CreditsViewTest, ThePictureScrollsUpAtAConstantSpeedAndStartsAgainFromBelow) {
    auto view = showCredits();
    EXPECT_FLOAT_EQ(view->creditsImage->y(), CreditsView::AREA_HEIGHT);
    turn(5000);
    EXPECT_NEAR(view->creditsImage->y(), yAt(5000), 0.5f);
    turn(10000);
    EXPECT_NEAR(view->creditsImage->y(), yAt(15000), 0.5f);
    // The turns now add up to 5000 + 10000 + 5000 = 20000 ms, exactly one pass.
    turn(5000);
    // The pass ended wholly above the area and the next one began from below at once.
    EXPECT_NEAR(view->creditsImage->y(), CreditsView::AREA_HEIGHT, 0.5f);
    turn(5000);
    EXPECT_NEAR(view->creditsImage->y(), yAt(5000), 0.5f);
    ASSERT_TRUE(view->textMove());
    EXPECT_TRUE(view->textMove()->isPlaying());
}

TEST_F(CreditsViewTest, ATapPausesAndASecondResumesFromTheSamePlace) {
    auto view = showCredits();
    turn(4000);
    clearRecords();
    tapArea(*view);
    EXPECT_TRUE(view->paused());
    const float stopped = view->creditsImage->y();
    turn(6000);
    EXPECT_FLOAT_EQ(view->creditsImage->y(), stopped);
    tapArea(*view);
    EXPECT_FALSE(view->paused());
    // The 6000 ms spent paused do not count: 4000 before the pause plus 2000 after it puts the
    // picture at yAt(6000).
    turn(2000);
    EXPECT_NEAR(view->creditsImage->y(), yAt(6000), 0.5f);
    EXPECT_TRUE(sounds.empty()) << "a tap on the credits plays no sound";
}

TEST_F(CreditsViewTest, LeavingWhilePausedAndComingBackStartsANewScrollUnpaused) {
    auto view = showCredits();
    turn(3000);
    tapArea(*view);
    navigator->applicationDeactivated();
    // Leaving drops the move altogether, so the pause has nothing left to resume and coming back
    // starts at the bottom.
    EXPECT_FALSE(view->textMove());
    navigator->applicationActivated();
    EXPECT_FALSE(view->paused());
    EXPECT_FLOAT_EQ(view->creditsImage->y(), CreditsView::AREA_HEIGHT);
    turn(1000);
    EXPECT_NEAR(view->creditsImage->y(), yAt(1000), 0.5f);
}

TEST_F(CreditsViewTest, TheThemeChoosesTheMaskAndTheTitleLook) {
    {
        auto view = showCredits();
        ASSERT_TRUE(view->creditsArea->mask());
        EXPECT_EQ(view->creditsArea->mask()->shape, platform::Mask::Shape::Rectangle);
    }
    // The first view's pointer went out of scope with the block above, and the navigator lets go
    // of it here, before the theme changes.
    navigator->popAll();
    turn();
    setTheme("steampunk");
    auto view = showCredits();
    ASSERT_TRUE(view->creditsArea->mask());
    EXPECT_EQ(view->creditsArea->mask()->shape, platform::Mask::Shape::Ellipse);
    auto frame = std::dynamic_pointer_cast<CreditsViewSkin>(view->skin());
    ASSERT_TRUE(frame && frame->titleLabel());
    // A missing colour would read as -1 and fail, so it cannot pass for the expected 0.
    EXPECT_EQ(frame->titleLabel()->styleAs<double>("color").value_or(-1), 0.0);
    EXPECT_TRUE(frame->titleLabel()->filters().empty());
}

} // namespace
} // namespace kivora::lumenfind::test

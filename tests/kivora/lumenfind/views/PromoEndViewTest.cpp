/*
 * Drives the screen shown after a promotional level or offer and checks its pictures and what its
 * buttons send. A test that depends on the last played level records it first, then brings the
 * screen up in a chosen state and promotion, taps buttons and reads the recorded screen changes
 * and actions. To follow a request further, the test builds the next screen itself from the
 * recorded data.
 */
#include "ResultsFixture.h"

#include "kivora/lumenfind/views/PromoEndView.h"

using namespace kivora::lumenfind;
using namespace kivora::lumenfind::test;

namespace {

class PromoEndViewTest : public ResultsFixture {
public:
    // Replaces the active view instead of stacking one on it, so a test can call this in a loop.
    // The change stays pending until applyPendingNow, so activeView must be read after it. The
    // result is null when the active view is of another class.
    std::shared_ptr<PromoEndView> promoEnd(const std::string& state, int promoNum) {
        ViewData data;
        data.state = state;
        data.promoNum = promoNum;
        navigator->replaceView("PromoEndView", data);
        navigator->applyPendingNow();
        turn();
        return std::dynamic_pointer_cast<PromoEndView>(navigator->activeView());
    }
};

TEST_F(PromoEndViewTest, PicturesFollowTheStateAndThePromotion) {
    // Promotions 1 to 3 have a book picture of their own at full scale. Numbers outside that
    // range, here 4 and 0, fall back to the shared "BOOK" picture at 0.56. The text depends on the
    // state alone.
    const struct {
        const char* state;
        int promoNum;
        const char* text;
        const char* book;
        double scale;
    } cases[] = {{"state_play_full", 1, "TEXT_PLAY_FULL", "PROMO_BOOK_ONE", 1},
                 {"state_try_speial", 2, "TEXT_TRY_SPECIAL", "PROMO_BOOK_TWO", 1},
                 {"state_play_full", 3, "TEXT_PLAY_FULL", "PROMO_BOOK_THREE", 1},
                 {"state_try_speial", 4, "TEXT_TRY_SPECIAL", "BOOK", 0.56},
                 {"state_play_full", 0, "TEXT_PLAY_FULL", "BOOK", 0.56}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " " + std::to_string(c.promoNum));
        auto view = promoEnd(c.state, c.promoNum);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->viewState(), c.state);
        EXPECT_EQ(view->textImageSource().key(), c.text);
        EXPECT_EQ(view->bookImgSource().key(), c.book);
        EXPECT_DOUBLE_EQ(view->bookScale(), c.scale);
    }
}

TEST_F(PromoEndViewTest, NextWalksThroughThePromotionsAfterAPromotionalLevel) {
    // With 15 story levels, level 17 is the second promotional one, which agrees with the
    // promotion number set next.
    played(17, LevelConstants::MODE_IMAGE);
    LMFGlobals::currentPromoNum = 2;
    auto view = promoEnd("state_play_full", 2);
    // Starting from 2, the number goes up to 3, wraps to 1 and comes back to 2.
    const int expected[] = {3, 1, 2};
    for (int promo : expected) {
        views.clear();
        tapButton(*view, "nextPromoButton");
        EXPECT_EQ(LMFGlobals::currentPromoNum, promo);
        ASSERT_EQ(views.size(), 1u);
        EXPECT_EQ(views[0].type, ViewEvent::PROMO_END_VIEW);
        EXPECT_EQ(views[0].data->state, "state_try_speial");
        EXPECT_EQ(views[0].data->promoNum, promo);
        // The next tap must act on a screen built from this request, as the tapped one still
        // belongs to the previous promotion.
        view = promoEnd(views[0].data->state, *views[0].data->promoNum);
    }
    EXPECT_EQ(rateApp->asked, 0);
    // Its buttons make no press sound.
    EXPECT_EQ(count("sound.play:fx.click:click"), 0);
}

TEST_F(PromoEndViewTest, NextAfterAStoryLevelStartsTheFollowingOneThroughTheGate) {
    played(7, LevelConstants::MODE_WORD);
    auto view = promoEnd("state_try_speial", 1);
    // While a prompt is due, the tap asks the controller and sends no screen change. The same tap
    // goes through once the answer is false, so both taps count as asked.
    rateApp->due = true;
    tapButton(*view, "nextPromoButton");
    EXPECT_TRUE(views.empty());
    rateApp->due = false;
    tapButton(*view, "nextPromoButton");
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].type, ViewEvent::GAME_VIEW);
    EXPECT_EQ(views[0].data->levelData, levelAt(8, LevelConstants::MODE_WORD));
    EXPECT_EQ(rateApp->asked, 2);
}

TEST_F(PromoEndViewTest, NextAfterTheLastStoryLevelShowsTheNextPromotion) {
    // Level 15 is the last story level, so there is no level 16 to start as a story level. The
    // promotion moves on instead, from 3 round to 1.
    played(15, LevelConstants::MODE_IMAGE);
    LMFGlobals::currentPromoNum = 3;
    auto view = promoEnd("state_try_speial", 3);
    tapButton(*view, "nextPromoButton");
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].type, ViewEvent::PROMO_END_VIEW);
    EXPECT_EQ(views[0].data->promoNum, 1);
}

TEST_F(PromoEndViewTest, PlayNowAndGetNowActOnThePromotionShown) {
    played(17, LevelConstants::MODE_LETTER);
    LMFGlobals::currentPromoNum = 3;
    auto view = promoEnd("state_try_speial", 3);
    // A prompt is due during both taps, yet neither button consults the controller, hence the zero
    // count below.
    rateApp->due = true;
    tapButton(*view, "playNowButton");
    tapButton(*view, "getNowButton");
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].type, ViewEvent::GAME_VIEW);
    // The level follows the promotion shown, not the last one played: promotion 3 is level 15 + 3
    // = 18, in the mode played last.
    EXPECT_EQ(views[0].data->levelData, levelAt(18, LevelConstants::MODE_LETTER));
    EXPECT_EQ(rateApp->asked, 0);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].type, ActionEvent::BUY_FULL_VERSION);
    EXPECT_EQ(actions[0].data->promoNum, 3);
}

TEST_F(PromoEndViewTest, TheFrameBackButtonClicksThenGoesToTheMainMenu) {
    auto view = promoEnd("state_play_full", 1);
    press(*view, "backButton");
    // The press alone makes the sound. The screen change is sent only by the release.
    EXPECT_EQ(log, std::vector<std::string>{"sound.play:fx.click:click"});
    release(*view, "backButton");
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].type, ViewEvent::MAIN_MENU_VIEW);
}

} // namespace

/*
 * Presses buttons on the congratulations screen and checks what it sends out through the recorders
 * of ResultsFixture. A test first marks a level as played, then shows the screen, taps a button by
 * name and reads the views, actions or log that the tap left behind. Those lists keep growing, so
 * they are cleared before the step under test.
 */
#include "ResultsFixture.h"

#include "kivora/lumenfind/views/CongratulationsView.h"

using namespace kivora::lumenfind;
using namespace kivora::lumenfind::test;

namespace {

class CongratulationsViewTest : public ResultsFixture {};

TEST_F(CongratulationsViewTest, NextLeadsToTheFollowingStoryLevelOrThePromotions) {
    const struct {
        int id;
        const char* sent;
        int nextId;
        bool throughGate;
    } cases[] = {{7, ViewEvent::GAME_VIEW, 8, true},
                 {15, ViewEvent::PROMO_END_VIEW, 0, false},
                 {16, ViewEvent::PROMO_END_VIEW, 0, false}};
    // This number has to come back in the event data of the two promotion rows.
    LMFGlobals::currentPromoNum = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // The recorder and the prompt counter are reset for each row, so the exact counts below
        // belong to one tap.
        views.clear();
        rateApp->asked = 0;
        played(c.id, LevelConstants::MODE_WORD);
        navigator->replaceView("CongratulationsView");
        navigator->applyPendingNow();
        turn();
        auto view = navigator->activeView();
        ASSERT_TRUE(std::dynamic_pointer_cast<CongratulationsView>(view));
        tapButton(*view, "next_button");
        ASSERT_EQ(views.size(), 1u);
        EXPECT_EQ(views[0].type, c.sent);
        // A nextId of 0 marks a row that leads to no level; its event is checked for promotion
        // data instead.
        if (c.nextId) {
            EXPECT_EQ(views[0].data->levelData, levelAt(c.nextId, LevelConstants::MODE_WORD));
        } else {
            EXPECT_EQ(views[0].data->state, "state_try_speial");
            EXPECT_EQ(views[0].data->promoNum, 2);
        }
        EXPECT_EQ(rateApp->asked, c.throughGate ? 1 : 0);
    }
}

TEST_F(CongratulationsViewTest, MoreGamesOpensOverTheScreenAndBackGoesToTheMainMenu) {
    played(3, LevelConstants::MODE_IMAGE);
    auto view = show<CongratulationsView>("CongratulationsView");
    ASSERT_TRUE(view);
    tapButton(*view, "more_games_button");
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].type, ActionEvent::GET_MORE_GAMES);
    EXPECT_EQ(actions[0].data->parent.get(), view.get());
    // Clearing here drops the earlier tap, and the exact comparison then also fixes the order:
    // click sound first, view request second.
    log.clear();
    tapButton(*view, "backButton");
    EXPECT_EQ(log, (std::vector<std::string>{"sound.play:fx.click:click",
                                             "view." + std::string(ViewEvent::MAIN_MENU_VIEW)}));
}

} // namespace

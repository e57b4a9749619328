// The device back key (Escape on the desktop) on every screen and popup of the whole game (every row
// of the screen table), and what follows: popups and the alert take it first, the navigator pops a stacked
// screen, and the last screen leaves the key to the device.

#include "kivora/lumenfind/events/ActionEvent.h"
#include "kivora/lumenfind/level/data/ILevelList.h"
#include "kivora/lumenfind/runtime/PopupRegistry.h"
#include "kivora/lumenfind/views/ScreenPopupActionTable.h"
#include "kivora/mobile/components/popup/GenericPopup.h"
#include "platform/runtime/Application.h"
#include "platform/ui/PopupManager.h"
#include "platform/ui/ViewNavigator.h"

#include "support/HeadlessGameTest.h"

#include <SDL.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace kivora::lumenfind;

namespace {

class BackKeyTest : public test::HeadlessGameTest {
public:
    // The cases' steps reach the fixture through a reference.
    using HeadlessGameTest::game;
    using HeadlessGameTest::level;
    using HeadlessGameTest::send;
    using HeadlessGameTest::turns;

    // Escape, and the turns that follow it.
    bool back() {
        const bool taken = escape();
        turns(30);
        return taken;
    }
    void startLevelOne() {
        startLevel();
        ASSERT_TRUE(level() && level()->active());
    }
    void pause() {
        // As the side panel's pause button: the level first, then the screen.
        level()->pause();
        send(ViewEvent::PAUSE_VIEW);
        turns(20);
    }
    std::string active() const { return game->navigator()->activeViewClass(); }
    std::size_t popupsOpen() const { return popupLayer().popups().size(); }
};

TEST_F(BackKeyTest, OnEveryScreenAndPopup) {
    struct Case {
        std::string name;
        std::function<void(BackKeyTest&)> reach;
        bool taken;
        std::string after; // the screen shown afterwards
        std::function<void(BackKeyTest&)> check;
    };
    auto none = [](BackKeyTest&) {};
    auto push = [](const char* type) { return [type](BackKeyTest& t) { t.send(type); }; };
    ViewData result;
    result.scoreRecord = ScoreRecord{};
    ViewData promo;
    promo.state = "state_play_full";
    promo.promoNum = 1;
    auto replace = [](const char* type, std::optional<ViewData> data = std::nullopt) {
        return [type, data](BackKeyTest& t) { t.send(type, data); };
    };
    std::vector<Case> cases = {
        {"main menu", none, false, "MainMenuView", none},
        {"settings", push(ViewEvent::SETTINGS_VIEW), true, "MainMenuView", none},
        {"credits", push(ViewEvent::CREDITS_VIEW), true, "MainMenuView", none},
        {"help", push(ViewEvent::HELP_VIEW), true, "MainMenuView", none},
        {"book", push(ViewEvent::BOOK_VIEW), true, "MainMenuView", none},
        {"rewards",
         [](BackKeyTest& t) {
             ActionEvent reward(ActionEvent::GET_REWARD);
             t.game->context()->bus()->dispatch(reward);
             t.turns(20);
             EXPECT_EQ(t.active(), "IncentivesView");
         },
         true, "MainMenuView", none},
        {"mode select", push(ViewEvent::MODE_SELECT_VIEW), false, "ModeSelectView", none},
        {"level select",
         [](BackKeyTest& t) {
             ViewData select;
             select.mode = 0;
             t.send(ViewEvent::LEVEL_SELECT_VIEW, select);
         },
         false, "LevelSelectView", none},
        // The result screens replace the play: the only screen, so the key goes to the device.
        {"level complete", replace(ViewEvent::LEVEL_COMPLETE_VIEW, result), false, "LevelCompleteView", none},
        {"level failed", replace(ViewEvent::LEVEL_FAILED_VIEW), false, "LevelFailedView", none},
        {"promotion end", replace(ViewEvent::PROMO_END_VIEW, promo), false, "PromoEndView", none},
        {"congratulations", replace(ViewEvent::CONGRATS_VIEW), false, "CongratulationsView", none},
        {"play screen", [](BackKeyTest& t) { t.startLevelOne(); }, false, "GameView",
         [](BackKeyTest& t) { EXPECT_TRUE(t.level()->active()); }},
        {"pause: resumes as its resume button",
         [](BackKeyTest& t) {
             t.startLevelOne();
             t.pause();
             EXPECT_EQ(t.active(), "PauseView");
         },
         true, "GameView",
         [](BackKeyTest& t) {
             EXPECT_TRUE(t.level()->active());
             EXPECT_FALSE(t.level()->isPaused());
         }},
        {"settings over the pause screen",
         [](BackKeyTest& t) {
             t.startLevelOne();
             t.pause();
             t.send(ViewEvent::SETTINGS_VIEW);
         },
         true, "PauseView", [](BackKeyTest& t) { EXPECT_TRUE(t.level()->isPaused()); }},
        {"a game popup over the play",
         [](BackKeyTest& t) {
             t.startLevelOne();
             PopupRegistry::open(PopupId::TooHardPopup);
             t.turns(20);
             EXPECT_TRUE(t.level()->isPaused());
         },
         true, "GameView",
         [](BackKeyTest& t) {
             EXPECT_EQ(t.popupsOpen(), 0u);
             EXPECT_FALSE(t.level()->isPaused());
         }},
        {"the no-video notice over the power-up offer",
         [](BackKeyTest& t) {
             t.startLevelOne();
             PopupRegistry::open(PopupId::PayOrWatchPopup);
             PopupRegistry::open(PopupId::NoAdsPopup);
             t.turns(20);
             EXPECT_EQ(t.popupsOpen(), 2u);
         },
         true, "GameView",
         [](BackKeyTest& t) {
             EXPECT_EQ(t.popupsOpen(), 0u);
             EXPECT_FALSE(t.level()->isPaused());
             EXPECT_FALSE(t.level()->popupActive());
         }},
        {"the alert stays for its tap",
         [](BackKeyTest& t) {
             t.startLevelOne();
             t.pause();
             t.send(ViewEvent::POP_VIEW);
             Alert::show("Tap to resume");
             t.turns(5);
             ASSERT_TRUE(Alert::popupActive());
         },
         true, "GameView",
         [](BackKeyTest& t) {
             EXPECT_TRUE(Alert::popupActive());
             EXPECT_TRUE(t.level()->isPaused());
         }},
    };
    // Every popup of the table over a stacked screen: a popup of the kit's kind takes the key and
    // closes, the screen beneath stays; any other stays open and lets the key go on to the screens.
    for (const auto& row : ScreenPopupActionTable::popups()) {
        const std::string popupClass = row.popupClass();
        const PopupId id = row.id;
        const bool takesKey = dynamic_cast<kivora::mobile::GenericPopup*>(row.make({}).get()) != nullptr;
        cases.push_back({popupClass + " over the settings screen",
                         [id](BackKeyTest& t) {
                             t.send(ViewEvent::SETTINGS_VIEW);
                             t.turns(20);
                             ASSERT_TRUE(PopupRegistry::open(id));
                             t.turns(20);
                             EXPECT_EQ(t.popupsOpen(), 1u);
                         },
                         true, takesKey ? "SettingsView" : "MainMenuView",
                         [takesKey](BackKeyTest& t) { EXPECT_EQ(t.popupsOpen(), takesKey ? 0u : 1u); }});
    }
    std::set<std::string> inFront;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Alert::reset();
        relaunch();
        c.reach(*this);
        inFront.insert(active());
        EXPECT_EQ(back(), c.taken);
        EXPECT_EQ(active(), c.after);
        c.check(*this);
    }
    // A screen added to the table gets its case here.
    for (const auto& row : ScreenPopupActionTable::screens())
        EXPECT_TRUE(inFront.count(row.viewClass())) << "no case presses the key on " << row.viewClass();
}

// A press while a screen change is still queued is spent on that change, never on a second pop.
TEST_F(BackKeyTest, APressWhileAChangeIsQueuedIsSpentOnIt) {
    launch();
    send(ViewEvent::SETTINGS_VIEW);
    turns(20);
    send(ViewEvent::CREDITS_VIEW);
    turns(20);
    ASSERT_EQ(active(), "CreditsView");
    // The credits' back button, then Escape in the same turn, before the navigator has moved.
    auto backButton = game->navigator()->activeView()->skin()->part("backButton");
    ASSERT_TRUE(backButton);
    const auto box = backButton->getBounds(nullptr);
    const platform::Point centre{box.x + box.width / 2, box.y + box.height / 2};
    game->stage()->pointerDown(centre);
    game->stage()->pointerUp(centre);
    ASSERT_TRUE(game->navigator()->hasPendingChanges());
    EXPECT_TRUE(escape());
    turns(30);
    EXPECT_EQ(game->navigator()->stackClasses(), (std::vector<std::string>{"MainMenuView", "SettingsView"}));
}

} // namespace

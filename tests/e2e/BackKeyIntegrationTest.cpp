// The device back key (Escape on the desktop) on every screen and popup of the whole game, and what
// follows: popups and the alert take it first, the navigator pops a stacked screen, and the last
// screen leaves the key to the device.

#include "kivora/lumenfind/events/ActionEvent.h"
#include "kivora/lumenfind/level/ILevelList.h"
#include "kivora/lumenfind/popups/PopupRegistry.h"
#include "platform/runtime/Application.h"
#include "platform/ui/PopupManager.h"
#include "platform/ui/ViewNavigator.h"

#include "support/HeadlessGameTest.h"

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

using namespace kivora::lumenfind;

namespace {

// Puts the running game into one state after another, presses Escape and checks who took the key
// and what is left on screen. A row of the case table holds a step that reaches the state, the
// expected answer and screen, and a closing check. back() sends the key through the application's
// SDL event path and reports whether the default action was prevented. The order matters: alert
// state is cleared, the game relaunched, the state reached, the key pressed, and only then are the
// screen, popups and pause state read.
class BackKeyTest : public test::HeadlessGameTest {
public:
    // The cases' steps reach the fixture through a reference.
    using HeadlessGameTest::game;
    using HeadlessGameTest::level;
    using HeadlessGameTest::send;
    using HeadlessGameTest::turns;

    // Escape, as the desktop player presses it.
    bool back() {
        // Stays false when BACK_KEY is never dispatched, so a key that goes unnoticed and a key
        // that is left alone give the same answer.
        bool taken = false;
        // The very low priority places this listener behind the game's own, so it reads the flag
        // after they have decided. The lambda writes to a local by reference and must not be
        // called once back() has returned.
        auto listener = game->application()->addEventListener(
            platform::Application::BACK_KEY, [&](platform::Event& e) { taken = e.isDefaultPrevented(); },
            platform::ListenerOptions::withPriority(-1000));
        // The zeroed event carries just a type and a scancode. Code that looked at the key symbol
        // instead would find 0 here and not see Escape.
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        game->application()->handleSdlEvent(key);
        // The answer is already known at this point; the turns let a popped screen or closing
        // popup finish before the caller looks at the result.
        turns(30);
        return taken;
    }
    // A failed ASSERT returns from this helper alone, so a case's remaining steps still run after
    // it.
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
        const char* name;
        std::function<void(BackKeyTest&)> reach;
        // Expected answer of back(): true when some listener prevented the default action, false
        // when the key is left to the device.
        bool taken;
        const char* after; // the screen shown afterwards
        std::function<void(BackKeyTest&)> check;
    };
    auto none = [](BackKeyTest&) {};
    // The returned lambda keeps the pointer and not a copy of the text, so callers have to pass
    // constants that outlive the table.
    auto push = [](const char* type) { return [type](BackKeyTest& t) { t.send(type); }; };
    const Case cases[] = {
        {"main menu", none, false, "MainMenuView", none},
        {"settings", push(ViewEvent::SETTINGS_VIEW), true, "MainMenuView", none},
        {"credits", push(ViewEvent::CREDITS_VIEW), true, "MainMenuView", none},
        {"help", push(ViewEvent::HELP_VIEW), true, "MainMenuView", none},
        {"book", push(ViewEvent::BOOK_VIEW), true, "MainMenuView", none},
        {"rewards",
         [](BackKeyTest& t) {
             // This screen is asked for by an event on the bus and not by a view event, so the
             // step confirms that it really came up before the key is pressed.
             ActionEvent reward(ActionEvent::GET_REWARD);
             t.game->context()->bus()->dispatch(reward);
             t.turns(20);
             EXPECT_EQ(t.active(), "IncentivesView");
         },
         true, "MainMenuView", none},
        {"mode select", push(ViewEvent::MODE_SELECT_VIEW), false, "ModeSelectView", none},
        {"level select",
         [](BackKeyTest& t) {
             // The mode travels in the ViewData. Unlike settings or help, this screen is expected
             // to stay and leave the key alone.
             ViewData select;
             select.mode = 0;
             t.send(ViewEvent::LEVEL_SELECT_VIEW, select);
         },
         false, "LevelSelectView", none},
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
             // pause() stops the level and shows the screen as two separate acts, so getting the
             // play screen back does not by itself prove that the level runs.
             EXPECT_TRUE(t.level()->active());
             EXPECT_FALSE(t.level()->isPaused());
         }},
        {"settings over the pause screen",
         [](BackKeyTest& t) {
             // Two screens lie over the play here. One press may remove just the upper one, and
             // the level has to stay paused beneath the other.
             t.startLevelOne();
             t.pause();
             t.send(ViewEvent::SETTINGS_VIEW);
         },
         true, "PauseView", [](BackKeyTest& t) { EXPECT_TRUE(t.level()->isPaused()); }},
        {"a game popup over the play",
         [](BackKeyTest& t) {
             t.startLevelOne();
             PopupRegistry::open("TooHardPopup");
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
             // Two popups are open before the press and none after it, so a single key closes the
             // notice together with the offer under it.
             PopupRegistry::open("PayOrWatchPopup");
             PopupRegistry::open("NoAdsPopup");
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
             // The key counts as taken although nothing changes: the alert is still up and the
             // level still paused.
             EXPECT_TRUE(Alert::popupActive());
             EXPECT_TRUE(t.level()->isPaused());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The alert is reached through static functions and the last case leaves one up on
        // purpose. Without the reset an earlier alert could take the key meant for this case.
        Alert::reset();
        relaunch();
        c.reach(*this);
        EXPECT_EQ(back(), c.taken);
        EXPECT_EQ(active(), c.after);
        c.check(*this);
    }
}

} // namespace

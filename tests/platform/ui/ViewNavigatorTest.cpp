/*
 * Drives a ViewNavigator through pushes, pops and replacements on a manual clock and checks the
 * stack, the lifetime of the views and the order of their notices. A request is only queued when
 * made; a turn of the clock applies it, so the tests ask, call turn or settle, and then look.
 * Views and the bean context write to one shared log, which makes the order across creation,
 * display and activation comparable. Later tests cover a navigator dropped in mid-transition and
 * the back key.
 */
#include "UiFixture.h"

#include "platform/display/MouseEvent.h"
#include "platform/inject/BeanContext.h"
#include "platform/ui/ViewNavigator.h"

#include <gtest/gtest.h>

#include <map>

using namespace platform;
using platform::testing::UiFixture;

namespace {

// A screen that logs its notices as "Class.notice".
class LoggingView : public View {
public:
    // Keeps a reference to the caller's log, so the log must outlive the view.
    LoggingView(std::vector<std::string>& log, bool keepAlive) : m_log(log) {
        setKeepAliveWhenCovered(keepAlive);
        // The type is captured by value, giving each listener its own notice name. The connections
        // go into the bag, so they are held as long as the view.
        for (const char* type : {UIComponent::CREATION_COMPLETE, View::VIEW_ACTIVATE, View::VIEW_DEACTIVATE})
            m_bag +=
                addEventListener(type, [this, type](Event&) { m_log.push_back(viewClass() + "." + type); });
    }
    // Counts real destruction, which a removal notice alone would not prove. The counter is
    // static, so SetUp resets it for each test.
    ~LoggingView() override { ++destroyed; }
    static inline int destroyed = 0;

protected:
    void createChildren() override {
        View::createChildren();
        // A full-size fill so that taps land on the view.
        graphics().fillRect(0, 0, 1024, 600, 0x202020);
    }

private:
    std::vector<std::string>& m_log;
    ConnectionBag m_bag;
};

// Only the TEST_P may call GetParam; the TEST_F tests on this class run once, without a parameter.
class ViewNavigatorTest : public UiFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        // Comes first, because the navigator is added to the stage and run on the clock created
        // there.
        UiFixture::SetUp();
        LoggingView::destroyed = 0;
        nav = std::make_shared<ViewNavigator>();
        // Without transitions a single turn applies a request completely; tests that need the
        // animation turn it on.
        nav->setTransitionsEnabled(false);
        context = std::make_shared<BeanContext>();
        nav->setBeanContext(context);
        // These record when a view is added to and removed from the display, in the same log as
        // the views' own notices.
        hooks += context->onViewAdded(
            [this](const std::shared_ptr<void>&, const std::string& cls) { log.push_back(cls + ".added"); });
        hooks += context->onViewRemoved([this](const std::shared_ptr<void>&, const std::string& cls) {
            log.push_back(cls + ".removed");
        });
        // The factory runs each time the navigator needs the screen, so one class name can give
        // several objects over time.
        for (const char* cls : {"MainMenuView", "SettingsView", "PauseView", "LevelSelectView"})
            nav->registerView(cls, [this] { return std::make_shared<LoggingView>(log, false); });
        // The one screen registered here that is kept alive when covered; the others are destroyed
        // and made again.
        nav->registerView("GameView", [this] {
            auto v = std::make_shared<LoggingView>(log, true);
            v->setName("game_view");
            return v;
        });
        stage->addChild(nav);
        turn();
    }
    void TearDown() override {
        // Hooks go first, so the removal of views during teardown is no longer logged. The
        // navigator and then the stage are released while the log still exists, as the views refer
        // to it.
        hooks.clear();
        nav.reset();
        UiFixture::TearDown();
    }
    // Applies what was asked and runs out any transition.
    void settle() {
        // The first turn applies the request; the others give a transition, and anything queued
        // behind it, time to finish.
        for (int i = 0; i < 5; ++i)
            turn(ViewNavigator::TRANSITION_MS);
    }

    std::shared_ptr<ViewNavigator> nav;
    std::shared_ptr<BeanContext> context;
    ConnectionBag hooks;
    std::vector<std::string> log;
};

TEST_F(ViewNavigatorTest, RequestsWaitForTheNextTurnAndPushCarriesTheData) {
    // Wrapped in std::string so that the stored type is the one dataAs asks for below, not a
    // character pointer.
    nav->pushView("MainMenuView", std::string("hello"));
    // Still null: the push has only been queued.
    EXPECT_EQ(nav->activeView(), nullptr);
    turn();
    ASSERT_NE(nav->activeView(), nullptr);
    EXPECT_EQ(nav->activeViewClass(), "MainMenuView");
    EXPECT_EQ(*nav->activeView()->dataAs<std::string>(), "hello");
    EXPECT_TRUE(nav->activeView()->isActive());
    EXPECT_EQ(log, (std::vector<std::string>{"MainMenuView.added", "MainMenuView.creationComplete",
                                             "MainMenuView.viewActivate"}));
}

TEST_P(ViewNavigatorTest, TheOldScreenIsRemovedBeforeTheNewOneIsActivated) {
    nav->setTransitionsEnabled(GetParam());
    nav->pushView("MainMenuView");
    settle();
    log.clear();
    nav->replaceView("SettingsView");
    settle();
    // Gives the position in the log, or the log's size when the entry is missing, so a missing
    // removal comes out as 5 and fails the comparison below.
    auto pos = [&](const std::string& s) { return std::find(log.begin(), log.end(), s) - log.begin(); };
    // Exactly five notices: deactivate and removed for the old screen, added, creationComplete and
    // viewActivate for the new one. Stops here otherwise, since back() needs an entry.
    ASSERT_EQ(log.size(), 5u) << ::testing::PrintToString(log);
    EXPECT_EQ(pos("MainMenuView.viewDeactivate"), 0);
    EXPECT_LT(pos("MainMenuView.removed"), pos("SettingsView.viewActivate"));
    EXPECT_LT(pos("SettingsView.added"), pos("SettingsView.creationComplete"));
    EXPECT_LT(pos("SettingsView.creationComplete"), pos("SettingsView.viewActivate"));
    EXPECT_EQ(log.back(), "SettingsView.viewActivate");
    // Once settled, just the new screen is left as a child, at x 0, and the old one has been
    // destroyed.
    EXPECT_EQ(nav->numChildren(), 1);
    EXPECT_EQ(nav->activeView()->x(), 0);
    EXPECT_EQ(LoggingView::destroyed, 1);
}

// Runs the test above twice, so the order of notices is held to be the same with and without
// animation.
INSTANTIATE_TEST_SUITE_P(Transitions, ViewNavigatorTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "animated" : "instant"; });

TEST_F(ViewNavigatorTest, ACoveredScreenIsDestroyedAndMadeAnewWhenUncovered) {
    nav->pushView("MainMenuView", 1);
    turn();
    // Weak, so the test itself does not keep the covered screen alive.
    std::weak_ptr<View> first = nav->activeView();
    nav->pushView("SettingsView");
    turn();
    EXPECT_TRUE(first.expired());
    // The covered screen still counts as an entry although its object is gone; the entry is what
    // allows it to be made again.
    EXPECT_EQ(nav->length(), 2);
    nav->popView();
    turn();
    EXPECT_EQ(nav->activeViewClass(), "MainMenuView");
    EXPECT_EQ(*nav->activeView()->dataAs<int>(), 1); // made again with its data
    // Once for the original and once for the screen made after the pop.
    EXPECT_EQ(std::count(log.begin(), log.end(), "MainMenuView.creationComplete"), 2);
}

TEST_F(ViewNavigatorTest, ThePlayScreenStaysAliveUnderPushesAndComesBackAsItWas) {
    nav->pushView("GameView");
    turn();
    auto game = nav->activeView();
    EXPECT_EQ(nav->activeViewName(), "game_view");
    nav->pushView("PauseView");
    turn();
    EXPECT_FALSE(game->isOnStage()); // off the display (its bus handlers go with the removal notice)
    nav->pushView("SettingsView");
    turn();
    nav->popView();
    turn();
    nav->popView();
    turn();
    // The very same object, not an equal one made from the entry.
    EXPECT_EQ(nav->activeView(), game);
    EXPECT_TRUE(game->isOnStage());
    // Made once, shown twice, taken off once. Settings pushed over Pause and popped again adds
    // nothing, since the play screen was already off the display.
    EXPECT_EQ(std::count(log.begin(), log.end(), "GameView.creationComplete"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "GameView.added"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "GameView.removed"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "GameView.viewActivate"), 2);
    // Replaced, it goes for good.
    std::weak_ptr<View> weak = game;
    // The test's own pointer has to go, or the view could not expire however the navigator
    // behaved.
    game.reset();
    nav->replaceView("LevelSelectView");
    turn();
    EXPECT_TRUE(weak.expired());
}

TEST_F(ViewNavigatorTest, AViewReplacedFromInsideItsOwnHandlerFinishesTheDispatchFirst) {
    nav->pushView("MainMenuView");
    turn();
    auto menu = nav->activeView();
    std::vector<std::string> seen;
    menu->addEventListener(MouseEvent::CLICK,
                           [&](Event&) {
                               // Only queues the change. Applying it here would take the view away
                               // while its click is still being handled.
                               nav->replaceView("SettingsView");
                               seen.push_back(nav->activeViewClass()); // still the menu inside the handler
                           })
        .release();
    stage->addEventListener(MouseEvent::CLICK, [&](Event&) { seen.push_back("stage"); }).release();
    std::weak_ptr<View> weak = menu;
    // From here the test holds no strong pointer, so the view lives on only through the code under
    // test.
    menu.reset();
    tap(500, 300);
    // The stage still gets the click after the menu's handler, so the replacement did not cut the
    // dispatch short.
    EXPECT_EQ(seen, (std::vector<std::string>{"MainMenuView", "stage"}));
    turn();
    EXPECT_EQ(nav->activeViewClass(), "SettingsView");
    EXPECT_TRUE(weak.expired());
}

TEST_F(ViewNavigatorTest, RequestsMadeWhileOneIsAppliedWaitForTheirOwnTurn) {
    nav->pushView("MainMenuView");
    turn();
    // The main menu's activation sends the player straight on.
    nav->registerView("ModeSelectView", [this] { return std::make_shared<LoggingView>(log, false); });
    auto once = std::make_shared<bool>(false);
    // The main menu's deactivation comes while the replace is being applied, so the push made here
    // arrives in the middle of that work. The shared flag limits it to one push.
    nav->activeView()
        ->addEventListener(View::VIEW_DEACTIVATE,
                           [this, once](Event&) {
                               if (!*once) nav->pushView("SettingsView"), *once = true;
                           })
        .release();
    nav->replaceView("ModeSelectView");
    // Called directly instead of through turn, so that each deferred step can be looked at on its
    // own.
    clock->runDeferred(); // the deferred step that applies the replace
    EXPECT_EQ(nav->activeViewClass(), "ModeSelectView");
    // The nested push is neither lost nor applied early; it waits for the second runDeferred.
    EXPECT_TRUE(nav->hasPendingChanges());
    clock->runDeferred();
    EXPECT_EQ(nav->stackClasses(), (std::vector<std::string>{"ModeSelectView", "SettingsView"}));
}

TEST_F(ViewNavigatorTest, StackOperationsAreAppliedTogetherAndOnlyTheResultIsMade) {
    // The cases are one sequence: each starts from the stack the previous one left, so their order
    // matters. The second pushes two screens onto MainMenuView, the third returns to it, and the
    // last asks for an unregistered class and must leave the stack unchanged.
    struct Case {
        std::function<void()> ops;
        std::vector<std::string> stack;
    } cases[] = {
        {[&] { nav->popAll(), nav->pushView("MainMenuView"); }, {"MainMenuView"}},
        {[&] { nav->pushView("SettingsView"), nav->pushView("PauseView"); },
         {"MainMenuView", "SettingsView", "PauseView"}},
        {[&] { nav->popToFirstView(); }, {"MainMenuView"}},
        {[&] { nav->popView(); }, {"MainMenuView"}}, // the first screen stays
        {[&] { nav->replaceView("LevelSelectView", 2); }, {"LevelSelectView"}},
        {[&] { nav->pushView("NoSuchView"); }, {"LevelSelectView"}},
    };
    nav->pushView("LevelSelectView");
    turn();
    for (auto& k : cases) {
        log.clear();
        k.ops();
        turn();
        EXPECT_EQ(nav->stackClasses(), k.stack);
        // Nothing in between was made.
        EXPECT_LE(std::count_if(log.begin(), log.end(),
                                [](const std::string& s) { return s.ends_with(".creationComplete"); }),
                  1);
        // With two pushes in one turn only PauseView, the top, is made; SettingsView is just an
        // entry below it.
        EXPECT_EQ(nav->activeViewClass(), k.stack.back());
    }
}

TEST_F(ViewNavigatorTest, ReturningFromTheBackgroundActivatesTheActiveViewAgain) {
    EventDispatcher app;
    // Held in a variable so that the connection lasts for the whole test.
    auto link = nav->connectApplication(app);
    nav->pushView("MainMenuView");
    turn();
    log.clear();
    Event off("deactivate"), on("activate");
    // No turn is run between the events and the check: these notices are sent during the dispatch
    // itself.
    app.dispatchEvent(off);
    app.dispatchEvent(on);
    EXPECT_EQ(log, (std::vector<std::string>{"MainMenuView.viewDeactivate", "MainMenuView.viewActivate"}));
}

} // namespace

namespace {

TEST_F(ViewNavigatorTest, ANavigatorDroppedDuringATransitionLeavesNothingRunning) {
    nav->setTransitionsEnabled(true);
    nav->pushView("MainMenuView");
    settle();
    nav->pushView("SettingsView");
    // Stops half-way, so the transition is certainly still running when the next request is made.
    turn(ViewNavigator::TRANSITION_MS / 2);
    ASSERT_TRUE(nav->isTransitioning());
    nav->popView(); // waits for the transition
    EXPECT_TRUE(nav->hasPendingChanges());
    std::weak_ptr<ViewNavigator> weak = nav;
    // The stage and the fixture both hold the navigator, so both have to let go before it can be
    // destroyed.
    stage->removeChild(nav);
    nav.reset();
    // Time runs on past the transition's end, giving any leftover animation step or queued pop its
    // chance to run. None of them may keep the navigator alive.
    settle();
    EXPECT_TRUE(weak.expired());
}

} // namespace

namespace {

// A screen that answers the back key itself.
class BackTakingView : public LoggingView {
public:
    using LoggingView::LoggingView;
    // Returning true tells the navigator that the key has been dealt with, so it does not pop the
    // screen.
    bool backKeyPressed() override {
        ++taken;
        return true;
    }
    int taken = 0;
};

TEST_F(ViewNavigatorTest, TheBackKeyPopsTheTopScreenAndLeavesTheLastOneToTheDevice) {
    EventDispatcher application;
    bool popupTakes = false;
    // Connected before the navigator, so it sees the key first; preventing the default is how it
    // claims the key.
    auto popupLayer = application.addEventListener("backKey", [&](Event& e) {
        if (popupTakes) e.preventDefault();
    });
    auto backKey = nav->connectBackKey(application);
    // A new event for each press, because the prevented mark stays on an event. The result is true
    // when someone in the program took the key.
    auto press = [&] {
        Event key("backKey", false, true);
        application.dispatchEvent(key);
        return key.isDefaultPrevented();
    };
    nav->pushView("MainMenuView");
    nav->pushView("SettingsView");
    settle();

    popupTakes = true;
    EXPECT_TRUE(press());
    settle();
    EXPECT_EQ(nav->stackClasses(), (std::vector<std::string>{"MainMenuView", "SettingsView"}))
        << "a popup took it first";

    popupTakes = false;
    // The pop is only queued here, so the stack still has two screens at the second press. That
    // press is taken as well, yet one screen must remain after settling, not none.
    EXPECT_TRUE(press());
    // A second press before the pop is applied is spent on it, not on a second pop.
    EXPECT_TRUE(press());
    settle();
    EXPECT_EQ(nav->stackClasses(), std::vector<std::string>{"MainMenuView"});

    // Nothing is left to pop, so the event stays unprevented and the screen stays up.
    EXPECT_FALSE(press()) << "one screen left: the device's own default";
    settle();
    EXPECT_EQ(nav->activeViewClass(), "MainMenuView");
}

TEST_F(ViewNavigatorTest, AScreenCanAnswerTheBackKeyItself) {
    EventDispatcher application;
    auto c = nav->connectBackKey(application);
    // Registering the name again replaces the factory from SetUp, as the cast below confirms.
    nav->registerView("PauseView", [this] { return std::make_shared<BackTakingView>(log, false); });
    nav->pushView("GameView");
    nav->pushView("PauseView");
    settle();
    auto pause = std::dynamic_pointer_cast<BackTakingView>(nav->activeView());
    ASSERT_TRUE(pause);
    Event key("backKey", false, true);
    application.dispatchEvent(key);
    settle();
    // The screen answered once and the key counts as taken, but both screens are still on the
    // stack.
    EXPECT_TRUE(key.isDefaultPrevented());
    EXPECT_EQ(pause->taken, 1);
    EXPECT_EQ(nav->length(), 2);
}

} // namespace

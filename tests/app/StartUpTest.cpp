/*
 * Starts the game headless and checks what start-up leaves behind: beans, catalogue, reminder,
 * first screen, install date and mutes. Later tests drive the running game through leaving and
 * returning, and through screen requests that bubble from a control to the bus and on to the
 * navigator. Much of the state is shared by the process, such as LMFGlobals, Alert, the open local
 * stores and the current picture loader, so tests set or reset it in a fixed order. Navigation is
 * deferred, so a request is followed by a clock advance before the active view is read.
 */
#include "Lumenfind.h"

#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/beans/PowerupData.h"
#include "kivora/lumenfind/events/ActionEvent.h"
#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/level/data/ILevelList.h"
#include "kivora/lumenfind/popups/Alert.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "kivora/lumenfind/sound/SoundEvent.h"
#include "kivora/lumenfind/sound/SoundPlayer.h"
#include "kivora/lumenfind/views/ScreenPopupActionTable.h"
#include "kivora/lumenfind/views/skins/MainMenuViewSkin.h"
#include "kivora/mobile/FGAppNetwork/FGNetworkContext.h"
#include "platform/display/PictureLoader.h"
#include "platform/files/Files.h"
#include "platform/inject/BeanContext.h"
#include "platform/render/TextureCache.h"
#include "platform/runtime/Application.h"
#include "platform/store/LocalStore.h"
#include "platform/system/LocalNotifications.h"
#include "platform/timing/Clock.h"
#include "platform/ui/ViewNavigator.h"
#include "support/FakeLevel.h"
#include "support/HeadlessGameTest.h"
#include "support/HeldPictureLoader.h"
#include "support/ShippedLevels.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace kivora::lumenfind;
using kivora::lumenfind::test::FakeLevel;

namespace {

// The launch and relaunch here hide the base versions and pass 0 turns. A test that needs deferred
// work done calls advance(0) on the clock itself.
class StartUpTest : public test::HeadlessGameTest {
protected:
    // These tests read the clock right after start-up, so no frame turns run.
    void launch() { HeadlessGameTest::launch(0); }
    void relaunch() { HeadlessGameTest::relaunch(0); }
    std::shared_ptr<SoundPlayer> sound() { return game->context()->get<SoundPlayer>(); }
};

TEST_F(StartUpTest, BeansInOrderThenCompleteSteps) {
    launch();
    auto ctx = game->context();
    // The shared beans are found by type and id; the application got its injections.
    EXPECT_TRUE(ctx->getById("viewHandler"));
    EXPECT_TRUE(ctx->getById("rateStore"));
    EXPECT_EQ(game->gameData, ctx->get<IGameData>());
    EXPECT_TRUE(game->soundPlayer);
    // At complete: no transitions, the catalogue parsed, the reminder scheduled, the first screen shown.
    EXPECT_FALSE(game->navigator()->transitionsEnabled());
    // The expected count comes from the shipped levels rather than a number written here, so it
    // follows the level data.
    EXPECT_EQ(game->levelList->levelsPerMode(), platform::test::shippedLevels().story);
    EXPECT_TRUE(game->levelList->getLevelData(1, 0));
    EXPECT_EQ(game->navigator()->activeViewClass(), "MainMenuView");
    ASSERT_TRUE(game->notificationManager);
    auto reminder = game->notificationManager->scheduled(Lumenfind::NOTIFICATION_CODE);
    ASSERT_TRUE(reminder);
    // Seven days are 604,800,000 ms. The comparison is exact, which works because the test's clock
    // does not move between scheduling and this line.
    EXPECT_EQ(reminder->fireDate, clock->wallTimeMs() + 7LL * 24 * 3600 * 1000);
    EXPECT_EQ(reminder->actionData["sampleData"], "Test notification");
}

// A run decodes these ahead, while its window is made: a picture the menu shows at once but the
// list leaves out would make the first frame wait for its decoding.
TEST_F(StartUpTest, TheMainMenuShowsAtOnceJustThePicturesStartUpDecodesAhead) {
    // The loader has to be current before launch, since the requests compared below are those made
    // during start-up.
    auto held = std::make_shared<platform::test::HeldPictureLoader>();
    platform::PictureLoader::setCurrent(held);
    launch();
    const auto listed = MainMenuViewSkin::shownAtOnce();
    // Paths are normalised and put in a set, so order, repeats and different spellings of a path
    // do not matter. An asset without a file is left out.
    const auto files = [](const std::vector<kivora::mobile::EmbeddedAsset>& assets) {
        std::set<std::string> out;
        for (const auto& a : assets)
            if (auto f = a.file()) out.insert(f->lexically_normal().string());
        return out;
    };
    std::set<std::string> asked;
    for (const auto& r : held->requests())
        asked.insert(r.file.lexically_normal().string());
    // Set equality checks both directions: a picture asked for but not listed fails, and so does
    // one listed but not asked for.
    EXPECT_EQ(asked, files(listed.bitmaps));
    // The helper drops sheets without a file and merges equal paths, so equal sizes mean that each
    // listed sheet has a file of its own. Without this, a dropped sheet would slip past the loop
    // below.
    EXPECT_EQ(files(listed.sheets).size(), listed.sheets.size());
    for (const auto& sheet : files(listed.sheets))
        EXPECT_TRUE(platform::TextureCache::shared().find(sheet)) << sheet << " is no sheet the menu shows";
    // The game goes first, so it never runs without the loader it was started with. The loader is
    // then cleared because it would otherwise stay current for later tests.
    game.reset();
    platform::PictureLoader::setCurrent(nullptr);
}

TEST_F(StartUpTest, FirstLaunchWritesInstallDateWithoutFlushAndIsFirstRunOnce) {
    launch();
    EXPECT_TRUE(LMFGlobals::isFirstTimeUser);
    // This relies on open giving back the store the game wrote to. The date is not flushed yet, so
    // a store freshly read from storage would be neither dirty nor hold it.
    auto store = platform::LocalStore::open("lmfLocal");
    ASSERT_TRUE(store->get("installDate"));
    EXPECT_EQ(store->get("installDate")->get<std::string>(), std::to_string(clock->wallTimeMs()));
    EXPECT_TRUE(store->dirty()); // set, not flushed
    // The test flushes in the game's place, so the second start finds the date in storage and no
    // longer counts as a first run.
    store->flush();
    relaunch();
    EXPECT_FALSE(LMFGlobals::isFirstTimeUser);
}

TEST_F(StartUpTest, StoredSwitchesMuteTheirGroupsAtComplete) {
    auto store = platform::LocalStore::open("lmfLocal");
    store->set("fx", false);
    store->set("music", true);
    store->flush();
    // Closing the stores after the flush makes the launch read the switches from storage instead
    // of meeting the instance still open here.
    platform::LocalStore::closeAll();
    launch();
    EXPECT_TRUE(game->soundPlayer->getMute("fx"));
    // A stored false mutes the group and also the one below it in the dotted name, so fx.theme
    // follows fx. Narration has no switch stored here and stays audible.
    EXPECT_TRUE(game->soundPlayer->getMute("fx.theme"));
    EXPECT_FALSE(game->soundPlayer->getMute("narration"));
}

// The cases fit round(r * 2) as the index into three texts: 0.24 gives 0.48 and so 0, 0.25 gives
// 0.5 and so 1, 0.74 gives 1.48 and so 1, 0.75 gives 1.5 and so 2. The middle text therefore gets
// half of the range and the outer ones a quarter each.
TEST_F(StartUpTest, ReminderTemplatePickFollowsRounding) {
    launch();
    struct Case {
        double r;
        const char* body;
    } cases[] = {{0.0, "Play me, please"},       {0.24, "Play me, please"},
                 {0.25, "We need your help!"},   {0.74, "We need your help!"},
                 {0.75, "New levels available"}, {0.999, "New levels available"}};
    for (const auto& c : cases) {
        double r = c.r;
        // Captured by value, because the function stays in the game after this pass has ended and
        // a reference to r would dangle.
        game->random = [r] { return r; };
        game->createNotification(NotificationArray::NotificationsArr, 7, Lumenfind::NOTIFICATION_CODE);
        auto n = game->notificationManager->scheduled(Lumenfind::NOTIFICATION_CODE);
        ASSERT_TRUE(n);
        EXPECT_EQ(n->body, c.body) << c.r;
        EXPECT_EQ(game->notificationManager->codes().size(), 1u); // one reminder at a time
    }
}

// The setting is a number, optionally followed by a slash and a unit. Case, outer blanks and a
// doubled inner blank in the unit make no difference. An unknown unit leaves the plain number, so
// "4/other" grants 4. A zero, a missing number or text that is no number changes nothing, and
// neither does any setting outside a first run.
TEST_F(StartUpTest, FirstRunGrantRule) {
    launch();
    struct Case {
        const char* setting;
        bool firstRun;
        int expected; // each count afterwards (1 = untouched)
    } cases[] = {
        {"", true, 1},
        {"3", true, 3},
        {"3", false, 1},
        {"0", true, 1},
        {"2/level", true, 30},
        {"2/ LEVEL ", true, 30},
        {"1/unlocked level", true, 3},
        {"1/unlocked  level", true, 3},
        {"1/unlockedlevel", true, 1},
        {"4/other", true, 4},
        {"/5", true, 1},
        {"x", true, 1},
    };
    for (const auto& c : cases) {
        // Set back to 1 on each pass, since an earlier grant would otherwise remain and hide a row
        // that should change nothing.
        game->powerupData->setFreezeAmount(1);
        game->powerupData->setInstaHintAmount(1);
        game->powerupData->setObjectLocatorAmount(1);
        LMFGlobals::isFirstTimeUser = c.firstRun;
        game->fixInitialPowerupAvailability(c.setting);
        EXPECT_EQ(game->powerupData->freezeAmount(), c.expected) << '"' << c.setting << '"';
        EXPECT_EQ(game->powerupData->objectLocatorAmount(), c.expected) << '"' << c.setting << '"';
    }
}

// Only the first row raises the alert: its level is running and the game view is in front. The
// popup row is on the game view too, but its level is already paused. Where an alert is up, the
// sound stays suspended after the return until the alert is answered; in the other rows the return
// itself brings the sound back.
TEST_F(StartUpTest, BackgroundAndForegroundTable) {
    launch();
    struct Case {
        const char* name;
        bool hasLevel, active, paused, popup, onGameView;
        bool alertOnLeave, pausedAfterLeave, alertAfterReturn, soundAfterReturn;
    } cases[] = {
        {"running level", true, true, false, false, true, true, true, true, false},
        {"paused on the pause screen", true, true, true, false, false, false, true, false, true},
        {"popup open", true, true, true, true, true, false, true, false, true},
        {"menu, no level", false, false, false, false, false, false, false, false, true},
        {"ended level", true, false, false, false, false, false, false, false, true},
    };
    for (const auto& c : cases) {
        // The alert is static, so one left by the row before would be taken for this row's.
        Alert::reset();
        std::shared_ptr<FakeLevel> level;
        if (c.hasLevel) {
            level = std::make_shared<FakeLevel>();
            level->setActive(c.active);
            if (c.paused) level->pause();
            level->setPopupActive(c.popup);
        }
        game->gameData->setCurrentLevel(level);
        // Renaming the active view stands in for opening the real game screen, which keeps the
        // fake level as the only level involved.
        game->navigator()->activeView()->setName(c.onGameView ? "game_view" : "main_menu");

        game->application()->deactivate();
        EXPECT_TRUE(LMFGlobals::restoredFromBackground) << c.name;
        EXPECT_EQ(Alert::popupActive(), c.alertOnLeave) << c.name;
        if (level) {
            EXPECT_EQ(level->isPaused(), c.pausedAfterLeave) << c.name;
        }
        EXPECT_TRUE(sound()->suspended()) << c.name;

        game->application()->activate();
        clock->advance(0);
        // An alert raised on leaving is expected to be still open after the return, so either
        // column being true means an open alert here.
        EXPECT_EQ(Alert::popupActive(), c.alertAfterReturn || c.alertOnLeave) << c.name;
        EXPECT_EQ(!sound()->suspended(), c.soundAfterReturn) << c.name;

        if (Alert::popupActive()) {
            // Tapping the alert away resumes the level and the sound.
            auto callback = Alert::callback();
            ASSERT_TRUE(callback) << c.name;
            // Calling the callback directly stands in for the tap, and it must undo both effects
            // of leaving: the suspended sound and the paused level.
            callback({});
            EXPECT_FALSE(sound()->suspended()) << c.name;
            if (level && c.active) {
                EXPECT_FALSE(level->isPaused()) << c.name;
            }
        }
        // Makes the next row start with running sound whatever this row left.
        sound()->resume();
    }
}

// Coming back to the foreground does not clear the mark; it goes once a screen has been removed.
// The push is carried out before the pop is asked for, so there is a screen on top to remove.
TEST_F(StartUpTest, ScreenRemovalClearsTheBackgroundMark) {
    launch();
    game->application()->deactivate();
    game->application()->activate();
    EXPECT_TRUE(LMFGlobals::restoredFromBackground);
    game->navigator()->pushView("SettingsView");
    clock->advance(0);
    game->navigator()->popView();
    clock->advance(0);
    EXPECT_FALSE(LMFGlobals::restoredFromBackground);
}

TEST_F(StartUpTest, AlertResumeLeavesAnEndedLevelAlone) {
    launch();
    auto level = std::make_shared<FakeLevel>();
    game->gameData->setCurrentLevel(level);
    game->application()->deactivate();
    ASSERT_TRUE(Alert::callback());
    level->destroy(); // ended while the alert was up
    // Counted after the level has ended, so that only a resume caused by the next call could
    // change the number.
    int resumes = level->resumes;
    game->resumeGame();
    EXPECT_EQ(level->resumes, resumes);
}

TEST_F(StartUpTest, MalformedSoundIdOnTheBusIsLoggedNotFatal) {
    launch();
    // The two dots enclose an empty part, which makes the id malformed. The sender must not get an
    // exception back from whoever listens on the bus.
    SoundEvent bad(SoundEvent::EVENT_PLAY, "fx..broken", std::string("click"));
    EXPECT_NO_THROW(game->context()->bus()->dispatch(bad));
}

} // namespace

namespace {

TEST_F(StartUpTest, BubblingScreenRequestsReachTheHandlers) {
    launch();
    // A bare container under the active view plays the button: the request has to climb from it
    // through the view's parents. The way back is sent from the view itself.
    auto control = std::make_shared<platform::DisplayObjectContainer>();
    game->navigator()->activeView()->addChild(control);
    ViewEvent e(ViewEvent::SETTINGS_VIEW); // bubbles by default
    control->dispatchEvent(e);
    clock->advance(0);
    EXPECT_EQ(game->navigator()->activeViewClass(), "SettingsView");
    ViewEvent back(ViewEvent::POP_VIEW);
    game->navigator()->activeView()->dispatchEvent(back);
    clock->advance(0);
    EXPECT_EQ(game->navigator()->activeViewClass(), "MainMenuView");
}

// Each screen of the table is reached by its request sent from a control on the stage, so a screen
// whose request the application does not hand on to the bus shows up here.
TEST_F(StartUpTest, EveryScreenIsReachedByItsBubblingRequest) {
    launch();
    // One data object that serves every screen's request.
    ViewData data;
    data.levelData = game->levelList->getLevelData(1, 0);
    data.mode = 0;
    data.scoreRecord = ScoreRecord{};
    data.state = "state_play_full";
    data.promoNum = 1;
    // A new control is made for each event, because the active view changes from row to row and
    // the event must start below the one now on the stage.
    auto fromControl = [&](platform::Event& e) {
        auto control = std::make_shared<platform::DisplayObjectContainer>();
        game->navigator()->activeView()->addChild(control);
        control->dispatchEvent(e);
        clock->advance(0);
    };
    for (const ScreenRow& row : ScreenPopupActionTable::screens()) {
        SCOPED_TRACE(row.viewClass());
        game->navigator()->popAll();
        game->navigator()->pushView(nameOf(Lumenfind::FIRST_VIEW));
        // Applies the reset at once. Otherwise the control would be added to the view the previous
        // row left active.
        game->navigator()->applyPendingNow();
        // These rows are requested by an action event, which carries no view data; the others get
        // the shared data object.
        if (row.navigation == Navigation::ByActionsHandler) {
            ActionEvent e(row.eventType);
            fromControl(e);
        } else {
            ViewEvent e(row.eventType, data);
            fromControl(e);
        }
        EXPECT_EQ(game->navigator()->activeViewClass(), row.viewClass());
    }
    // The stack moves, from the main menu with two screens pushed over it.
    for (const StackRow& row : ScreenPopupActionTable::stackMoves()) {
        SCOPED_TRACE(row.eventType);
        game->navigator()->popAll();
        for (const char* view : {"MainMenuView", "SettingsView", "CreditsView"})
            game->navigator()->pushView(view);
        game->navigator()->applyPendingNow();
        ViewEvent e(row.eventType);
        fromControl(e);
        // From three screens, PopOne leaves the lower two, and any other move in the table must
        // leave just the main menu.
        const std::vector<std::string> after = row.move == StackMove::PopOne
                                                   ? std::vector<std::string>{"MainMenuView", "SettingsView"}
                                                   : std::vector<std::string>{"MainMenuView"};
        EXPECT_EQ(game->navigator()->stackClasses(), after);
    }
}

} // namespace

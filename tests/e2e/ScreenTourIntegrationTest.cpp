// Visits every screen of the application with the generated assets, draws each with the software
// renderer into tour-<screen>.png (in the folder the test runs in) for a person to look at, and checks
// only that the expected screen is shown and its picture is not one flat colour.

#include "Lumenfind.h"

#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/components/LMFLabel.h"
#include "kivora/lumenfind/components/LevelThumbnailRendererSteampunk.h"
#include "kivora/lumenfind/components/gameView/IntroContainer.h"
#include "kivora/lumenfind/constants/GlobalConstants.h"
#include "kivora/lumenfind/constants/LevelConstants.h"
#include "kivora/lumenfind/constants/PowerupInfo.h"
#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/level/ILevelList.h"
#include "kivora/lumenfind/level/Level.h"
#include "kivora/lumenfind/level/data/ILevelData.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "kivora/lumenfind/utils/Alert.h"
#include "kivora/mobile/FGAppNetwork/FGNetworkContext.h"
#include "platform/display/Stage.h"
#include "platform/files/Files.h"
#include "platform/inject/BeanContext.h"
#include "platform/render/SdlRenderer.h"
#include "platform/timing/Clock.h"
#include "platform/ui/ViewNavigator.h"

#include "kivora/lumenfind/events/ActionEvent.h"
#include "kivora/lumenfind/popups/PopupRegistry.h"
#include "kivora/lumenfind/views/LevelSelectView.h"
#include "kivora/mobile/FGAppNetwork/FGIncentives.h"
#include "kivora/mobile/FGAppNetwork/events/FGIncentivesResultEvent.h"
#include "kivora/mobile/FGAppNetwork/events/FGIncentivesStatusEvent.h"
#include "kivora/mobile/incentives/views/IncentivesView.h"
#include "platform/ui/HScroller.h"
#include "platform/ui/PopupManager.h"
#include "platform/ui/Skin.h"
#include "platform/ui/SkinnableComponent.h"

#include "kivora/mobile/FGAppNetwork/JSONRpcProxyImpl.h"
#include "support/FakeHttpClient.h"
#include "support/LayoutCheck.h"
#include "support/RenderedGameTest.h"
#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <typeinfo>

using namespace kivora::lumenfind;

namespace {

class ScreenTourTest : public test::RenderedGameTest {
protected:
    // A few seconds of clock time for transitions, fades and pictures.
    void settle() { turns(90); }

    static void dump(const std::shared_ptr<platform::DisplayObject>& o, int depth) {
        if (!o || !o->visible()) return;
        const platform::DisplayObject& object = *o;
        std::printf("%*s%s [%s] %.0f,%.0f %.0fx%.0f\n", depth * 2, "", o->name().c_str(),
                    typeid(object).name(), o->x(), o->y(), o->width(), o->height());
        if (auto c = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(o))
            for (int i = 0; i < c->numChildren(); ++i)
                dump(c->getChildAt(i), depth + 1);
    }
    // Draws the stage, writes tour-<name>.png and checks the picture has more than one colour.
    void shoot(const std::string& name, const std::string& expectedClass) {
        settle();
        EXPECT_EQ(game->navigator()->activeViewClass(), expectedClass) << name;
        if (std::getenv("LF_TOUR_DUMP")) dump(game->stage(), 0);
        drawTo("tour-" + name + ".png");
        const auto* px = static_cast<const Uint32*>(surface->pixels);
        const Uint32 first = px[0] & 0xFFFFFF;
        bool varied = false;
        for (int y = 0; y < surface->h && !varied; y += 3)
            for (int x = 0; x < surface->w && !varied; x += 3)
                varied = (px[y * (surface->pitch / 4) + x] & 0xFFFFFF) != first;
        EXPECT_TRUE(varied) << name << " is a single colour";
    }
    // The shot, and then what a player would see as broken: texts off their plates, out of the
    // window or over each other.
    void shootAndCheck(const std::string& name, const std::string& expectedClass,
                       const platform::test::LayoutCheckOptions& options = {}) {
        shoot(name, expectedClass);
        const auto faults = platform::test::checkLayout(*game->stage(), options);
        EXPECT_TRUE(faults.empty()) << name << ":\n" << platform::test::layoutReport(faults);
    }
    // A popup alone: the screen beneath is checked on its own shot.
    void shootPopup(const std::string& name, const std::string& expectedClass) {
        shoot(name, expectedClass);
        const auto popups = popupLayer().popups();
        ASSERT_FALSE(popups.empty()) << name;
        const auto faults = platform::test::checkLayout(*popups.back());
        EXPECT_TRUE(faults.empty()) << name << ":\n" << platform::test::layoutReport(faults);
        // The box itself stands wholly in the window.
        auto popup = std::dynamic_pointer_cast<platform::SkinnableComponent>(popups.back());
        auto box = popup && popup->skin() ? popup->skin()->part("popupContent") : nullptr;
        if (box) {
            const auto b = box->getBounds(nullptr);
            EXPECT_GE(b.x, -1) << name;
            EXPECT_GE(b.y, -1) << name;
            EXPECT_LE(b.x + b.width, Lumenfind::WIDTH + 1) << name;
            EXPECT_LE(b.y + b.height, Lumenfind::HEIGHT + 1) << name;
        }
    }
    void closePopups() {
        for (const auto& p : popupLayer().popups())
            popupLayer().removePopup(p.get());
        turns(20);
    }
    void completeWithThreeStars() {
        ViewData complete;
        ScoreRecord score;
        score.timeBonus = 1200;
        score.levelBonus = 5000;
        score.score = 9400;
        score.starsEarned = 3;
        score.randomPowerupName = PowerupInfo::FREEZE_NAME;
        complete.scoreRecord = score;
        send(ViewEvent::LEVEL_COMPLETE_VIEW, complete);
    }
    void reward() {
        ActionEvent e(ActionEvent::GET_REWARD);
        game->context()->bus()->dispatch(e);
        turns(2);
    }
};

TEST_F(ScreenTourTest, EveryScreenDrawsSomething) {
    launch();
    shoot("main-menu", "MainMenuView");

    send(ViewEvent::MODE_SELECT_VIEW);
    shoot("mode-select", "ModeSelectView");

    ViewData select;
    select.mode = 0;
    send(ViewEvent::LEVEL_SELECT_VIEW, select);
    shoot("level-select", "LevelSelectView");
    // The far end of the strip: the promotional levels and the coming-soon tile.
    auto levels = std::dynamic_pointer_cast<LevelSelectView>(game->navigator()->activeView());
    ASSERT_TRUE(levels);
    levels->list()->setHorizontalScrollPosition(levels->list()->maxScrollPosition());
    shoot("level-select-end", "LevelSelectView");
    // Letter mode: a cup on every tile; best stars on the first levels, as finished plays leave them.
    for (int id = 1; id <= 3; ++id)
        game->levelList->getLevelData(id, LevelConstants::MODE_LETTER)->setStarsEarnedHighest(4 - id);
    select.mode = LevelConstants::MODE_LETTER;
    send(ViewEvent::LEVEL_SELECT_VIEW, select);
    shoot("level-select-letters", "LevelSelectView");

    startLevel();
    ASSERT_TRUE(level() && level()->active());
    shoot("game-intro", "GameView");
    if (auto close = findShown(game->stage(), IntroContainer::CLOSE_BUTTON)) {
        auto box = close->getBounds(nullptr);
        const platform::Point p{box.x + box.width / 2, box.y + box.height / 2};
        game->stage()->pointerDown(p);
        game->stage()->pointerUp(p);
    } else {
        ADD_FAILURE() << "no intro close button";
    }
    shoot("game", "GameView");

    send(ViewEvent::PAUSE_VIEW);
    shoot("pause", "PauseView");

    send(ViewEvent::SETTINGS_VIEW);
    shoot("settings", "SettingsView");

    completeWithThreeStars();
    shoot("level-complete", "LevelCompleteView");

    send(ViewEvent::LEVEL_FAILED_VIEW);
    shoot("level-failed", "LevelFailedView");

    ViewData promo;
    promo.state = GlobalConstants::PROMO_STATE_PLAY_FULL;
    promo.promoNum = 1;
    send(ViewEvent::PROMO_END_VIEW, promo);
    shoot("promo-end", "PromoEndView");

    send(ViewEvent::HELP_VIEW);
    shoot("help", "HelpView");

    send(ViewEvent::CREDITS_VIEW);
    shoot("credits", "CreditsView");
}

TEST_F(ScreenTourTest, ScreensAndPopupsAroundThePlayAreLaidOutForThePlayer) {
    launch();
    shootAndCheck("main-menu", "MainMenuView");
    for (const char* type :
         {ViewEvent::SETTINGS_VIEW, ViewEvent::CREDITS_VIEW, ViewEvent::HELP_VIEW, ViewEvent::BOOK_VIEW}) {
        send(type);
        settle();
        shootAndCheck(std::string("checked-") + game->navigator()->activeViewClass(),
                      game->navigator()->activeViewClass());
        send(ViewEvent::POP_VIEW);
    }

    // The rewards screen in each of its states; the first visit comes within the waiting time.
    using kivora::mobile::FGIncentives;
    using kivora::mobile::FGIncentivesResultEvent;
    using kivora::mobile::FGIncentivesStatusEvent;
    // As on a phone within a quarter of an hour of the first start.
    ViewData early;
    early.installDate = std::to_string(clock->wallTimeMs() - 60000);
    game->navigator()->pushView("IncentivesView", early);
    shootAndCheck("rewards-delayed", "IncentivesView");
    send(ViewEvent::POP_VIEW);
    // A server that has not answered yet.
    auto http = std::make_shared<platform::test::FakeHttpClient>();
    kivora::mobile::FGNetworkContext::current().setHttpClient(http);
    kivora::mobile::FGNetworkContext::current().proxy().setServerURL("http://maker.test/rpc");
    reward();
    auto rewards = std::dynamic_pointer_cast<kivora::mobile::IncentivesView>(game->navigator()->activeView());
    ASSERT_TRUE(rewards);
    EXPECT_EQ(rewards->viewState(), kivora::mobile::IncentivesView::LOADING);
    shootAndCheck("rewards-loading", "IncentivesView");
    FGIncentivesStatusEvent available(FGIncentivesStatusEvent::STATUS_AVAILABLE,
                                      nlohmann::json{{"amount", 500}}, 0, "", nullptr);
    FGIncentives::dispatcher().dispatchEvent(available);
    shootAndCheck("rewards-available", "IncentivesView");
    FGIncentivesResultEvent received(FGIncentivesResultEvent::RESULT_SUCCESS, 0, "", nullptr);
    FGIncentives::dispatcher().dispatchEvent(received);
    shootAndCheck("rewards-received", "IncentivesView");
    send(ViewEvent::POP_VIEW);
    reward();
    FGIncentivesStatusEvent taken(FGIncentivesStatusEvent::STATUS_TAKEN, nlohmann::json{{"amount", 500}}, 0,
                                  "", nullptr);
    FGIncentives::dispatcher().dispatchEvent(taken);
    shootAndCheck("rewards-unavailable", "IncentivesView");
    send(ViewEvent::POP_VIEW);

    send(ViewEvent::MODE_SELECT_VIEW);
    shootAndCheck("checked-mode-select", "ModeSelectView");
    ViewData select;
    select.mode = 0;
    send(ViewEvent::LEVEL_SELECT_VIEW, select);
    // A steampunk tile's caption rests on the top of its porthole: the caption's line box takes in
    // the room below its letters, which reaches over the rim and the window's top edge.
    platform::test::LayoutCheckOptions tiles;
    tiles.mayCross = [](const platform::Label& text, const platform::DisplayObject& picture) {
        auto* tile = dynamic_cast<const LevelThumbnailRendererSteampunk*>(picture.parent().get());
        if (!tile || (&picture != tile->outerOrb().get() && &picture != tile->picture().get())) return false;
        const platform::DisplayObject* caption = tile->caption().get();
        for (auto p = text.parent(); p; p = p->parent())
            if (p.get() == caption) return true;
        return false;
    };
    shootAndCheck("checked-level-select", "LevelSelectView", tiles);
    auto levels = std::dynamic_pointer_cast<LevelSelectView>(game->navigator()->activeView());
    ASSERT_TRUE(levels);
    for (const char* notice : {"PrevLevelPopup", "ComingSoonPopup"}) {
        PopupRegistry::open(notice, levels->stripWindow());
        shootPopup(std::string("notice-") + notice, "LevelSelectView");
        closePopups();
    }
    ActionData more;
    more.parent = levels->stripWindow();
    ActionEvent moreGames(ActionEvent::GET_MORE_GAMES, more);
    game->context()->bus()->dispatch(moreGames);
    shootPopup("more-games", "LevelSelectView");
    closePopups();

    startLevel();
    ASSERT_TRUE(level() && level()->active());
    settle();
    for (const char* popup : {"PayOrWatchPopup", "NoAdsPopup", "TooHardPopup", "RatePopup"}) {
        PopupRegistry::open(popup);
        shootPopup(std::string("popup-") + popup, "GameView");
        closePopups();
    }
    level()->pause();
    send(ViewEvent::PAUSE_VIEW);
    shootAndCheck("checked-pause", "PauseView");

    completeWithThreeStars();
    turns(200);
    shootAndCheck("checked-level-complete", "LevelCompleteView");
    send(ViewEvent::LEVEL_FAILED_VIEW);
    shootAndCheck("checked-level-failed", "LevelFailedView");
    ViewData promo;
    promo.state = GlobalConstants::PROMO_STATE_PLAY_FULL;
    promo.promoNum = 1;
    send(ViewEvent::PROMO_END_VIEW, promo);
    shootAndCheck("checked-promo-end", "PromoEndView");
}

} // namespace

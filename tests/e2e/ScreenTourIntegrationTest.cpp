// Visits every screen of the application with the generated assets, draws each with the software
// renderer into tour-<screen>.png (in the folder the test runs in) for a person to look at, and checks
// only that the expected screen is shown and its picture is not one flat colour.

#include "Lumenfind.h"

#include "kivora/lumenfind/beans/IGameData.h"
#include "kivora/lumenfind/components/gameView/IntroContainer.h"
#include "kivora/lumenfind/constants/GlobalConstants.h"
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

#include "support/HeadlessGameTest.h"
#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <typeinfo>

using namespace kivora::lumenfind;

namespace {

class ScreenTourTest : public test::HeadlessGameTest {
protected:
    void SetUp() override {
        HeadlessGameTest::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        surface = SDL_CreateRGBSurfaceWithFormat(0, Lumenfind::WIDTH, Lumenfind::HEIGHT, 32,
                                                 SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_TRUE(sdl) << SDL_GetError();
        renderer = std::make_shared<platform::SdlRenderer>(sdl);
    }
    void TearDown() override {
        game.reset();
        platform::DisplayObject::releaseRemovedObjects();
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
        HeadlessGameTest::TearDown();
    }
    // Pictures and the magnifier's snapshot need a renderer on the stage.
    void beforeBegin() override { game->stage()->setRenderer(renderer); }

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
        game->stage()->render(*renderer);
        const auto out = std::filesystem::current_path() / ("tour-" + name + ".png");
        EXPECT_EQ(IMG_SavePNG(surface, out.string().c_str()), 0) << name;
        const auto* px = static_cast<const Uint32*>(surface->pixels);
        const Uint32 first = px[0] & 0xFFFFFF;
        bool varied = false;
        for (int y = 0; y < surface->h && !varied; y += 3)
            for (int x = 0; x < surface->w && !varied; x += 3)
                varied = (px[y * (surface->pitch / 4) + x] & 0xFFFFFF) != first;
        EXPECT_TRUE(varied) << name << " is a single colour";
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::shared_ptr<platform::SdlRenderer> renderer;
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

    auto record = game->levelList->getLevelData(1, 0);
    ASSERT_TRUE(record);
    ViewData play;
    play.levelData = record;
    send(ViewEvent::GAME_VIEW, play);
    for (int i = 0; i < 200 && !(level() && level()->active()); ++i)
        turns(1);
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

    ViewData complete;
    ScoreRecord score;
    score.timeBonus = 1200;
    score.levelBonus = 5000;
    score.score = 9400;
    score.starsEarned = 3;
    score.randomPowerupName = PowerupInfo::FREEZE_NAME;
    complete.scoreRecord = score;
    send(ViewEvent::LEVEL_COMPLETE_VIEW, complete);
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

} // namespace

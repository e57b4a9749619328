// The window's frame is kept and only the parts under what changed are drawn again: on every frame
// of a run through the real screens, the kept frame must show exactly the pixels of the same stage
// drawn whole.

#include "kivora/lumenfind/components/gameView/IntroContainer.h"
#include "kivora/lumenfind/components/gameView/LeftControlBox.h"
#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/popups/Alert.h"
#include "kivora/lumenfind/views/GameView.h"
#include "kivora/lumenfind/views/LevelSelectView.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "platform/display/Bitmap.h"
#include "platform/display/PictureLoader.h"
#include "platform/display/Stage.h"
#include "platform/ui/HScroller.h"
#include "platform/ui/PopupManager.h"
#include "platform/ui/ViewNavigator.h"
#include "support/RenderedGameTest.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

using namespace kivora::lumenfind;

namespace {

// Delivers each picture a few turns after it was asked for, as the game's workers do, and says
// that pictures are decoding meanwhile, so that the loop's drawing waits for them.
class SlowPictureLoader : public platform::PictureLoader {
public:
    static constexpr int TURNS_TO_DECODE = 3;
    void load(const std::filesystem::path& file, Done done) override {
        ++*m_decoding;
        deliverLater(file, std::move(done), TURNS_TO_DECODE, m_decoding);
    }
    bool decodingForAskers() const override { return *m_decoding > 0; }

private:
    static void deliverLater(const std::filesystem::path& file, Done done, int turns,
                             std::shared_ptr<int> decoding) {
        platform::Clock::current().callLater([file, done = std::move(done), turns, decoding]() mutable {
            if (turns > 1) return deliverLater(file, std::move(done), turns - 1, decoding);
            --*decoding;
            std::string error;
            done(platform::Texture::loadFile(file, &error), error);
        });
    }
    std::shared_ptr<int> m_decoding = std::make_shared<int>(0);
};

class PartialRedrawTest : public test::RenderedGameTest {
protected:
    // Loop turns of one display frame, each drawn as the window draws it and checked.
    void frames(const std::string& what, int n = 1) {
        for (int i = 0; i < n; ++i) {
            game->turn(34);
            check(what);
        }
    }
    // The frame drawn with only what changed, against the same stage drawn whole.
    void check(const std::string& what) {
        auto stage = game->stage();
        stage->renderFrame(*renderer);
        SDL_RenderFlush(sdl);
        const Uint32* px = static_cast<const Uint32*>(surface->pixels);
        const int pitch = surface->pitch / 4;
        kept.assign(px, px + std::size_t(pitch) * std::size_t(surface->h));
        const auto redrawn = stage->lastRedrawn();
        const bool whole = redrawn.size() == 1 && redrawn.front().width >= float(surface->w) &&
                           redrawn.front().height >= float(surface->h);
        if (!whole) ++partial;
        // Whole into a frame of the kept one's kind, copied out; the next frame copies the kept one
        // over it again.
        if (!wholeFrame) wholeFrame = renderer->createOpaqueRenderTarget(surface->w, surface->h);
        renderer->pushRenderTarget(wholeFrame);
        stage->render(*renderer);
        renderer->popRenderTarget();
        renderer->replaceWith(*wholeFrame);
        SDL_RenderFlush(sdl);
        int differing = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x)
                if (kept[std::size_t(y * pitch + x)] != px[y * pitch + x] && differing++ == 0) {
                    firstX = x;
                    firstY = y;
                }
        EXPECT_EQ(differing, 0) << what << ": first at " << firstX << "," << firstY << " ("
                                << (whole ? "whole frame" : std::to_string(redrawn.size()) + " parts") << ")";
    }
    float redrawnShare() const {
        float area = 0;
        for (const auto& r : game->stage()->lastRedrawn())
            area += r.width * r.height;
        return area / float(surface->w * surface->h);
    }
    void tapOn(const std::shared_ptr<platform::DisplayObject>& o, const std::string& what) {
        ASSERT_TRUE(o) << what;
        const auto box = o->getBounds(nullptr);
        const platform::Point p{box.x + box.width / 2, box.y + box.height / 2};
        game->stage()->pointerDown(p);
        game->stage()->pointerUp(p);
        frames(what);
    }
    std::shared_ptr<GameView> gameView() const {
        return std::dynamic_pointer_cast<GameView>(game->navigator()->activeView());
    }

    std::vector<Uint32> kept;
    std::shared_ptr<platform::Texture> wholeFrame;
    int partial = 0;
};

TEST_F(PartialRedrawTest, EveryFrameEqualsTheWholeDrawing) {
    launch(0);
    check("first frame");
    frames("main menu coming up", 60);
    ASSERT_EQ(game->navigator()->activeViewClass(), "MainMenuView");

    // At rest only the looping clip changes: a small part of the window is drawn again.
    partial = 0;
    float share = 0;
    for (int i = 0; i < 30; ++i) {
        frames("main menu at rest");
        share = std::max(share, redrawnShare());
    }
    EXPECT_GT(partial, 0) << "an idle menu draws only what changed";
    EXPECT_LT(share, 0.2f);

    // A popup opening over the menu and closing again.
    Alert::show("Tap to resume");
    frames("popup opening", 30);
    EXPECT_TRUE(Alert::popupActive());
    ASSERT_FALSE(popupLayer().popups().empty());
    tapOn(popupLayer().popups().back(), "popup tapped");
    frames("popup closing", 30);

    // Another screen, and a swipe through its pages that lets go halfway.
    ViewData select;
    select.mode = 0;
    ViewEvent toSelect(ViewEvent::LEVEL_SELECT_VIEW, select);
    game->context()->bus()->dispatch(toSelect);
    frames("to the level select", 60);
    ASSERT_EQ(game->navigator()->activeViewClass(), "LevelSelectView");
    auto levels = std::dynamic_pointer_cast<LevelSelectView>(game->navigator()->activeView());
    ASSERT_TRUE(levels && levels->list());
    const auto area = levels->list()->getBounds(nullptr);
    const float y = area.y + area.height / 2;
    game->stage()->pointerDown({area.x + area.width * 0.8f, y});
    for (int step = 1; step <= 8; ++step) {
        game->stage()->pointerMove({area.x + area.width * (0.8f - 0.05f * float(step)), y});
        frames("swiping " + std::to_string(step));
    }
    game->stage()->pointerUp({area.x + area.width * 0.4f, y});
    frames("swipe settling", 40);

    // The play screen, and the lens moved over the scene.
    startLevel(1);
    frames("play screen coming up", 30);
    if (auto close = findShown(game->stage(), IntroContainer::CLOSE_BUTTON)) tapOn(close, "intro closed");
    frames("play screen", 10);
    ASSERT_TRUE(gameView());
    tapOn(findShown(game->stage(), "magnifierButton"), "lens on");
    frames("lens shown", 10);
    const auto scene = gameView()->imageHolder()->getBounds(nullptr);
    game->stage()->pointerDown({scene.x + 60, scene.y + 60});
    for (int step = 1; step <= 10; ++step) {
        game->stage()->pointerMove({scene.x + 60 + 35.f * float(step), scene.y + 60 + 18.f * float(step)});
        frames("lens moved " + std::to_string(step));
    }
    game->stage()->pointerUp({scene.x + 410, scene.y + 240});
    frames("lens let go", 5);
    tapOn(findShown(game->stage(), "magnifierButton"), "lens off");
    frames("lens gone", 10);

    // The pause screen over the play, at rest.
    tapOn(gameView()->leftControlBox()->pauseButton(), "paused");
    frames("pause screen", 40);
}

// While the level's pictures decode, the loop makes the ones in ready on the renderer, the hidden
// picture area included: the scene is uploaded before the level is shown, and the first frame of the
// ready level, drawn from what was made ready, is the whole drawing's.
TEST_F(PartialRedrawTest, TheLevelsPicturesAreMadeReadyWhileTheyDecodeAndItsFirstFrameIsWhole) {
    launch(0);
    frames("main menu coming up", 30);
    platform::PictureLoader::setCurrent(std::make_shared<SlowPictureLoader>());
    ViewData play;
    play.levelData = game->levelList->getLevelData(1, 0);
    ViewEvent toPlay(ViewEvent::GAME_VIEW, play);
    game->context()->bus()->dispatch(toPlay);
    bool sceneReadyWhileHidden = false;
    for (int i = 0; i < 200 && !(level() && level()->active()); ++i) {
        game->turn(17);
        auto view = gameView();
        if (!view || !view->imageHolder() || view->imageHolder()->visible() ||
            view->imageHolder()->numChildren() == 0)
            continue;
        auto scene = std::dynamic_pointer_cast<platform::Bitmap>(view->imageHolder()->getChildAt(0));
        if (scene && scene->texture() && scene->texture()->backend()) sceneReadyWhileHidden = true;
    }
    ASSERT_TRUE(level() && level()->active());
    EXPECT_TRUE(sceneReadyWhileHidden) << "the scene's picture was uploaded before the level was shown";
    check("the ready level's first frame");
    frames("the level", 5);
    platform::PictureLoader::setCurrent(std::make_shared<platform::DeferredPictureLoader>());
}

} // namespace

// Draws the play screen in each mode with the software renderer into tour-play-<name>.png (in the
// folder the test runs in) for a person to look at: the hint and found effects, the word and bonus
// panels, the frozen timer, the largest score and combo, the locator, the magnifier and the resume
// box. Each picture's layout is checked too: texts on their plates, the side panel's controls on
// their panels, no text under a picture drawn over it.

#include "Lumenfind.h"

#include "kivora/lumenfind/beans/PowerupData.h"
#include "kivora/lumenfind/components/LMFLabel.h"
#include "kivora/lumenfind/components/gameView/IntroContainer.h"
#include "kivora/lumenfind/components/gameView/LeftControlBox.h"
#include "kivora/lumenfind/components/gameView/PowerupButton.h"
#include "kivora/lumenfind/components/gameView/ScoreBox.h"
#include "kivora/lumenfind/components/gameView/TimerBox.h"
#include "kivora/lumenfind/constants/LevelConstants.h"
#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/level/Level.h"
#include "kivora/lumenfind/level/data/ILevelData.h"
#include "kivora/lumenfind/level/data/ILevelList.h"
#include "kivora/lumenfind/level/hiddenObject/IHiddenObject.h"
#include "kivora/lumenfind/popups/AlertPopupSkin.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "kivora/lumenfind/runtime/PopupRegistry.h"
#include "kivora/lumenfind/views/GameView.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "kivora/mobile/components/spriteSheet/BaseSpriteSheet.h"
#include "platform/display/Bitmap.h"
#include "platform/display/NineSlice.h"
#include "platform/display/Stage.h"
#include "platform/render/Texture.h"
#include "platform/ui/ViewNavigator.h"
#include "support/LayoutCheck.h"
#include "support/PixelCompositesRenderer.h"
#include "support/RenderedGameTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace kivora::lumenfind;

namespace {

class PlayScreenTourTest : public test::RenderedGameTest {
protected:
    std::shared_ptr<GameView> view() const {
        return std::dynamic_pointer_cast<GameView>(game->navigator()->activeView());
    }
    void tapOn(const std::shared_ptr<platform::DisplayObject>& o) {
        ASSERT_TRUE(o);
        const auto box = o->getBounds(nullptr);
        tap({box.x + box.width / 2, box.y + box.height / 2});
    }
    std::shared_ptr<ILevelData> play(int id, int mode) {
        // A running play is left the player's way: pause, then the level list.
        if (auto v = view(); v && level() && level()->active()) {
            tapOn(v->leftControlBox()->pauseButton());
            turns(3);
            tapOn(findShown(game->stage(), "levels_button"));
            turns(5);
        }
        auto record = game->levelList->getLevelData(id, mode);
        ViewData data;
        data.levelData = record;
        send(ViewEvent::GAME_VIEW, data);
        for (int i = 0; i < 300 && !(level() && level()->active()); ++i)
            turns(1);
        turns(30);
        if (auto close = findShown(game->stage(), IntroContainer::CLOSE_BUTTON)) tapOn(close);
        turns(5);
        return record;
    }
    // The window's pixels as drawn now.
    std::vector<Uint32> pixels() {
        game->stage()->render(*renderer);
        std::vector<Uint32> out;
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = static_cast<const Uint32*>(surface->pixels) + y * (surface->pitch / 4);
            out.insert(out.end(), row, row + surface->w);
        }
        return out;
    }
    // How far from the lens frame picture's centre its ring begins and ends.
    static std::pair<float, float> ringOf(const platform::Bitmap& frame) {
        // The frame's file gives its pixels again once the window's copy is made.
        const auto pixels = frame.texture() ? frame.texture()->readPixels() : nullptr;
        SDL_Surface* s = pixels.get();
        if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888) return {0, 0};
        const float k = frame.width() / float(s->w), cx = float(s->w) / 2, cy = float(s->h) / 2;
        float inner = 1e9f, outer = 0;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                if ((static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x] >> 24) == 0) continue;
                const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy) * k;
                inner = std::min(inner, d);
                outer = std::max(outer, d);
            }
        return {inner, outer};
    }
    // The side panel's boxes and buttons hold their controls on their plates; the whole panel
    // stands on the screen's left background.
    const platform::DisplayObject* hudPlate(const platform::DisplayObject& o) const {
        if (auto* button = dynamic_cast<const PowerupButton*>(&o)) return button->theButton().get();
        if (dynamic_cast<const ScoreBox*>(&o) || dynamic_cast<const TimerBox*>(&o)) {
            auto& box = dynamic_cast<const platform::DisplayObjectContainer&>(o);
            return box.numChildren() > 0 ? box.getChildAt(0).get() : nullptr;
        }
        if (dynamic_cast<const LeftControlBox*>(&o)) return findShown(view(), "leftBackground").get();
        return nullptr;
    }
    // Where a plate draws: a button its sheet's frame (not its untrimmed box), a picture itself.
    static platform::Rect drawnBox(const platform::DisplayObject& o) {
        using namespace platform::test::layout_check_detail;
        if (auto* sheet = dynamic_cast<const kivora::mobile::BaseSpriteSheet*>(&o);
            sheet && sheet->hasDrawing())
            return globalBox(o, sheet->drawnRect());
        if (auto* c = dynamic_cast<const platform::DisplayObjectContainer*>(&o))
            for (const auto& child : c->children())
                if (auto box = drawnBox(*child); !box.isEmpty()) return box;
        return ownDrawing(o);
    }
    // Draws the stage into tour-play-<name>.png and checks the play screen's layout.
    void shoot(const std::string& name) {
        drawTo("tour-play-" + name + ".png");
        platform::test::LayoutCheckOptions options;
        options.isPicture = [](const platform::DisplayObject& o) {
            return dynamic_cast<const kivora::mobile::BaseSpriteSheet*>(&o) != nullptr;
        };
        auto faults = platform::test::checkLayout(*view(), options);
        platform::test::PanelCheck panels;
        panels.plateOf = [this](const platform::DisplayObject& o) { return hudPlate(o); };
        panels.plateBox = drawnBox;
        // The plates' rims and shadows are about two pixels wide on the screen.
        panels.margin = 2;
        for (auto& f : platform::test::checkPanels(*view(), panels, options))
            faults.push_back(std::move(f));
        for (auto& f : platform::test::checkCoveredTexts(*view(), options))
            faults.push_back(std::move(f));
        EXPECT_TRUE(faults.empty()) << name << "\n" << platform::test::layoutReport(faults);
    }
};

TEST_F(PlayScreenTourTest, EffectsAndPanelsOfEveryMode) {
    launch();
    game->powerupData->setFreezeAmount(12);
    game->powerupData->setInstaHintAmount(3);
    game->powerupData->setObjectLocatorAmount(3);

    // Image mode: a hint running at its object, a find with its effect, a frozen timer.
    auto record = play(2, LevelConstants::MODE_IMAGE);
    auto panel = view()->leftControlBox();
    panel->freezeButton()->updateValues();
    level()->setScore(99999);
    tapOn(panel->hintButton());
    tapOn(panel->freezeButton());
    turns(8);
    shoot("image-hint-frozen");
    const auto& set = *record->currentSet();
    const auto& r = set.back()->rect();
    const double s = level()->backgroundScale();
    tap(view()->imageHolder()->localToGlobal(
        {float((r.x + r.width / 2) * s), float((r.y + r.height / 2) * s)}));
    turns(6);
    shoot("image-found");

    play(3, LevelConstants::MODE_WORD);
    shoot("word");
    play(4, LevelConstants::MODE_LETTER);
    shoot("letter");

    // The largest numbers a play shows, the locator choosing, the magnifier and the resume box.
    play(1, LevelConstants::MODE_IMAGE);
    panel = view()->leftControlBox();
    level()->setScore(100099);
    level()->setComboMultiplier(12);
    turns(3);
    shoot("big-score-combo");
    tapOn(panel->objectLocatorButton());
    turns(3);
    shoot("locator");
    tapOn(panel->locateDialogClickArea());
    turns(3);
    tapOn(findShown(game->stage(), "magnifierButton"));
    turns(3);
    if (auto close = findShown(game->stage(), IntroContainer::CLOSE_BUTTON)) tapOn(close);
    turns(3);
    shoot("magnifier");
    const auto area = view()->imageHolder()->getBounds(nullptr);
    game->stage()->pointerDown({area.x + 60, area.y + 60});
    game->stage()->pointerMove({area.x + area.width - 40, area.y + area.height / 2});
    turns(3);
    shoot("magnifier-edge");
    game->stage()->pointerUp({area.x + area.width - 40, area.y + area.height / 2});
    tapOn(findShown(game->stage(), "magnifierButton"));
    turns(3);
    tapOn(panel->pauseButton());
    turns(5);
    tapOn(findShown(game->stage(), "resume_button"));
    turns(5);
    game->onApplicationDeactivate();
    turns(30);
    drawTo("tour-play-tap-to-resume.png");
    {
        const auto popups = popupLayer().popups();
        ASSERT_FALSE(popups.empty());
        auto faults = platform::test::checkLayout(*popups.back());
        // The text and the close button stand on the box.
        auto skin = std::dynamic_pointer_cast<AlertPopupSkin>(
            std::dynamic_pointer_cast<platform::SkinnableComponent>(popups.back())->skin());
        ASSERT_TRUE(skin);
        platform::test::PanelCheck box;
        box.plateOf = [&](const platform::DisplayObject& o) -> const platform::DisplayObject* {
            return &o == skin->part(AlertPopupSkin::POPUP_CONTENT).get() ? skin->background().get() : nullptr;
        };
        box.margin = 2;
        for (auto& f : platform::test::checkPanels(*popups.back(), box))
            faults.push_back(std::move(f));
        EXPECT_TRUE(faults.empty()) << "tap-to-resume\n" << platform::test::layoutReport(faults);
    }
    tapOn(popupLayer().popups().back());
    turns(5);

    // The found-word popup, off in this edition, opened the way the level would open it.
    play(5, LevelConstants::MODE_WORD);
    LMFGlobals::PoppingWord = "magnifying  glass";
    PopupRegistry::open(PopupId::WordPopup, nullptr, false);
    turns(20);
    drawTo("tour-play-found-word.png");
}

// The magnifier as the player sees it: the enlarged picture shows only inside the lens's ring.
TEST_F(PlayScreenTourTest, TheEnlargedPictureShowsOnlyInsideTheRing) {
    launch();
    LMFGlobals::tutorialShown = true;
    play(1, LevelConstants::MODE_IMAGE);
    ASSERT_TRUE(view() && level() && level()->active());
    const auto without = pixels();
    tapOn(findShown(game->stage(), "magnifierButton"));
    turns(3);
    ASSERT_TRUE(view()->zoomHolder()->visible());
    const auto with = pixels();

    const auto [inner, outer] = ringOf(*view()->magnifierMain());
    ASSERT_GT(outer, inner);
    const float half = GameView::LENS_SIZE / 2;
    const auto centre = view()->magnifierMain()->localToGlobal({half, half});
    int outsideChanged = 0, insideChanged = 0, inside = 0;
    for (int y = int(centre.y - half) - 4; y < int(centre.y + half) + 4; ++y)
        for (int x = int(centre.x - half) - 4; x < int(centre.x + half) + 4; ++x) {
            if (x < 0 || y < 0 || x >= surface->w || y >= surface->h) continue;
            const float d = std::hypot(float(x) + 0.5f - centre.x, float(y) + 0.5f - centre.y);
            const bool changed = with[y * surface->w + x] != without[y * surface->w + x];
            // A pixel's width of anti-aliasing on either edge of the ring.
            if (d > outer + 1) outsideChanged += changed;
            if (d < inner - 1) {
                ++inside;
                insideChanged += changed;
            }
        }
    EXPECT_EQ(outsideChanged, 0) << "the enlarged picture spills out of the ring";
    EXPECT_GT(insideChanged, inside / 2) << "the lens shows the scene enlarged";
}

// The lens is masked on the renderer's side; it looks as it did when it was made and masked in CPU
// pixels every frame: where it first opens, dragged about, at the picture's edge and half out of
// the window.
TEST_F(PlayScreenTourTest, TheLensLooksAsWhenMaskedInCpuPixels) {
    launch();
    LMFGlobals::tutorialShown = true;
    play(1, LevelConstants::MODE_IMAGE);
    ASSERT_TRUE(view() && level() && level()->active());
    tapOn(findShown(game->stage(), "magnifierButton"));
    turns(3);
    ASSERT_TRUE(view()->zoomHolder()->visible());

    platform::test::PixelCompositesRenderer reference(*renderer);
    const auto drawnBy = [&](platform::Renderer& r) {
        game->stage()->render(r);
        SDL_RenderFlush(sdl);
        std::vector<Uint32> out;
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = static_cast<const Uint32*>(surface->pixels) + y * (surface->pitch / 4);
            out.insert(out.end(), row, row + surface->w);
        }
        return out;
    };
    const auto expectAsBefore = [&](const std::string& where) {
        const auto ours = drawnBy(*renderer);
        const auto before = drawnBy(reference);
        int largest = 0, at = 0;
        for (std::size_t i = 0; i < ours.size(); ++i)
            for (int shift : {0, 8, 16}) {
                const int d = std::abs(int((ours[i] >> shift) & 0xFF) - int((before[i] >> shift) & 0xFF));
                if (d > largest) {
                    largest = d;
                    at = int(i);
                }
            }
        EXPECT_LE(largest, 3) << where << ": at " << at % surface->w << "," << at / surface->w;
    };
    expectAsBefore("opened");

    const auto area = view()->imageHolder()->getBounds(nullptr);
    const platform::Point drag[] = {{area.x + 60, area.y + 60},
                                    {area.x + 64, area.y + 61},
                                    {area.x + area.width / 2, area.y + area.height / 3},
                                    {area.x + area.width - 2, area.y + area.height / 2},
                                    {area.x + 1, area.y + area.height - 1}};
    game->stage()->pointerDown(drag[0]);
    for (const auto& p : drag) {
        game->stage()->pointerMove(p);
        turns(1);
        expectAsBefore("dragged to " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
    }
    game->stage()->pointerUp(drag[std::size(drag) - 1]);
    // Half out of the window, at its corner.
    const auto corner = view()->zoomHolder()->globalToLocal({float(surface->w) - 20, float(surface->h) - 15});
    view()->handleZoomOnMove(corner.x, corner.y, true);
    turns(1);
    expectAsBefore("at the window's corner");
}

} // namespace

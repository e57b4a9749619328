// Every registered screen and popup of the whole game, once shown: it draws a tree that is not
// empty, and the player has a way out of it (a back or close button in the window, a button that
// leads on, or the back key).

#include "kivora/lumenfind/level/data/ILevelList.h"
#include "kivora/lumenfind/runtime/PopupRegistry.h"
#include "kivora/lumenfind/views/ScreenPopupActionTable.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "platform/render/RecordingRenderer.h"
#include "platform/runtime/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopupManager.h"
#include "platform/ui/Skin.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewNavigator.h"

#include "support/HeadlessGameTest.h"

#include <map>
#include <string>
#include <vector>

using namespace kivora::lumenfind;

namespace {

// Two tests walk the rows of the screen table and the popup table, each within a single launch.
// Static helpers judge the display tree: one checks a node's bounds, another its visibility up
// through its parents, and the button searches combine both while descending through containers.
// Drawing is measured by rendering the stage into a recorder. Each pass ends by clearing what it
// opened, so the next row starts over the main menu again.
class EveryScreenTest : public test::HeadlessGameTest {
protected:
    // An object with no area fails, and each edge has one unit of slack: a box at x = -0.5 passes,
    // one at x = -2 does not.
    static bool inWindow(const platform::DisplayObject& o) {
        const auto box = o.getBounds(nullptr);
        return o.isOnStage() && box.width > 0 && box.height > 0 && box.x >= -1 && box.y >= -1 &&
               box.x + box.width <= Lumenfind::WIDTH + 1 && box.y + box.height <= Lumenfind::HEIGHT + 1;
    }
    // A node counts as hidden when it or any ancestor is invisible or has alpha 0, so a visible
    // button inside a hidden container is rejected.
    static bool shown(const platform::DisplayObject& o) {
        for (const platform::DisplayObject* p = &o; p; p = p->parent().get())
            if (!p->visible() || p->alpha() == 0) return false;
        return true;
    }
    // Buttons the player can press, shown wholly inside the window.
    static int buttonsIn(const platform::DisplayObject& root) {
        int n = 0;
        const bool button = dynamic_cast<const platform::Button*>(&root) ||
                            dynamic_cast<const kivora::mobile::SpriteSheetButton*>(&root);
        // Counting does not stop the descent, so a button nested inside another is counted as
        // well.
        if (button && shown(root) && inWindow(root)) ++n;
        if (const auto* c = dynamic_cast<const platform::DisplayObjectContainer*>(&root))
            for (const auto& k : c->children())
                n += buttonsIn(*k);
        return n;
    }
    // Depth-first in child order with the same conditions as buttonsIn, so it finds a button
    // exactly when that count is above zero. The pointer is borrowed from the tree.
    static const platform::DisplayObject* firstButton(const platform::DisplayObject& root) {
        const bool button = dynamic_cast<const platform::Button*>(&root) ||
                            dynamic_cast<const kivora::mobile::SpriteSheetButton*>(&root);
        if (button && shown(root) && inWindow(root)) return &root;
        if (const auto* c = dynamic_cast<const platform::DisplayObjectContainer*>(&root))
            for (const auto& k : c->children())
                if (const auto* found = firstButton(*k)) return found;
        return nullptr;
    }
    int drawCalls() {
        // A new recorder for each call keeps the counts from adding up; only texture calls are
        // counted, over the whole stage.
        platform::RecordingRenderer renderer(Lumenfind::WIDTH, Lumenfind::HEIGHT);
        game->stage()->render(renderer);
        return int(renderer.callsOf(platform::RecordingRenderer::Call::Kind::Texture).size());
    }
};

TEST_F(EveryScreenTest, EveryScreenDrawsAndHasAWayOut) {
    launch();
    const int menuDraws = drawCalls();
    EXPECT_GT(menuDraws, 0);
    // What a screen needs as its data to be shown; every other screen is shown without any.
    ViewData select;
    select.mode = 0;
    ViewData play;
    play.levelData = game->levelList->getLevelData(1, 0);
    ViewData result;
    ScoreRecord score;
    score.score = 900;
    score.starsEarned = 2;
    result.scoreRecord = score;
    ViewData promo;
    promo.state = "state_play_full";
    promo.promoNum = 1;
    // Keyed by view class, because the loop pushes onto the navigator directly and sends no
    // ViewEvent.
    const std::map<std::string, ViewData> dataOf{
        {"LevelSelectView", select},
        {"GameView", play},
        {"LevelCompleteView", result},
        {"PromoEndView", promo},
    };
    for (const auto& row : ScreenPopupActionTable::screens()) {
        const std::string viewClass = row.viewClass();
        SCOPED_TRACE(viewClass);
        ASSERT_TRUE(game->navigator()->hasViewClass(viewClass));
        const auto data = dataOf.find(viewClass);
        game->navigator()->pushView(viewClass, data != dataOf.end() ? std::any(data->second) : std::any());
        // At 30 turns to the second, this gives the screen four seconds to settle before it is
        // measured.
        turns(120);
        ASSERT_EQ(game->navigator()->activeViewClass(), viewClass);
        auto view = game->navigator()->activeView();
        EXPECT_GT(view->numChildren(), 0);
        EXPECT_GE(drawCalls(), 3) << "a background, and something on it";
        // A back or close button of the frame, or at least a button that leads on.
        auto skin = view->skin();
        // The close button is looked up only when there is no back button. A part that is found
        // must itself be visible, whatever other buttons the screen has; without either part, or
        // without a skin, one pressable button is enough.
        auto exit = skin ? skin->part("backButton") : nullptr;
        if (!exit && skin) exit = skin->part("closeButton");
        if (exit)
            EXPECT_TRUE(shown(*exit) && inWindow(*exit));
        else
            EXPECT_GT(buttonsIn(*view), 0);
        for (const auto& p : popupLayer().popups())
            popupLayer().removePopup(p.get());
        // Emptying the stack before pushing the menu keeps screens from piling up between rows.
        game->navigator()->popAll();
        game->navigator()->pushView("MainMenuView");
        turns(30);
    }
}

TEST_F(EveryScreenTest, EveryPopupDrawsAndCanBeClosed) {
    launch();
    for (const auto& row : ScreenPopupActionTable::popups()) {
        const std::string popupClass = row.popupClass();
        SCOPED_TRACE(popupClass);
        ASSERT_TRUE(PopupRegistry::has(row.id));
        // The handle is kept so that the checks after closing can ask the layer about this same
        // popup.
        auto popup = PopupRegistry::open(row.id);
        ASSERT_TRUE(popup);
        turns(60);
        auto& layer = popupLayer();
        ASSERT_TRUE(layer.isOpen(popup.get()));
        EXPECT_TRUE(inWindow(*popup));
        EXPECT_GT(buttonsIn(*popup), 0) << "no button to press";
        // Game popups answer the back key; the more-games popup closes from its own button.
        if (game->application()->backKey()) {
            turns(30);
            EXPECT_FALSE(layer.isOpen(popup.get()));
        } else {
            // The main menu is the only screen beneath, so a popup that ignores the key leaves
            // nothing to pop and the call returns false.
            EXPECT_EQ(popupClass, "MoreGamesPopup");
            // The first button in tree order has to be the one that closes the popup; another
            // placed ahead of it would get the tap instead.
            auto button = firstButton(*popup);
            ASSERT_TRUE(button);
            const auto box = button->getBounds(nullptr);
            tap({box.x + box.width / 2, box.y + box.height / 2});
            turns(30);
            EXPECT_FALSE(layer.isOpen(popup.get()));
        }
        for (const auto& p : layer.popups())
            layer.removePopup(p.get());
        turns(10);
    }
}

} // namespace

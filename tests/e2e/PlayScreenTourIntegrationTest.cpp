// Draws the play screen in each mode with the software renderer into tour-play-<name>.png (in the
// folder the test runs in) for a person to look at: the hint and found effects, the word and bonus
// panels, the frozen timer, a five-digit score. Each picture's layout is checked too.

#include "Lumenfind.h"

#include "kivora/lumenfind/beans/PowerupData.h"
#include "kivora/lumenfind/components/gameView/IntroContainer.h"
#include "kivora/lumenfind/components/gameView/LeftControlBox.h"
#include "kivora/lumenfind/components/gameView/PowerupButton.h"
#include "kivora/lumenfind/constants/LevelConstants.h"
#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/level/ILevelList.h"
#include "kivora/lumenfind/level/Level.h"
#include "kivora/lumenfind/level/data/ILevelData.h"
#include "kivora/lumenfind/level/hiddenObject/IHiddenObject.h"
#include "kivora/lumenfind/popups/PopupRegistry.h"
#include "kivora/lumenfind/resources/LMFGlobals.h"
#include "kivora/lumenfind/views/GameView.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "kivora/mobile/components/spriteSheet/BaseSpriteSheet.h"
#include "platform/display/Stage.h"
#include "platform/ui/ViewNavigator.h"
#include "support/LayoutCheck.h"
#include "support/RenderedGameTest.h"

#include <gtest/gtest.h>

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
    // Draws the stage into tour-play-<name>.png and checks the play screen's layout.
    void shoot(const std::string& name) {
        drawTo("tour-play-" + name + ".png");
        platform::test::LayoutCheckOptions options;
        options.isPicture = [](const platform::DisplayObject& o) {
            return dynamic_cast<const kivora::mobile::BaseSpriteSheet*>(&o) != nullptr;
        };
        const auto faults = platform::test::checkLayout(*view(), options);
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

    // The found-word popup, off in this edition, opened the way the level would open it.
    play(5, LevelConstants::MODE_WORD);
    LMFGlobals::PoppingWord = "magnifying  glass";
    PopupRegistry::open("WordPopup", nullptr, false);
    turns(20);
    drawTo("tour-play-found-word.png");
}

} // namespace

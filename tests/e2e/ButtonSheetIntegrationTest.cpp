// The one sheet every screen button draws from is disposable, yet it outlives every screen that
// showed it: screens made again after the player went back and forth still draw their buttons.

#include "Lumenfind.h"

#include "kivora/lumenfind/events/ViewEvent.h"
#include "kivora/lumenfind/level/Level.h"
#include "kivora/lumenfind/level/data/ILevelList.h"
#include "kivora/lumenfind/resources/skin/ButtonAssets.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "platform/display/Stage.h"
#include "platform/render/RecordingRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/ViewNavigator.h"
#include "support/HeadlessGameTest.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace kivora::lumenfind;

namespace {

class ButtonSheetTest : public test::HeadlessGameTest {
protected:
    // How many pictures the stage draws from the button sheet.
    int buttonDraws() const {
        const auto& bitmap = ButtonAssets::getSpriteSheetData()->bitmapData();
        if (!bitmap) return 0;
        platform::RecordingRenderer renderer;
        game->stage()->render(renderer);
        int n = 0;
        for (const auto& call : renderer.outputTextureDraws())
            n += call.textureId == bitmap->id();
        return n;
    }
    void show(const char* request, std::optional<ViewData> data = std::nullopt) {
        send(request, std::move(data));
        turns(60); // entrance effects end
    }
    std::string screen() const { return game->navigator()->activeViewClass(); }
};

TEST_F(ButtonSheetTest, ScreensMadeAgainStillDrawTheirButtons) {
    launch();
    auto sheet = ButtonAssets::getSpriteSheetData();
    ASSERT_TRUE(sheet->disposableData());
    ViewData storyMode;
    storyMode.mode = 0;

    // Each screen once, then the same road back and forth twice more.
    std::map<std::string, int> firstSeen;
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        std::vector<std::pair<const char*, std::optional<ViewData>>> road = {
            {ViewEvent::MAIN_MENU_VIEW, std::nullopt}, {ViewEvent::SETTINGS_VIEW, std::nullopt},
            {ViewEvent::POP_VIEW, std::nullopt},       {ViewEvent::MODE_SELECT_VIEW, std::nullopt},
            {ViewEvent::LEVEL_SELECT_VIEW, storyMode}, {ViewEvent::HELP_VIEW, std::nullopt},
            {ViewEvent::MAIN_MENU_VIEW, std::nullopt},
        };
        for (auto& [request, data] : road) {
            show(request, data);
            const int draws = buttonDraws();
            const auto seen = firstSeen.emplace(screen(), draws).first;
            EXPECT_GT(draws, 0) << screen();
            EXPECT_EQ(draws, seen->second) << screen() << " draws other buttons than at its first showing";
        }
        // A play, its pause screen over it and back, then the level list.
        startLevel(1, 0);
        turns(30);
        const int playDraws = buttonDraws();
        show(ViewEvent::PAUSE_VIEW);
        EXPECT_GT(buttonDraws(), 0) << screen();
        show(ViewEvent::POP_VIEW);
        EXPECT_EQ(screen(), "GameView");
        EXPECT_GT(playDraws, 0);
        EXPECT_EQ(buttonDraws(), playDraws);
        show(ViewEvent::LEVEL_SELECT_VIEW, storyMode);
    }
    EXPECT_FALSE(sheet->disposed());
    EXPECT_TRUE(sheet->bitmapData());
}

} // namespace

/*
 * Checks that the button, hint and found sheets are each made once and outlive the views that show
 * them. One screen takes two buttons and two playing effects through the whole cycle: filled with
 * the shared sheets, put on the stage, removed, and the effects disposed. The bitmaps must still
 * be there afterwards, including that of the button sheet, whose own flag would allow it to be
 * freed.
 */
#include "../CatalogueFixture.h"

#include "kivora/lumenfind/resources/skin/ButtonAssets.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "kivora/mobile/components/spriteSheet/AnimatedSpriteSheet.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kivora::lumenfind;
using kivora::lumenfind::test::CatalogueFixture;

namespace {

class SharedSheetsTest : public CatalogueFixture {};

TEST_F(SharedSheetsTest, MadeOnceAndNeverFreedByTheViewsShowingThem) {
    auto buttons = ButtonAssets::getSpriteSheetData();
    auto hint = LevelAssets::getHintData();
    auto found = LevelAssets::getFoundData();
    EXPECT_EQ(ButtonAssets::getSpriteSheetData(), buttons);
    EXPECT_EQ(LevelAssets::getHintData(), hint);
    EXPECT_EQ(LevelAssets::getFoundData(), found);
    ASSERT_TRUE(buttons->bitmapData());
    ASSERT_TRUE(hint->bitmapData());
    ASSERT_TRUE(found->bitmapData());
    // The fixture's atlas holds exactly two entries, play0001 and play0002; the buttons below ask
    // for them by name.
    EXPECT_EQ(buttons->totalFrames(), 2u);
    // The button sheet is disposable by the sheet's default; the effect sheets are not.
    EXPECT_TRUE(buttons->disposableData());
    EXPECT_FALSE(hint->disposableData());
    EXPECT_FALSE(found->disposableData());

    // A screen of buttons as the layouts make them, and effects in views that free on removal.
    auto screen = std::make_shared<platform::DisplayObjectContainer>();
    for (const char* frame : {"play0001", "play0002"}) {
        auto button = std::make_shared<kivora::mobile::SpriteSheetButton>();
        button->setStyle("frameUp", std::string(frame));
        button->setData(buttons);
        screen->addChild(button);
    }
    std::vector<std::shared_ptr<kivora::mobile::AnimatedSpriteSheet>> effects;
    for (const auto& sheet : {hint, found}) {
        auto effect = std::make_shared<kivora::mobile::AnimatedSpriteSheet>();
        effect->setData(sheet);
        screen->addChild(effect);
        effect->play();
        effects.push_back(effect);
    }
    stage->addChild(screen);
    // Gives the views a turn on the stage, and another after removal, so that work they put off is
    // done before the bitmaps are checked.
    turn();
    stage->removeChild(screen);
    turn();
    for (const auto& effect : effects) {
        effect->dispose();
        // Letting go of the sheet after dispose() is a second moment at which a view could free
        // it, so both are exercised.
        effect->setData(nullptr);
    }
    EXPECT_TRUE(buttons->bitmapData());
    EXPECT_FALSE(buttons->disposed());
    EXPECT_TRUE(hint->bitmapData());
    EXPECT_TRUE(found->bitmapData());
}

} // namespace

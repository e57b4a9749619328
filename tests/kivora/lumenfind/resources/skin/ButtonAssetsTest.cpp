/*
 * Checks that the shared sprite sheet data is handed out as one object per getter, and that its
 * bitmaps outlive the views that draw them. Views are given the data, put on the stage, taken off
 * again and disposed, and the bitmaps are looked at last.
 */
#include "../CatalogueFixture.h"

#include "kivora/lumenfind/resources/skin/ButtonAssets.h"
#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "kivora/mobile/components/spriteSheet/AnimatedSpriteSheet.h"
#include "kivora/mobile/components/spriteSheet/SpriteSheet.h"

#include <gtest/gtest.h>

using namespace kivora::lumenfind;
using kivora::lumenfind::test::CatalogueFixture;

namespace {

class SharedSheetsTest : public CatalogueFixture {};

TEST_F(SharedSheetsTest, MadeOnceAndNeverFreedByAViewShowingThem) {
    auto buttons = ButtonAssets::getSpriteSheetData();
    auto hint = LevelAssets::getHintData();
    auto found = LevelAssets::getFoundData();
    // A second call must return the very same object, not an equal copy.
    EXPECT_EQ(ButtonAssets::getSpriteSheetData(), buttons);
    EXPECT_EQ(LevelAssets::getHintData(), hint);
    EXPECT_EQ(LevelAssets::getFoundData(), found);
    ASSERT_TRUE(buttons->bitmapData());
    ASSERT_TRUE(hint->bitmapData());
    ASSERT_TRUE(found->bitmapData());
    EXPECT_EQ(buttons->totalFrames(), 2u);

    // A screen of views that free on removal, and buttons asked to do so too.
    auto screen = std::make_shared<platform::DisplayObjectContainer>();
    auto frame = std::make_shared<kivora::mobile::SpriteSheet>();
    frame->setData(buttons);
    frame->setFrame("play0001");
    auto button = std::make_shared<kivora::mobile::SpriteSheetButton>();
    button->setStyle("frameUp", std::string("play0001"));
    // The button is told to dispose itself on removal, which must still leave the sheet it shares
    // with others alone.
    button->setStyle("disposeOnRemove", true);
    button->setData(buttons);
    screen->addChild(frame);
    screen->addChild(button);
    for (const auto& sheet : {hint, found}) {
        auto effect = std::make_shared<kivora::mobile::AnimatedSpriteSheet>();
        effect->setData(sheet);
        screen->addChild(effect);
        effect->play();
    }
    stage->addChild(screen);
    turn();
    stage->removeChild(screen);
    turn();
    // Disposing by hand and then clearing the data covers the remaining ways a view lets go of a
    // sheet. The locals still refer to the data, so it is the bitmap inside that is tested.
    frame->dispose();
    frame->setData(nullptr);
    EXPECT_TRUE(buttons->bitmapData());
    EXPECT_TRUE(hint->bitmapData());
    EXPECT_TRUE(found->bitmapData());
}

} // namespace

/*
 * Checks that the skin stretches its viewport to its own size and paints a black background only
 * during a highlight capture.
 */
#include "../SheetTestSupport.h"

#include "kivora/mobile/components/skins/ScrollerPlainSkin.h"

#include <gtest/gtest.h>

using namespace kivora::mobile;
using kivora::mobile::test::SheetFixture;

namespace {

class ScrollerPlainSkinTest : public SheetFixture {};

TEST_F(ScrollerPlainSkinTest, OpaqueBlackOnlyWhileCaptured) {
    auto skin = std::make_shared<ScrollerPlainSkin>();
    auto viewport = std::make_shared<platform::UIComponent>();
    skin->setViewport(viewport);
    skin->setSize(300, 200);
    stage->addChild(skin);
    turn();
    EXPECT_EQ(viewport->width(), 300);
    EXPECT_TRUE(skin->graphics().empty());
    skin->beginHighlightBitmapCapture();
    // No turn comes between begin and this check, so the fill has to be drawn at once. Its removal
    // is checked only after a turn.
    ASSERT_EQ(skin->graphics().commands().size(), 1u);
    EXPECT_EQ(skin->graphics().commands()[0].rect, (platform::Rect{0, 0, 300, 200}));
    EXPECT_EQ(skin->graphics().commands()[0].color, platform::Color::fromRgb(0x000000, 1));
    skin->endHighlightBitmapCapture();
    turn();
    EXPECT_TRUE(skin->graphics().empty());
}

} // namespace

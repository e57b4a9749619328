/*
 * Presses and releases a button and checks that its skin swaps the picture and lets go of the
 * replaced one's texture. The picture object changes in the turn after the input, while its
 * texture may need one more turn to arrive.
 */
#include "../SheetTestSupport.h"

#include "kivora/mobile/components/skins/ImageButtonSkin.h"
#include "platform/display/Bitmap.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

using namespace kivora::mobile;
using kivora::mobile::test::SheetFixture;

namespace {

class ImageButtonSkinTest : public SheetFixture {
protected:
    void SetUp() override {
        SheetFixture::SetUp();
        // The two files differ in size, so a texture's width tells which one was loaded.
        test::writePng(dir / "up.png", 20, 10);
        test::writePng(dir / "down.png", 22, 12);
        button = std::make_shared<platform::Button>();
        // The factory also stores the skin in the fixture, so that member stays null until the
        // button has made its skin.
        button->setSkinFactory([this] {
            auto s = std::make_shared<ImageButtonSkin>();
            s->upBorderSkin = EmbeddedAsset::atPath("up.png");
            s->downBorderSkin = EmbeddedAsset::atPath("down.png");
            skin = s;
            return s;
        });
        button->setSize(80, 40);
        stage->addChild(button);
        turn();
        turn(); // the picture arrives on a later turn
    }
    std::shared_ptr<platform::Button> button;
    std::shared_ptr<ImageButtonSkin> skin;
};

TEST_F(ImageButtonSkinTest, PressAndReleaseSwitchThePictureAndFreeTheReplacedOne) {
    auto up = skin->picture();
    ASSERT_TRUE(up);
    EXPECT_EQ(skin->pictureClass(), EmbeddedAsset::atPath("up.png"));
    EXPECT_EQ(skin->getChildIndex(up), 0);
    ASSERT_TRUE(up->texture());
    EXPECT_EQ(up->width(), 80);
    EXPECT_EQ(up->height(), 40);

    stage->pointerDown({10, 10});
    turn();
    turn();
    auto down = skin->picture();
    EXPECT_NE(down, up);
    EXPECT_FALSE(up->texture()) << "the replaced picture lets its bitmap go";
    EXPECT_FALSE(up->parent());
    EXPECT_EQ(skin->pictureClass(), EmbeddedAsset::atPath("down.png"));
    ASSERT_TRUE(down->texture());
    // The texture keeps the file's 22 pixels, while the picture is stretched to the button's 80.
    EXPECT_EQ(down->texture()->width(), 22);
    EXPECT_EQ(down->width(), 80);

    stage->pointerUp({10, 10});
    // One turn is enough here, because the checks do not touch the new picture's texture.
    turn();
    EXPECT_FALSE(down->texture());
    EXPECT_EQ(skin->pictureClass(), EmbeddedAsset::atPath("up.png"));
    // Hover does not switch: "over" shows the up picture already shown.
    auto shown = skin->picture();
    stage->pointerMove({12, 12});
    turn();
    EXPECT_EQ(skin->picture(), shown);
    EXPECT_EQ(skin->measuredWidth(), 0);
}

} // namespace

/*
 * Drives a sprite-sheet button on a test stage with pointer events, style changes and sheet swaps,
 * then checks its skin state, frame name, geometry, recorded draws, sounds and log lines. The
 * fixture puts one button on the stage, drawing from a sheet that the test also holds, so a test
 * can tell whether the sheet's picture outlives a removal or a replacement. Changes are followed
 * by turn() before the results are read. The checks compare names, rectangles and counts, not
 * pixels.
 */
#include "../SheetTestSupport.h"

#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "kivora/mobile/components/buttons/SpriteSheetButtonSkin.h"
#include "kivora/mobile/events/SoundEvent.h"
#include "platform/render/RecordingRenderer.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace kivora::mobile;
using kivora::mobile::test::SheetFixture;
using platform::Rect;

namespace {

// The second entry is trimmed: its 96x56 picture sits 2 right and 2 down inside a 100x60 frame, so
// both frames have the same full size although their pictures differ.
const char* BUTTONS = R"(<TextureAtlas>
    <SubTexture name="closebig0001" x="0" y="0" width="100" height="60"/>
    <SubTexture name="closebig0002" x="0" y="60" width="96" height="56" frameX="-2" frameY="-2" frameWidth="100" frameHeight="60"/>
</TextureAtlas>)";

class SpriteSheetButtonTest : public SheetFixture {
protected:
    // The base SetUp has to run first, because it points the assets folder at the temporary
    // directory and writes the sheet.png that makeSheet names.
    void SetUp() override {
        SheetFixture::SetUp();
        sheet = makeSheet(true);
        button = makeButton(sheet);
        stage->addChild(button);
        turn();
    }
    std::shared_ptr<SpriteSheetData> makeSheet(bool disposable) {
        auto s = std::make_shared<SpriteSheetData>(EmbeddedAsset::atPath("sheet.png"), EmbeddedAsset{},
                                                   disposable);
        s->setAtlas(std::string(BUTTONS));
        return s;
    }
    // The button is returned without being added to the stage, so a caller can set more styles
    // first. Every button made here covers (100, 100) to (200, 160), so several on the stage
    // overlap.
    std::shared_ptr<SpriteSheetButton> makeButton(std::shared_ptr<SpriteSheetData> data) {
        auto b = std::make_shared<SpriteSheetButton>();
        b->setStyle("frameUp", std::string("closebig0001"));
        b->setStyle("frameDown", std::string("closebig0002"));
        b->setData(std::move(data));
        b->setPosition(100, 100);
        return b;
    }
    // The cast gives null for a skin of another class, and view() dereferences the result, so both
    // helpers suit only a button that wears a SpriteSheetButtonSkin.
    std::shared_ptr<SpriteSheetButtonSkin> skin() {
        return std::dynamic_pointer_cast<SpriteSheetButtonSkin>(button->skin());
    }
    std::shared_ptr<SpriteSheet> view() { return skin()->spriteSheet(); }
    // (150, 130) is the centre of the 100x60 button at (100, 100); moving the button in makeButton
    // means changing this point too.
    void press() {
        stage->pointerDown({150, 130});
        turn();
    }
    void release() {
        stage->pointerUp({150, 130});
        turn();
    }
    // A new recorder for each call keeps draws of earlier passes out of the count.
    std::vector<platform::RecordingRenderer::Call> draws() {
        platform::RecordingRenderer renderer;
        stage->render(renderer);
        return renderer.outputTextureDraws();
    }

    std::shared_ptr<SpriteSheetData> sheet;
    std::shared_ptr<SpriteSheetButton> button;
};

// The rows depend on their order, each starting from the state the one before it left. The pointer
// stays over the button after "hover", which is why "release" and "enable" lead to "over" and not
// to "up".
TEST_F(SpriteSheetButtonTest, StateTable) {
    struct Step {
        const char* action;
        const char* state;
        const char* frame;
        float alpha;
    } steps[] = {
        {"", "up", "closebig0001", 1},
        {"hover", "over", "closebig0001", 1},
        {"press", "down", "closebig0002", 1},
        {"release", "over", "closebig0001", 1},
        {"disable", "disabled", "closebig0001", 0.5f},
        {"enable", "over", "closebig0001", 1},
    };
    for (const auto& s : steps) {
        std::string a = s.action;
        if (a == "hover") stage->pointerMove({150, 130});
        if (a == "press") stage->pointerDown({150, 130});
        if (a == "release") stage->pointerUp({150, 130});
        if (a == "disable") button->setEnabled(false);
        if (a == "enable") button->setEnabled(true);
        turn();
        SCOPED_TRACE(s.action);
        EXPECT_EQ(skin()->currentState(), s.state);
        EXPECT_EQ(view()->frame(), s.frame);
        EXPECT_EQ(skin()->alpha(), s.alpha);
        EXPECT_EQ(view()->x(), 0);
        EXPECT_EQ(view()->y(), 0);
        EXPECT_EQ(view()->scaleX(), 1);
        // Every state keeps the up frame's size.
        EXPECT_EQ(button->width(), 100);
        EXPECT_EQ(button->height(), 60);
    }
}

// The offsets centre the scaled frame in the button: (100 - 100 * 0.9) / 2 = 5 across and (60 - 60
// * 0.9) / 2 = 3 down.
TEST_F(SpriteSheetButtonTest, PressedFrameScaledAndCentred) {
    button->setStyle("frameDownScale", 0.9);
    turn();
    press();
    EXPECT_EQ(view()->frame(), "closebig0002");
    EXPECT_EQ(view()->x(), 5);
    EXPECT_EQ(view()->y(), 3);
    EXPECT_FLOAT_EQ(view()->scaleX(), 0.9f);
    EXPECT_EQ(button->measuredWidth(), 100);
    EXPECT_EQ(button->measuredHeight(), 60);
    // Drawn in the same update: the trimmed picture at (2, 2) of the frame, times 0.9.
    auto d = draws();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_FLOAT_EQ(d[0].outputRect.x, 100 + 5 + 2 * 0.9f);
    EXPECT_FLOAT_EQ(d[0].outputRect.y, 100 + 3 + 2 * 0.9f);
    EXPECT_FLOAT_EQ(d[0].outputRect.width, 96 * 0.9f);

    release();
    EXPECT_EQ(view()->frame(), "closebig0001");
    EXPECT_EQ(view()->x(), 0);
    EXPECT_EQ(view()->scaleX(), 1);
    d = draws();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].outputRect, (Rect{100, 100, 100, 60}));
}

// The down scale applies even when the up frame stands in: (100 - 50) / 2 = 25 and (60 - 30) / 2 =
// 15.
TEST_F(SpriteSheetButtonTest, WithoutADownFrameThePressedButtonKeepsTheUpPicture) {
    button->clearStyle("frameDown");
    button->setStyle("frameDownScale", 0.5);
    turn();
    press();
    EXPECT_EQ(view()->frame(), "closebig0001");
    EXPECT_EQ(view()->x(), 25);
    EXPECT_EQ(view()->y(), 15);
    EXPECT_FLOAT_EQ(view()->scaleX(), 0.5f);
}

TEST_F(SpriteSheetButtonTest, OneBubblingClickSoundPerPressOnlyWhenSet) {
    int sounds = 0;
    std::string value;
    // Listening on the stage and not on the button proves that the event bubbles.
    stage
        ->on<SoundEvent>(SoundEvent::CLICK_SOUND,
                         [&](SoundEvent& e) {
                             ++sounds;
                             // The cast throws if the sound is not held as a std::string, so the
                             // type of the value is checked as well.
                             value = std::any_cast<std::string>(e.sound);
                         })
        .release();
    press();
    release();
    EXPECT_EQ(sounds, 0);
    button->setStyle("clickSound", std::string("click"));
    for (int i = 0; i < 2; ++i) {
        press();
        release();
    }
    EXPECT_EQ(sounds, 2);
    EXPECT_EQ(value, "click");
}

// The shared sheet is disposable, but neither button sets disposeOnRemove, so its picture stays.
// The one draw left is the fixture's own button.
TEST_F(SpriteSheetButtonTest, RemovingAScreenLeavesTheSharedSheetForTheOthers) {
    auto screen = std::make_shared<platform::DisplayObjectContainer>();
    auto other = makeButton(sheet);
    screen->addChild(other);
    stage->addChild(screen);
    turn();
    stage->removeChild(screen);
    turn();
    ASSERT_TRUE(sheet->bitmapData());
    EXPECT_EQ(draws().size(), 1u);
}

// The picture goes only when both flags are true. The test's own pointer keeps the SpriteSheetData
// object alive, so bitmapData() can still be asked after the removal.
TEST_F(SpriteSheetButtonTest, RemovalFreesTheSheetOnlyWhenAskedAndDisposable) {
    struct Case {
        bool disposable;
        bool disposeOnRemoveStyle;
        bool freed;
    } cases[] = {{true, false, false}, {true, true, true}, {false, true, false}};
    for (const auto& c : cases) {
        auto s = makeSheet(c.disposable);
        auto b = makeButton(s);
        b->setStyle("disposeOnRemove", c.disposeOnRemoveStyle);
        stage->addChild(b);
        turn();
        stage->removeChild(b);
        turn();
        EXPECT_EQ(s->bitmapData() == nullptr, c.freed) << c.disposable << c.disposeOnRemoveStyle;
    }
}

// Unlike removal, replacement frees the old picture without the disposeOnRemove style.
TEST_F(SpriteSheetButtonTest, ReplacingTheSheetFreesTheOldDisposableOne) {
    auto next = makeSheet(true);
    int changes = 0;
    button->addEventListener(SpriteSheetButton::DATA_CHANGE, [&](platform::Event&) { ++changes; }).release();
    button->setData(next);
    turn();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(view()->data(), next);
    EXPECT_FALSE(sheet->bitmapData());
    EXPECT_EQ(draws().size(), 1u);
}

TEST_F(SpriteSheetButtonTest, SheetClassStyleMakesTheSheetAndLateSheetsDraw) {
    auto b = std::make_shared<SpriteSheetButton>();
    b->setStyle("frameUp", std::string("closebig0001"));
    stage->addChild(b);
    turn();
    EXPECT_EQ(b->width(), 0);
    int made = 0;
    // The counter shows that the factory runs once for the style, not again at each update.
    b->setStyle("sheetData", SheetClass([&] {
                    ++made;
                    return makeSheet(true);
                }));
    turn();
    EXPECT_EQ(made, 1);
    ASSERT_TRUE(b->data());
    EXPECT_EQ(b->width(), 100);
}

TEST_F(SpriteSheetButtonTest, UnknownFrameIsLoggedNotFatal) {
    platform::test::LogCapture log;
    button->setStyle("frameUp", std::string("missing"));
    turn();
    EXPECT_TRUE(log.contains("SpriteSheet frame \"missing\" wasn't found."));
    EXPECT_TRUE(draws().empty());
    button->setStyle("frameUp", std::string("closebig0001"));
    turn();
    EXPECT_EQ(draws().size(), 1u);
}

// The button and its twin share a sheet and so add one line between them, while the third button's
// own sheet adds another, which makes 2.
TEST_F(SpriteSheetButtonTest, UnknownFrameIsLoggedOncePerSheetAndName) {
    platform::test::LogCapture log;
    auto count = [&](const std::string& frame) {
        const std::string text = "SpriteSheet frame \"" + frame + "\" wasn't found.";
        int n = 0;
        for (const auto& line : log.lines())
            n += line.message.find(text) != std::string::npos;
        return n;
    };
    // A second button on the same sheet, and one on a sheet of its own, all asking for the name.
    auto twin = makeButton(sheet);
    auto other = makeButton(makeSheet(true));
    stage->addChild(twin);
    stage->addChild(other);
    // A toggling button looks its frame up again at every display frame.
    for (int frame = 0; frame < 120; ++frame) {
        // Even frames ask for the missing name, 60 times per button. The last frame, 119, is odd,
        // so all three buttons end on a frame that exists.
        const std::string name = frame % 2 ? "closebig0001" : "missing";
        for (const auto& b : {button, twin, other})
            b->setStyle("frameUp", name);
        turn(33);
    }
    EXPECT_EQ(count("missing"), 2);
    // The buttons still draw the frames that exist.
    EXPECT_EQ(draws().size(), 3u);
    // Another missing name of the same sheet is a fault of its own.
    button->setStyle("frameUp", std::string("gone"));
    // The second turn gives a repeated message the chance to show up before the count.
    turn(33);
    turn(33);
    EXPECT_EQ(count("gone"), 1);
    EXPECT_EQ(count("missing"), 2);
}

} // namespace

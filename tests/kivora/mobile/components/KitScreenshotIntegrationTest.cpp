// Draws the kit's pieces (sprite-sheet frames, sprite-sheet buttons up and pressed, a modal popup
// over a dimmed scene, labels with filters, a nine-slice) with the SDL software renderer into
// kit-screenshot.png (in the folder the test runs in) and checks where their pixels land.

#include "SheetTestSupport.h"

#include "kivora/mobile/components/buttons/SpriteSheetButton.h"
#include "kivora/mobile/components/buttons/SpriteSheetButtonSkin.h"
#include "kivora/mobile/components/popup/GenericPopup.h"
#include "kivora/mobile/components/spriteSheet/SpriteSheet.h"
#include "platform/display/Label.h"
#include "platform/display/NineSlice.h"
#include "platform/display/PictureLoader.h"
#include "platform/display/Shape.h"
#include "platform/render/SdlRenderer.h"
#include "platform/ui/Group.h"
#include "platform/ui/Skin.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>

using namespace kivora::mobile;

namespace {

struct Rgb {
    int r, g, b;
};

constexpr Uint32 BG = 0xFF336699;
constexpr Uint32 SCENE = 0xFFCC8844;
constexpr Uint32 GEM = 0xFFDD2222;
constexpr Uint32 UP = 0xFF22AA44;
constexpr Uint32 DOWN = 0xFFFFAA00;

// "gem" is trimmed: its 20x20 picture sits 12 right and 8 down inside a 44x36 frame.
const char* ATLAS = R"(<TextureAtlas imagePath="kit.png">
    <SubTexture name="gem" x="0" y="0" width="20" height="20" frameX="-12" frameY="-8" frameWidth="44" frameHeight="36"/>
    <SubTexture name="btnUp" x="32" y="0" width="100" height="60"/>
    <SubTexture name="btnDown" x="32" y="64" width="96" height="56" frameX="-2" frameY="-2" frameWidth="100" frameHeight="60"/>
</TextureAtlas>)";

Rgb rgbOf(Uint32 argb) {
    return {int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF)};
}
Rgb halved(Uint32 argb) {
    const Rgb c = rgbOf(argb);
    return {c.r / 2, c.g / 2, c.b / 2};
}

// The popup's look: a nine-slice panel under the content slot, both the popup's size.
class PanelSkin : public platform::Skin {
public:
    explicit PanelSkin(std::filesystem::path panel) : m_panel(std::move(panel)) {}

protected:
    void createChildren() override {
        m_back = std::make_shared<platform::NineSlice>();
        m_back->setSourceFile(m_panel);
        m_back->setScaleGrid(platform::Rect{10, 10, 10, 10});
        addChild(m_back);
        m_slot = std::make_shared<platform::Group>();
        addChild(m_slot);
        setPart(GenericPopup::CONTENT_GROUP, m_slot);
    }
    void updateDisplayList(float width, float height) override {
        m_back->setSize(width, height);
        m_slot->setActualSize(width, height);
    }

private:
    std::filesystem::path m_panel;
    std::shared_ptr<platform::NineSlice> m_back;
    std::shared_ptr<platform::Group> m_slot;
};

class KitScreenshotTest : public test::SheetFixture {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SheetFixture::SetUp();
        platform::PictureLoader::setCurrent(nullptr);
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1024, 600, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_TRUE(sdl) << SDL_GetError();
        renderer = std::make_shared<platform::SdlRenderer>(sdl);
    }
    void TearDown() override {
        SheetFixture::TearDown();
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
        SDL_Quit();
    }

    // A picture file in the assets folder: one colour, with optional rectangles of others.
    std::filesystem::path picture(const std::string& name, int w, int h, Uint32 argb,
                                  std::vector<std::pair<SDL_Rect, Uint32>> parts = {}) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, argb);
        for (auto& [rect, colour] : parts)
            SDL_FillRect(s, &rect, colour);
        const auto file = dir / name;
        EXPECT_EQ(IMG_SavePNG(s, file.string().c_str()), 0);
        SDL_FreeSurface(s);
        return file;
    }

    Rgb pixel(int x, int y) const {
        const Uint32 p = static_cast<const Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x];
        return rgbOf(p);
    }
    void expectPixel(int x, int y, Rgb want, const char* what, int tolerance = 2) const {
        const Rgb got = pixel(x, y);
        const bool near = std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
                          std::abs(got.b - want.b) <= tolerance;
        EXPECT_TRUE(near) << what << " at " << x << "," << y << ": got " << got.r << "," << got.g << ","
                          << got.b << " want " << want.r << "," << want.g << "," << want.b;
    }

    // The box of pixels matching `match` inside a region, and how many there are.
    struct Ink {
        int count = 0, minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1;
    };
    template <typename Match> Ink find(platform::Rect region, Match match) const {
        Ink ink;
        for (int y = int(region.y); y < int(region.y + region.height); ++y)
            for (int x = int(region.x); x < int(region.x + region.width); ++x)
                if (match(pixel(x, y))) {
                    ++ink.count;
                    ink.minX = std::min(ink.minX, x);
                    ink.minY = std::min(ink.minY, y);
                    ink.maxX = std::max(ink.maxX, x);
                    ink.maxY = std::max(ink.maxY, y);
                }
        return ink;
    }
    static bool isWhite(Rgb p) { return p.r > 230 && p.g > 230 && p.b > 230; }

    std::shared_ptr<SpriteSheetButton> button(const std::shared_ptr<SpriteSheetData>& sheet, float x,
                                              float y) {
        auto b = std::make_shared<SpriteSheetButton>();
        b->setStyle("frameUp", std::string("btnUp"));
        b->setStyle("frameDown", std::string("btnDown"));
        b->setData(sheet);
        b->setPosition(x, y);
        stage->addChild(b);
        return b;
    }
    std::shared_ptr<platform::Label> label(const std::string& text, float x, float y,
                                           platform::Filter filter) {
        auto l = std::make_shared<platform::Label>(text);
        l->setFontSize(40);
        l->setColor(0xFFFFFF);
        l->setFilters({filter});
        l->setPosition(x, y);
        stage->addChild(l);
        return l;
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::shared_ptr<platform::SdlRenderer> renderer;
};

TEST_F(KitScreenshotTest, SheetFramesButtonsLabelsNineSliceAndModalPopup) {
    picture("kit.png", 160, 128, 0x00000000,
            {{{0, 0, 20, 20}, GEM},
             {{5, 5, 10, 10}, 0xFFFFFFFF},
             {{32, 0, 100, 60}, UP},
             {{32, 64, 96, 56}, DOWN}});
    // Dark rim, light centre, and a red and a green marker inside the top-left and bottom-right
    // corners: a stretched corner would stretch its marker.
    const auto panelFile =
        picture("panel.png", 30, 30, 0xFF202020,
                {{{10, 10, 10, 10}, 0xFFC0C0C0}, {{2, 2, 4, 4}, 0xFFFF0000}, {{24, 24, 4, 4}, 0xFF00FF00}});
    const auto popupFile = picture("popup.png", 30, 30, 0xFF303070, {{{10, 10, 10, 10}, 0xFFEEEEEE}});
    auto sheet = std::make_shared<SpriteSheetData>(EmbeddedAsset::atPath("kit.png"), EmbeddedAsset{}, false);
    sheet->setAtlas(std::string(ATLAS));
    ASSERT_TRUE(sheet->bitmapData());
    ASSERT_EQ(sheet->totalFrames(), 3u);

    auto bg = std::make_shared<platform::Shape>();
    bg->graphics().fillRect(0, 0, 1024, 600, BG & 0xFFFFFF);
    stage->addChild(bg);

    auto gem = std::make_shared<SpriteSheet>();
    gem->setData(sheet);
    gem->setFrame("gem");
    gem->setPosition(40, 40);
    stage->addChild(gem);

    auto upButton = button(sheet, 120, 40);
    auto downButton = button(sheet, 240, 40);
    downButton->setStyle("frameDownScale", 0.5);

    platform::GlowFilter glow;
    glow.color = 0xFF00FF;
    glow.blurX = glow.blurY = 6;
    glow.strength = 4;
    label("Glow", 40, 130, glow);
    platform::DropShadowFilter shadow;
    shadow.distance = 6;
    shadow.blurX = shadow.blurY = 2;
    label("Shadow", 260, 130, shadow);

    auto frame = std::make_shared<platform::NineSlice>();
    frame->setSourceFile(panelFile);
    frame->setScaleGrid(platform::Rect{10, 10, 10, 10});
    frame->setPosition(40, 260);
    frame->setSize(300, 150);
    stage->addChild(frame);

    // The scene the popup dims; the rest of the stage stays as it is.
    auto scene = std::make_shared<platform::Shape>();
    scene->graphics().fillRect(0, 0, 440, 520, SCENE & 0xFFFFFF);
    scene->setPosition(560, 40);
    stage->addChild(scene);
    turn();

    // Press the second button and keep it held.
    stage->pointerDown({290, 70});
    turn();
    ASSERT_EQ(downButton->skin()->currentState(), "down");
    ASSERT_EQ(upButton->skin()->currentState(), "up");

    auto popup = std::make_shared<GenericPopup>();
    popup->setSkinFactory([popupFile] { return std::make_shared<PanelSkin>(popupFile); });
    popup->setWidth(300);
    popup->setHeight(200);
    auto caption = std::make_shared<platform::Label>("Well done!");
    caption->setFontSize(32);
    caption->setColor(0x202060);
    caption->setTextAlign(platform::TextAlign::Center);
    caption->setWidth(300);
    caption->setY(80);
    popup->addElement(caption);
    auto& popups = *popupLayer;
    popups.addPopup(popup, scene, true);
    turn();
    popups.centerPopup(popup.get());
    // The pictures arrive on a later turn; the frame tick and layout settle meanwhile.
    for (int i = 0; i < 3; ++i)
        turn(40);
    ASSERT_TRUE(frame->loaded());
    ASSERT_EQ(popup->x(), 630);
    ASSERT_EQ(popup->y(), 200);

    stage->render(*renderer);
    const auto out = std::filesystem::current_path() / "kit-screenshot.png";
    ASSERT_EQ(IMG_SavePNG(surface, out.string().c_str()), 0);

    const Rgb bgRgb = rgbOf(BG);
    // The trimmed frame lands at its offset (12, 8) inside the view at (40, 40), 20 pixels square.
    expectPixel(52, 48, rgbOf(GEM), "gem's first pixel");
    expectPixel(71, 67, rgbOf(GEM), "gem's last pixel");
    expectPixel(62, 58, {255, 255, 255}, "gem's white centre");
    expectPixel(51, 47, bgRgb, "left of and above the trimmed picture");
    expectPixel(72, 68, bgRgb, "right of and below it");
    expectPixel(41, 41, bgRgb, "the untrimmed frame's empty corner");

    // The button that is up shows its whole up frame.
    expectPixel(120, 40, rgbOf(UP), "up button's corner");
    expectPixel(219, 99, rgbOf(UP), "up button's far corner");
    expectPixel(221, 70, bgRgb, "right of the up button");
    // The pressed one shows its down frame at half size, centred in the 100x60 button: the view at
    // (25, 15), the trimmed picture 1 further in, 48x28.
    expectPixel(266, 56, rgbOf(DOWN), "pressed frame's first pixel");
    expectPixel(313, 83, rgbOf(DOWN), "pressed frame's last pixel");
    expectPixel(264, 54, bgRgb, "outside the pressed frame, top left");
    expectPixel(316, 86, bgRgb, "outside the pressed frame, bottom right");
    expectPixel(242, 42, bgRgb, "where an unscaled frame would start");
    expectPixel(337, 97, bgRgb, "where an unscaled frame would end");

    // The glow surrounds the white text: magenta pixels beyond the text's extent on every side.
    const auto magenta = [](Rgb p) { return p.r > 120 && p.b > 120 && p.g < 80; };
    const platform::Rect glowArea{20, 110, 200, 110};
    const Ink glowText = find(glowArea, isWhite);
    const Ink glowInk = find(glowArea, magenta);
    ASSERT_GT(glowText.count, 100);
    EXPECT_GT(glowInk.count, 200);
    EXPECT_LT(glowInk.minX, glowText.minX);
    EXPECT_LT(glowInk.minY, glowText.minY);
    EXPECT_GT(glowInk.maxX, glowText.maxX);
    EXPECT_GT(glowInk.maxY, glowText.maxY);
    // The drop shadow falls down and right of the text (45 degrees, 6 pixels), not up or left.
    const auto dark = [](Rgb p) { return p.r < 30 && p.g < 50 && p.b < 70; };
    const platform::Rect shadowArea{240, 110, 240, 110};
    const Ink shadowText = find(shadowArea, isWhite);
    const Ink shadowInk = find(shadowArea, dark);
    ASSERT_GT(shadowText.count, 100);
    EXPECT_GT(shadowInk.count, 100);
    EXPECT_GE(shadowInk.minX, shadowText.minX + 2);
    EXPECT_GE(shadowInk.minY, shadowText.minY + 2);
    EXPECT_GT(shadowInk.maxX, shadowText.maxX + 2);
    EXPECT_GT(shadowInk.maxY, shadowText.maxY + 2);

    // Nine-slice at (40, 260), 300x150: the corner markers keep their 4x4 size at both ends.
    expectPixel(42, 262, {255, 0, 0}, "top-left marker", 0);
    expectPixel(45, 265, {255, 0, 0}, "top-left marker's far pixel", 0);
    expectPixel(46, 266, {0x20, 0x20, 0x20}, "past the top-left marker", 0);
    expectPixel(334, 404, {0, 255, 0}, "bottom-right marker", 0);
    expectPixel(337, 407, {0, 255, 0}, "bottom-right marker's far pixel", 0);
    expectPixel(333, 403, {0x20, 0x20, 0x20}, "before the bottom-right marker", 0);
    expectPixel(190, 263, {0x20, 0x20, 0x20}, "stretched top edge", 0);
    expectPixel(45, 335, {0x20, 0x20, 0x20}, "stretched left edge", 0);
    expectPixel(190, 335, {0xC0, 0xC0, 0xC0}, "stretched centre", 0);
    expectPixel(341, 335, bgRgb, "right of the nine-slice");

    // The popup's blocker dims the scene it was opened over and nothing else.
    expectPixel(565, 45, halved(SCENE), "dimmed scene");
    expectPixel(995, 555, halved(SCENE), "dimmed scene's far corner");
    expectPixel(1010, 20, bgRgb, "stage beside the scene, not dimmed");
    expectPixel(555, 300, bgRgb, "left of the scene, not dimmed");
    // The popup, centred over the scene at (630, 200), 300x200, is drawn above the dim.
    expectPixel(631, 201, {0x30, 0x30, 0x70}, "popup corner", 0);
    expectPixel(928, 398, {0x30, 0x30, 0x70}, "popup far corner", 0);
    expectPixel(660, 230, {0xEE, 0xEE, 0xEE}, "popup centre", 0);
    expectPixel(629, 300, halved(SCENE), "just left of the popup");
    expectPixel(931, 300, halved(SCENE), "just right of the popup");
    // Its caption, in its content slot 80 down and centred across it, dark on the light centre.
    const auto captionInk = find({640, 280, 280, 50}, [](Rgb p) { return p.r < 80 && p.g < 80 && p.b > 60; });
    EXPECT_GT(captionInk.count, 100);
    EXPECT_GE(captionInk.minY, 280);
    EXPECT_NEAR((captionInk.minX + captionInk.maxX) / 2, 780, 6);
}

} // namespace

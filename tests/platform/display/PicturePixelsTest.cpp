// Pictures from files let their CPU pixels go once the window's renderer holds its copy. What is
// drawn must not change for it: not the frame, not a filtered composite or a snapshot (which read
// pixels on the CPU), and not the frame after the device lost every texture.
#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/render/FilteredPictures.h"
#include "platform/render/SdlRenderer.h"
#include "platform/timing/Clock.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr int W = 400, H = 300;

// A picture file with a clear band on its left (a cut-out object) and colours that change across it.
std::filesystem::path writePicture(const std::filesystem::path& dir, const std::string& name, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            const Uint32 a = x < w / 4 ? 0 : 255;
            row[x] = (a << 24) | (Uint32(x * 255 / w) << 16) | (Uint32(y * 255 / h) << 8) | 0x60;
        }
    }
    const auto file = dir / name;
    IMG_SavePNG(s, file.string().c_str());
    SDL_FreeSurface(s);
    return file;
}

std::vector<Uint32> pixelsOf(const SDL_Surface* s) {
    std::vector<Uint32> out;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            out.push_back(static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x]);
    return out;
}

class PicturePixelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::setCurrent(std::make_shared<Clock>());
        FilteredPictures::shared().clear();
        dir = std::filesystem::temp_directory_path() / ("picture-pixels-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        large = writePicture(dir, "large.png", 512, 384);
        small = writePicture(dir, "small.png", 60, 40);
    }
    void TearDown() override {
        stage.reset();
        DisplayObject::releaseRemovedObjects();
        for (auto& [surface, sdl] : outputs) {
            SDL_DestroyRenderer(sdl);
            SDL_FreeSurface(surface);
        }
        FilteredPictures::shared().clear();
        Clock::setCurrent(nullptr);
        std::filesystem::remove_all(dir);
    }

    // A software window of its own, as the game's renderer draws on one.
    std::shared_ptr<SdlRenderer> window() {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(s);
        outputs.emplace_back(s, sdl);
        return std::make_shared<SdlRenderer>(sdl);
    }

    // The scene: the large picture stretched (the software renderer keeps it pre-stretched), the
    // small one as it is, and the small one again under a glow (drawn into CPU pixels).
    void build(const std::vector<std::shared_ptr<Texture>>& pictures) {
        stage = Stage::create(W, H);
        auto background = std::make_shared<Bitmap>(pictures[0]);
        background->setSmoothing(true);
        background->setSize(W, H);
        stage->addChild(background);
        auto object = std::make_shared<Bitmap>(pictures[1]);
        object->setPosition(40, 50);
        stage->addChild(object);
        auto glowing = std::make_shared<DisplayObjectContainer>();
        glowing->addChild(std::make_shared<Bitmap>(pictures[1]));
        glowing->setPosition(200, 150);
        GlowFilter glow;
        glow.color = 0xFFEE00;
        glow.blurX = glow.blurY = 8;
        glow.strength = 2;
        glowing->setFilters({glow});
        stage->addChild(glowing);
    }

    // The scene of pictures from the files, on a window of its own.
    std::shared_ptr<SdlRenderer> fromFiles() {
        auto renderer = window();
        background = Texture::loadFile(large);
        object = Texture::loadFile(small);
        build({background, object});
        stage->setRenderer(renderer);
        return renderer;
    }

    void deviceReset() {
        SDL_Event reset{};
        reset.type = SDL_RENDER_DEVICE_RESET;
        stage->handleSdlEvent(reset);
    }

    std::vector<Uint32> frame(SdlRenderer& renderer) {
        stage->render(renderer);
        SDL_RenderFlush(renderer.sdl());
        for (auto& [surface, sdl] : outputs)
            if (sdl == renderer.sdl()) return pixelsOf(surface);
        return {};
    }

    std::filesystem::path dir, large, small;
    std::vector<std::pair<SDL_Surface*, SDL_Renderer*>> outputs;
    std::shared_ptr<Stage> stage;
    std::shared_ptr<Texture> background, object;
};

TEST_F(PicturePixelsTest, FilePicturesLetTheirPixelsGoAndDrawAsPicturesThatKeepThem) {
    // The reference: the same decoded pixels held in memory for good.
    auto reference = window();
    build(
        {Texture::fromSurface(Texture::decodeFile(large)), Texture::fromSurface(Texture::decodeFile(small))});
    const auto expected = frame(*reference);
    stage->setRenderer(reference);
    const auto expectedSnapshot = stage->drawToTexture(*stage, W / 2, H / 2, Matrix::scaling(0.5f, 0.5f));
    ASSERT_TRUE(expectedSnapshot);
    FilteredPictures::shared().clear();

    auto renderer = fromFiles();
    ASSERT_TRUE(background && object);
    EXPECT_EQ(frame(*renderer), expected);
    EXPECT_EQ(background->surface(), nullptr) << "the stretched picture kept its CPU pixels";
    // The glow read the small picture on the CPU: those pixels stay for the next such drawing.
    EXPECT_NE(object->surface(), nullptr);

    // A snapshot reads the background on the CPU again, from its file.
    const auto snapshot = stage->drawToTexture(*stage, W / 2, H / 2, Matrix::scaling(0.5f, 0.5f));
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(pixelsOf(snapshot->surface()), pixelsOf(expectedSnapshot->surface()));
}

TEST_F(PicturePixelsTest, AfterTheDeviceLostItsTexturesEveryPictureIsDrawnAgain) {
    auto renderer = fromFiles();
    ASSERT_TRUE(background && object);
    const auto before = frame(*renderer);
    ASSERT_EQ(background->surface(), nullptr);
    deviceReset();
    EXPECT_EQ(frame(*renderer), before);
    EXPECT_EQ(background->surface(), nullptr) << "uploading again kept the decoded pixels";
}

TEST_F(PicturePixelsTest, APictureWhoseFileWentMissingIsLeftOutWithoutACrash) {
    auto renderer = fromFiles();
    ASSERT_TRUE(background && object);
    frame(*renderer);
    std::filesystem::remove(large);
    deviceReset();
    frame(*renderer); // logged and left out
    EXPECT_EQ(background->surface(), nullptr);
}

TEST_F(PicturePixelsTest, TheSameFilteredPixelsAreFilteredOnceAcrossObjects) {
    auto renderer = fromFiles();
    ASSERT_TRUE(background && object);
    const auto first = frame(*renderer);
    ASSERT_EQ(FilteredPictures::shared().keptCount(), 1u);
    // The screen made again, with pictures decoded anew: the glow is taken from what was kept.
    build({Texture::loadFile(large), Texture::loadFile(small)});
    EXPECT_EQ(frame(*renderer), first);
    EXPECT_EQ(FilteredPictures::shared().keptCount(), 1u);
    // Other pixels through the same glow are another picture.
    build({Texture::loadFile(large), Texture::loadFile(large)});
    frame(*renderer);
    EXPECT_EQ(FilteredPictures::shared().keptCount(), 2u);
}

TEST_F(PicturePixelsTest, AScreenWidePanelUnderAFilterIsFilteredOnceToo) {
    auto renderer = window();
    const auto panel = [] {
        auto shape = std::make_shared<Shape>();
        shape->graphics().fillRect(0, 0, 760, 570, 0x334455);
        DropShadowFilter shadow;
        shadow.distance = 6;
        shape->setFilters({shadow});
        return shape;
    };
    stage = Stage::create(1024, 600);
    stage->addChild(panel());
    stage->render(*renderer);
    ASSERT_EQ(FilteredPictures::shared().keptCount(), 1u);
    stage = Stage::create(1024, 600);
    stage->addChild(panel());
    stage->render(*renderer);
    EXPECT_EQ(FilteredPictures::shared().keptCount(), 1u) << "the panel was filtered again";
}

// A filtered shape made again (the play screen's frame at each level) takes the picture kept for
// the same drawing without being drawn: it must look as the one drawn and filtered anew does.
TEST_F(PicturePixelsTest, AFilteredShapeMadeAgainLooksAsOneFilteredAnew) {
    auto renderer = window();
    stage = Stage::create(W, H);
    GlowFilter glow;
    glow.color = 0xFFEE00;
    glow.blurX = glow.blurY = 12;
    glow.strength = 2;
    const auto show = [&](std::uint32_t rgb, float x) {
        stage->removeChildren();
        auto s = std::make_shared<Shape>();
        s->graphics().fillRect(0, 0, 150, 90, rgb);
        s->graphics().fillEllipse(20, 20, 40, 30, 0x203040, 0.5f);
        s->setPosition(x, 60);
        s->setFilters({glow});
        stage->addChild(s);
        return frame(*renderer);
    };
    struct Case {
        const char* what;
        std::uint32_t rgb;
        float x;
    };
    for (const Case c : {Case{"made again", 0x336699, 40}, Case{"made again elsewhere", 0x336699, 180},
                         Case{"another colour", 0x993366, 40}}) {
        show(0x336699, 40); // the first one, kept
        const auto kept = show(c.rgb, c.x);
        FilteredPictures::shared().clear();
        EXPECT_EQ(kept, show(c.rgb, c.x)) << c.what;
    }
}

} // namespace

/*
 * Checks how a Bitmap gets its picture from a path, a bundle key or a ready texture, and how it
 * shares and draws it. The fixture installs a clock that tests move by hand and a loader that
 * holds a load until the test releases or fails it, so the state between request and answer can be
 * examined. Some tests pass nullptr to PictureLoader::setCurrent and use the default loader, whose
 * answer comes when the clock is advanced. Asset paths resolve against a temporary directory that
 * SetUp fills with one PNG, and notices collect in two vectors.
 */
#include "platform/display/Bitmap.h"
#include "platform/display/Stage.h"
#include "platform/files/Files.h"
#include "platform/render/RecordingRenderer.h"
#include "platform/render/TextureCache.h"
#include "platform/resources/ResourceBundles.h"
#include "platform/timing/Clock.h"
#include "support/HeldPictureLoader.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <vector>

using namespace platform;

namespace {

// The surface has the same ARGB layout as the argument, so 0xFFFF0000 fills it with opaque red.
// The folder must exist already. A failed save marks the test as failed but returns only from this
// helper, so the caller carries on.
void writePng(const std::filesystem::path& file, int w, int h, Uint32 argb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, argb);
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0);
    SDL_FreeSurface(s);
}

class BitmapTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<Clock>();
        Clock::setCurrent(clock);
        loader = std::make_shared<test::HeldPictureLoader>();
        PictureLoader::setCurrent(loader);
        std::filesystem::create_directories(dir / "levels");
        writePng(dir / "levels" / "pic.png", 30, 20, 0xFFFF0000);
        // From here on "/assets/levels/pic.png" and "levels/pic.png" both lead to the file just
        // written.
        Files::setAssetsDir(dir.path());
    }
    void TearDown() override {
        PictureLoader::setCurrent(nullptr);
        // Removed objects are destroyed while a clock is still current; the clock is taken away
        // last.
        DisplayObject::releaseRemovedObjects();
        Clock::setCurrent(nullptr);
    }
    // Records the notices a bitmap sends.
    void listen(Bitmap& bmp) {
        // The events are copied so that tests can read them after the dispatch. Several bitmaps
        // may report into the same two vectors, which then count notices across them.
        bag += bmp.on<PictureEvent>(PictureEvent::READY, [this](PictureEvent& e) { ready.push_back(e); });
        bag += bmp.on<PictureEvent>(PictureEvent::FAILED, [this](PictureEvent& e) { failed.push_back(e); });
    }

    test::TempDir dir;
    std::shared_ptr<Clock> clock;
    std::shared_ptr<test::HeldPictureLoader> loader;
    std::vector<PictureEvent> ready, failed;
    // Declared last and so destroyed first, while the vectors its handlers write to still exist.
    ConnectionBag bag;
};

TEST_F(BitmapTest, PictureArrivesOnlyWhenTheLoadIsReleasedWithItsSourceSize) {
    auto bmp = std::make_shared<Bitmap>();
    listen(*bmp);
    bmp->setSource("/assets/levels/pic.png");
    EXPECT_TRUE(bmp->loading());
    // Time alone must not bring the picture: the held load ends when releaseNext is called.
    clock->advance(100);
    EXPECT_TRUE(ready.empty());
    ASSERT_EQ(loader->pending(), 1u);
    loader->releaseNext();
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(ready[0].width, 30);
    EXPECT_EQ(ready[0].height, 20);
    EXPECT_FLOAT_EQ(bmp->width(), 30);
    EXPECT_FALSE(bmp->loading());
}

TEST_F(BitmapTest, BundleKeyNamesThePictureFile) {
    std::filesystem::create_directories(dir / "bundles");
    ASSERT_TRUE(
        Files::writeFileAtomic(dir / "bundles" / "assets.json", R"({"thumb": {"file": "levels/pic.png"}})"));
    // The reload makes the assets.json just written take effect. Its "file" entry is relative to
    // the assets directory, so "thumb" leads to the 30 by 20 picture.
    ResourceBundles::reload();
    auto bmp = std::make_shared<Bitmap>();
    listen(*bmp);
    bmp->setBundleSource("assets", "thumb");
    loader->releaseNext();
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(ready[0].width, 30);
    // A missing key fails like a missing file.
    bmp->setBundleSource("assets", "nothing");
    // The failure needs a turn of the clock but no release from the held loader.
    clock->advance(0);
    EXPECT_EQ(failed.size(), 1u);
    ResourceBundles::reload();
}

TEST_F(BitmapTest, DefaultLoaderDeliversOnALaterTurnNeverInsideTheCall) {
    PictureLoader::setCurrent(nullptr);
    auto bmp = std::make_shared<Bitmap>();
    listen(*bmp);
    bmp->setSource("/assets/levels/pic.png");
    EXPECT_TRUE(ready.empty());
    // Advancing by zero milliseconds is enough to run what was put off to a later turn.
    clock->advance(0);
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(ready[0].source, "/assets/levels/pic.png");
}

TEST_F(BitmapTest, FailuresAreAnnouncedOnALaterTurn) {
    struct Case {
        const char* source;
        bool viaLoader;
    } cases[] = {{"/assets/levels/missing.png", true}, {"/assets/../../etc/passwd", false}};
    PictureLoader::setCurrent(nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        // The vector belongs to the fixture, so it is emptied for the count of one to hold in both
        // rounds.
        failed.clear();
        auto bmp = std::make_shared<Bitmap>();
        listen(*bmp);
        bmp->setSource(c.source);
        EXPECT_TRUE(failed.empty());
        clock->advance(0);
        ASSERT_EQ(failed.size(), 1u);
        EXPECT_FALSE(failed[0].error.empty());
        EXPECT_FALSE(bmp->loaded());
    }
}

TEST_F(BitmapTest, ANewerSourceWinsOverALoadStillUnderWay) {
    writePng(dir / "levels" / "other.png", 8, 4, 0xFF00FF00);
    auto bmp = std::make_shared<Bitmap>();
    listen(*bmp);
    bmp->setSource("/assets/levels/pic.png");
    bmp->setSource("/assets/levels/other.png");
    // Both requests are let go, yet one READY is expected. The pictures differ in size, so a width
    // of 8 rather than 30 shows that the later source won.
    loader->releaseAll();
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(ready[0].width, 8);
    EXPECT_EQ(bmp->texture()->width(), 8);
}

TEST_F(BitmapTest, ABitmapGoneBeforeItsLoadEndsIsNotTouched) {
    auto bmp = std::make_shared<Bitmap>();
    bmp->setSource("/assets/levels/pic.png");
    // Drops the test's only reference while the loader still holds the request, so the answer
    // arrives for a bitmap that is gone.
    bmp.reset();
    loader->releaseNext(); // must not crash
    SUCCEED();
}

TEST_F(BitmapTest, HoldersAskingForOneFileWhileItLoadsShareOneDecoding) {
    writePng(dir / "levels" / "other.png", 8, 4, 0xFF00FF00);
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "the load fails" : "the load succeeds");
        ready.clear();
        failed.clear();
        // Local to the loop body, so the bitmaps of the first round and their textures are gone
        // before the second. Otherwise the cache could answer and the second round would not find
        // two loads pending.
        std::vector<std::shared_ptr<Bitmap>> holders;
        for (const char* source : {"/assets/levels/pic.png", "levels/pic.png", "/assets/levels/other.png",
                                   "/assets/levels/./pic.png"}) {
            holders.push_back(std::make_shared<Bitmap>());
            listen(*holders.back());
            holders.back()->setSource(source);
        }
        // Three of the four sources are spellings of pic.png, so four bitmaps make two loads.
        // Failing those two must still notify four bitmaps.
        ASSERT_EQ(loader->pending(), 2u) << "one load per file";
        if (fails) {
            loader->failNext("broken picture");
            loader->failNext("broken picture");
            EXPECT_EQ(failed.size(), 4u);
            EXPECT_TRUE(ready.empty());
            continue;
        }
        loader->releaseAll();
        ASSERT_EQ(ready.size(), 4u);
        EXPECT_EQ(holders[0]->texture(), holders[1]->texture());
        EXPECT_EQ(holders[0]->texture(), holders[3]->texture());
        EXPECT_EQ(holders[2]->texture()->width(), 8);
        // Loaded once, the file is shared from the cache with no new load.
        auto late = std::make_shared<Bitmap>();
        late->setSource("/assets/levels/pic.png");
        EXPECT_EQ(loader->pending(), 0u);
        clock->advance(0);
        EXPECT_EQ(late->texture(), holders[0]->texture());
    }
}

TEST_F(BitmapTest, ASharedPictureIsFreedOnlyByItsLastHolder) {
    PictureLoader::setCurrent(nullptr);
    // Counts are compared with this baseline, since other textures may be alive already.
    const std::size_t before = Texture::liveCount();
    auto first = std::make_shared<Bitmap>();
    auto second = std::make_shared<Bitmap>();
    first->setSource("/assets/levels/pic.png");
    clock->advance(0);
    second->setSource("levels/pic.png");
    clock->advance(0);
    ASSERT_TRUE(first->texture());
    EXPECT_EQ(first->texture(), second->texture());
    EXPECT_EQ(Texture::liveCount(), before + 1);
    first->clear();
    EXPECT_EQ(Texture::liveCount(), before + 1) << "still held by the second bitmap";
    second.reset();
    EXPECT_EQ(Texture::liveCount(), before);
    // The cache key is the normalized full path. Finding nothing shows that the cache does not
    // keep a picture alive by itself.
    EXPECT_EQ(TextureCache::shared().find((dir / "levels" / "pic.png").lexically_normal().string()), nullptr);
}

TEST_F(BitmapTest, DrawsItsSourceRectangleStretchedToAnExplicitSize) {
    auto stage = Stage::create();
    auto bmp = std::make_shared<Bitmap>(Texture::blank(64, 32));
    bmp->setSourceRect(Rect{16, 0, 16, 16});
    EXPECT_FLOAT_EQ(bmp->width(), 16);
    bmp->setSize(48, 32);
    bmp->setPosition(10, 20);
    bmp->setSmoothing(true);
    stage->addChild(bmp);
    RecordingRenderer r;
    stage->render(r);
    auto draws = r.outputTextureDraws();
    ASSERT_EQ(draws.size(), 1u);
    // The source stays in texture pixels, while the output takes the position and the explicit
    // size: 16 by 16 becomes 48 by 32, three times as wide and twice as high.
    EXPECT_EQ(draws[0].src, (Rect{16, 0, 16, 16}));
    EXPECT_EQ(draws[0].outputRect, (Rect{10, 20, 48, 32}));
    EXPECT_TRUE(draws[0].smoothing);
}

} // namespace

/*
 * Exercises a loader that decodes picture files on worker threads and hands the results over only
 * inside pump, on the thread that calls it. The tests go step by step: load or prefetch queues
 * work, waitUntilDecoded blocks until the workers are done, and pump runs the callbacks. Waiting
 * before looking takes thread timing out of the result, so the state between two steps can be
 * asserted. A prefetch has no callback; its picture is held for a later load of the same file.
 */
#include "platform/display/ThreadedPictureLoader.h"

#include "platform/display/Bitmap.h"
#include "platform/render/TextureCache.h"
#include "platform/timing/Clock.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace platform;

namespace {

// The clock, the current loader and the texture cache are shared by the whole process, so they are
// set or emptied around each test; a picture cached by an earlier test could otherwise stand in
// for a load.
class ThreadedPictureLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::setCurrent(std::make_shared<Clock>());
        TextureCache::shared().clear();
    }
    void TearDown() override {
        PictureLoader::setCurrent(nullptr);
        DisplayObject::releaseRemovedObjects();
        Clock::setCurrent(nullptr);
    }
    // A width x height PNG whose top-left pixel is the given colour.
    std::filesystem::path writePng(const std::string& name, int width, int height, Uint32 argb) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, argb);
        const auto file = dir / name;
        // EXPECT rather than ASSERT, because an ASSERT returns without a value and this function
        // has to return a path.
        EXPECT_EQ(IMG_SavePNG(s, file.string().c_str()), 0);
        SDL_FreeSurface(s);
        return file;
    }
    // One callback as it came: a failed load has a null texture and an error text. The thread id
    // is taken inside the callback, to compare with the test's own thread.
    struct Arrival {
        std::shared_ptr<Texture> texture;
        std::string error;
        std::thread::id thread;
    };
    // The callback keeps a reference to the vector, which must therefore outlive the pumps that
    // deliver into it. There is no lock: this relies on callbacks running on the test's thread.
    PictureLoader::Done record(std::vector<Arrival>& into) {
        return [&into](std::shared_ptr<Texture> t, const std::string& e) {
            into.push_back({std::move(t), e, std::this_thread::get_id()});
        };
    }

    test::TempDir dir;
};

TEST_F(ThreadedPictureLoaderTest, PicturesArriveOnlyInThePumpOnTheLoopThread) {
    ThreadedPictureLoader loader(2);
    const auto good = writePng("good.png", 40, 30, 0xFF102030);
    std::vector<Arrival> arrived;
    loader.load(good, record(arrived));
    loader.load(dir / "missing.png", record(arrived));
    loader.waitUntilDecoded();
    EXPECT_TRUE(arrived.empty()) << "nothing is delivered before the loop pumps";
    // Decoded pictures still count as pending until they are delivered.
    EXPECT_EQ(loader.pending(), 2u);

    // The capture starts after decoding has ended, so the line about the missing file has to be
    // written during the pump.
    test::LogCapture logs;
    loader.pump();
    ASSERT_EQ(arrived.size(), 2u);
    EXPECT_EQ(loader.pending(), 0u);
    for (const auto& a : arrived)
        EXPECT_EQ(a.thread, std::this_thread::get_id());
    // Two workers may finish in either order, so the arrivals are told apart by whether they have
    // a texture.
    const auto& ok = arrived[0].texture ? arrived[0] : arrived[1];
    const auto& bad = arrived[0].texture ? arrived[1] : arrived[0];
    ASSERT_TRUE(ok.texture);
    EXPECT_EQ(ok.texture->width(), 40);
    EXPECT_EQ(ok.texture->height(), 30);
    const Uint32 px = *static_cast<const Uint32*>(ok.texture->surface()->pixels);
    EXPECT_EQ(px, 0xFF102030u);
    EXPECT_FALSE(bad.texture);
    EXPECT_NE(bad.error.find("missing.png"), std::string::npos) << bad.error;
    EXPECT_TRUE(logs.contains("missing.png"));

    loader.pump();
    EXPECT_EQ(arrived.size(), 2u) << "each picture is delivered once";
}

TEST_F(ThreadedPictureLoaderTest, ALoadAskedForDuringDeliveryComesAtALaterPump) {
    ThreadedPictureLoader loader(1);
    const auto file = writePng("a.png", 8, 8, 0xFFFFFFFF);
    std::vector<Arrival> second;
    int first = 0;
    // The callback calls load while pump is still delivering, so the loader must cope with its
    // queue changing under the delivery.
    loader.load(file, [&](std::shared_ptr<Texture>, const std::string&) {
        ++first;
        loader.load(file, record(second));
    });
    loader.waitUntilDecoded();
    loader.pump();
    EXPECT_EQ(first, 1);
    // The second picture is fully decoded here and still not delivered, which shows that it waits
    // for the pump and not merely for the worker.
    loader.waitUntilDecoded();
    EXPECT_TRUE(second.empty());
    loader.pump();
    EXPECT_EQ(second.size(), 1u);
}

// Eight loads on two workers leave work queued or running when the scope ends. The counter lives
// outside that scope, so a callback made by the destructor would show up in it.
TEST_F(ThreadedPictureLoaderTest, ALoaderDestroyedWithWorkUnderWayCallsNoOne) {
    const auto file = writePng("big.png", 512, 512, 0xFF336699);
    int calls = 0;
    {
        ThreadedPictureLoader loader(2);
        for (int i = 0; i < 8; ++i)
            loader.load(file, [&](std::shared_ptr<Texture>, const std::string&) { ++calls; });
    }
    EXPECT_EQ(calls, 0);
}

TEST_F(ThreadedPictureLoaderTest, APrefetchedPictureGoesToItsLoadOnceAndOnlyThroughThePump) {
    ThreadedPictureLoader loader(2);
    const auto file = writePng("ahead.png", 12, 10, 0xFF0000FF);
    std::vector<Arrival> arrived;
    struct Case {
        const char* what;
        bool decodedBeforeTheLoad;
    };
    // In the first case the pump has already put the decoded picture aside when the load comes; in
    // the second the load may meet a decode still queued or running.
    for (const Case c : {Case{"decoded and kept", true}, Case{"still decoding", false}}) {
        arrived.clear();
        loader.prefetch(dir / "." / "ahead.png"); // the same file under another spelling
        loader.prefetch(file);                    // asked twice, decoded once
        if (c.decodedBeforeTheLoad) {
            loader.waitUntilDecoded();
            loader.pump();
        }
        loader.load(file, record(arrived));
        // Even a picture that is ready must not call back from within load, so callers can rely on
        // load returning first.
        EXPECT_TRUE(arrived.empty()) << c.what << ": never inside the load";
        loader.waitUntilDecoded();
        loader.pump();
        ASSERT_EQ(arrived.size(), 1u) << c.what;
        ASSERT_TRUE(arrived[0].texture) << c.what;
        EXPECT_EQ(arrived[0].texture->width(), 12) << c.what;
    }
    // A second load is not answered from the used-up prefetch: it decodes on its own.
    arrived.clear();
    loader.load(file, record(arrived));
    loader.waitUntilDecoded();
    loader.pump();
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_TRUE(arrived[0].texture);
}

TEST_F(ThreadedPictureLoaderTest, APrefetchClaimedFromTheBatchBeingDeliveredIsNotLeftDecoding) {
    // One worker, the larger file first: both pictures are in the same pump, the asked one ahead.
    ThreadedPictureLoader loader(1);
    const auto scene = writePng("scene.png", 300, 200, 0xFF203040);
    const auto piece = writePng("piece.png", 4, 4, 0xFF00FF00);
    std::vector<Arrival> pieces;
    loader.prefetch(piece);
    // This callback claims the piece in the middle of the pump whose batch may also hold the
    // piece's own finished prefetch.
    loader.load(scene,
                [&](std::shared_ptr<Texture>, const std::string&) { loader.load(piece, record(pieces)); });
    loader.waitUntilDecoded();
    loader.pump();
    // No wait stands between the two pumps, so the piece must come from the decode already done
    // and not from a new one.
    loader.pump();
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_TRUE(pieces[0].texture);
    // A claim wrongly counted as a decode under way would keep this true for good, as no worker
    // would ever finish it.
    EXPECT_FALSE(loader.decodingForAskers()) << "nothing is decoding any more";
}

TEST_F(ThreadedPictureLoaderTest, TheLargestFileQueuedIsDecodedFirst) {
    ThreadedPictureLoader loader(1);
    std::vector<std::string> order;
    // The worker is kept busy while the rest queue up, so that it chooses among all of them.
    const auto first = writePng("first.png", 600, 600, 0xFF000000);
    const auto small = writePng("small.png", 4, 4, 0xFF00FF00);
    const auto large = writePng("large.png", 256, 256, 0xFF0000FF);
    SDL_Surface* noisy = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
    // Noise compresses badly, which makes this PNG file large. The product wraps at 32 bits and
    // the shift leaves 24 bits of colour under an opaque alpha. The file replaces the flat one
    // written above.
    for (int i = 0; i < 256 * 256; ++i)
        static_cast<Uint32*>(noisy->pixels)[i] = 0xFF000000u | Uint32(i * 2654435761u >> 8);
    ASSERT_EQ(IMG_SavePNG(noisy, large.string().c_str()), 0);
    SDL_FreeSurface(noisy);
    const auto note = [&order](std::string name) {
        return [&order, name](std::shared_ptr<Texture>, const std::string&) { order.push_back(name); };
    };
    loader.load(first, note("first"));
    // The small file is queued ahead of the large one, so a plain first-come order would fail the
    // check at the end.
    loader.load(small, note("small"));
    loader.load(large, note("large"));
    loader.waitUntilDecoded();
    loader.pump();
    ASSERT_EQ(order.size(), 3u);
    // The first may already be under way when the others queue; of those two, the larger goes first.
    const auto at = [&order](const std::string& name) { return std::find(order.begin(), order.end(), name); };
    EXPECT_LT(at("large"), at("small"));
}

TEST_F(ThreadedPictureLoaderTest, AnswersWaitOnlyForPicturesSomeoneAskedForUntilThePump) {
    ThreadedPictureLoader loader(2);
    const auto asked = writePng("asked.png", 4, 4, 0xFF00FF00);
    const auto ahead = writePng("ahead.png", 4, 4, 0xFF0000FF);
    std::vector<Arrival> arrived;
    EXPECT_FALSE(loader.answersWaiting()) << "nothing asked for";

    loader.prefetch(ahead);
    loader.waitUntilDecoded();
    EXPECT_FALSE(loader.answersWaiting()) << "a prefetch nobody asked for answers no one";

    loader.load(asked, record(arrived));
    loader.waitUntilDecoded();
    EXPECT_TRUE(loader.answersWaiting());
    loader.pump();
    EXPECT_EQ(arrived.size(), 1u);
    EXPECT_FALSE(loader.answersWaiting()) << "handed over";

    // The decoded prefetch, claimed now, waits for the next pump.
    loader.load(ahead, record(arrived));
    // No wait is needed before this: the picture is already decoded, so the claim alone makes an
    // answer ready.
    EXPECT_TRUE(loader.answersWaiting());
    loader.pump();
    EXPECT_EQ(arrived.size(), 2u);
    EXPECT_FALSE(loader.answersWaiting());
}

TEST_F(ThreadedPictureLoaderTest, PicturesReadyForTheirAskersWakeTheLoopOnceUntilThePump) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // Leftover events would be mixed with those counted below.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    const Uint32 wake = PictureLoader::wakeEventType();
    // Takes the wake events out of the queue as it counts them, so each call reports only those
    // pushed since the call before. It sees at most 8, enough to tell one from several.
    const auto wakes = [wake] {
        SDL_PumpEvents();
        SDL_Event events[8];
        return SDL_PeepEvents(events, 8, SDL_GETEVENT, wake, wake);
    };
    ThreadedPictureLoader loader(2);
    std::vector<Arrival> arrived;
    loader.prefetch(writePng("ahead.png", 4, 4, 0xFF0000FF));
    loader.waitUntilDecoded();
    EXPECT_EQ(wakes(), 0) << "a prefetch nobody asked for wakes no one";

    loader.load(writePng("a.png", 4, 4, 0xFF00FF00), record(arrived));
    loader.load(writePng("b.png", 4, 4, 0xFFFF0000), record(arrived));
    loader.waitUntilDecoded();
    // Two answers became ready but one event is enough, since a single pump delivers both.
    EXPECT_EQ(wakes(), 1);
    loader.pump();
    loader.load(dir / "a.png", record(arrived));
    loader.waitUntilDecoded();
    EXPECT_EQ(wakes(), 1) << "the pump took the answers: the next ones wake again";
    loader.pump();
    EXPECT_EQ(arrived.size(), 3u);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST_F(ThreadedPictureLoaderTest, OnlyTheLatestUnclaimedPrefetchesAreKeptAndEveryLoadIsStillAnswered) {
    ThreadedPictureLoader loader(2);
    std::vector<std::filesystem::path> files;
    // Widths run from 4 to 43, so a delivered picture can be recognised by its width alone.
    for (int i = 0; i < 40; ++i)
        files.push_back(writePng("p" + std::to_string(i) + ".png", 4 + i, 4, 0xFF808080));
    for (const auto& f : files)
        loader.prefetch(f);
    // A prefetch that fails must not use up the answer: the later load of this file still has to
    // call back and log.
    loader.prefetch(dir / "missing.png");
    loader.waitUntilDecoded();
    loader.pump();
    std::vector<Arrival> arrived;
    loader.load(files.front(), record(arrived)); // let go as one of the oldest: decoded again
    loader.load(files.back(), record(arrived));  // kept
    test::LogCapture logs;
    loader.load(dir / "missing.png", record(arrived));
    loader.waitUntilDecoded();
    loader.pump();
    ASSERT_EQ(arrived.size(), 3u);
    int widths = 0;
    for (const auto& a : arrived)
        if (a.texture) widths += a.texture->width();
    // The first file is 4 wide and the last 4 + 39 = 43. The sum shows that both came, in
    // whichever order, while the missing file adds nothing.
    EXPECT_EQ(widths, 4 + 43);
    EXPECT_TRUE(logs.contains("missing.png"));
}

// A bitmap gets its picture through the loader and shares it through the cache; a bitmap gone
// meanwhile is left alone.
TEST_F(ThreadedPictureLoaderTest, ABitmapGetsItsPictureThroughTheLoader) {
    auto loader = std::make_shared<ThreadedPictureLoader>(2);
    PictureLoader::setCurrent(loader);
    const auto file = writePng("pic.png", 64, 48, 0xFF00FF00);
    auto bitmap = std::make_shared<Bitmap>();
    int ready = 0;
    auto c = bitmap->on<PictureEvent>(PictureEvent::READY, [&](PictureEvent&) { ++ready; });
    bitmap->setSourceFile(file);
    auto gone = std::make_shared<Bitmap>();
    gone->setSourceFile(file);
    // The last reference goes before the pump, so the answer for this bitmap arrives with no
    // bitmap left to take it.
    gone.reset();

    loader->waitUntilDecoded();
    EXPECT_EQ(ready, 0);
    PictureLoader::current().pump();
    EXPECT_EQ(ready, 1);
    ASSERT_TRUE(bitmap->loaded());
    EXPECT_EQ(bitmap->width(), 64);
    // The cache is keyed by the normalised path, and the bitmap holds the very texture stored
    // there, not a second copy.
    EXPECT_EQ(TextureCache::shared().find(file.lexically_normal().string()), bitmap->texture());
}

} // namespace

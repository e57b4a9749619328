/*
 * Drives NullAudioBackend with a clock moved by hand, so that lengths, pauses and end notices can
 * be checked to the millisecond without waiting. Advancing the clock lets a play finish, but its
 * notice comes out only at the next pump; turn does both in that order. The fixture's listener
 * records each notice of the shared backend.
 */
#include "platform/audio/NullAudioBackend.h"

#include "platform/audio/WavTestFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

class NullAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<Clock>();
        // The backend is a member and so is built before SetUp runs. It can use this clock only by
        // looking it up later, not in its constructor.
        Clock::setCurrent(clock);
        ends = backend.onEnd([this](const ChannelPlay& p) { ended.push_back(p); });
    }
    void TearDown() override { Clock::setCurrent(nullptr); }

    // Moves the clock and runs the loop's audio step.
    void turn(TimeMs ms) {
        clock->advance(ms);
        backend.pump();
    }

    std::shared_ptr<Clock> clock;
    NullAudioBackend backend;
    std::vector<ChannelPlay> ended;
    Connection ends;
};

TEST_F(NullAudioBackendTest, APlayEndsAfterItsPassesOnlyWhenPumped) {
    struct Case {
        int passes;
        TimeMs startMs;
        TimeMs endsAfter;
    };
    // A play lasts passes times length, less the start offset, which shortens the first pass only:
    // two passes from 400 ms give 600 + 1000 = 1600. A start beyond a single pass, 1500 in a 1000
    // ms sound, ends at once.
    const Case cases[] = {{1, 0, 1000}, {3, 0, 3000}, {1, 400, 600}, {2, 400, 1600}, {1, 1500, 0}};
    for (const auto& c : cases) {
        ended.clear();
        auto sound = backend.addSound(1000);
        auto play = backend.play(sound, c.passes, c.startMs, 1.0);
        ASSERT_TRUE(play);
        // The row that ends at once has no earlier moment to check, and endsAfter - 1 would turn
        // the clock back.
        if (c.endsAfter > 0) {
            turn(c.endsAfter - 1);
            EXPECT_TRUE(ended.empty()) << c.passes << "/" << c.startMs;
        }
        // Advances without pumping, to show that reaching the end does not send the notice by
        // itself.
        clock->advance(1);
        EXPECT_TRUE(ended.empty()) << "delivered before pump";
        backend.pump();
        ASSERT_EQ(ended.size(), 1u) << c.passes << "/" << c.startMs;
        EXPECT_EQ(ended[0], play);
        EXPECT_FALSE(backend.isActive(play));
    }
}

TEST_F(NullAudioBackendTest, EndlessPlaysNeverEnd) {
    // Zero passes stands for endless repetition.
    auto play = backend.play(backend.addSound(100), 0, 0, 1.0);
    turn(10000);
    EXPECT_TRUE(ended.empty());
    EXPECT_TRUE(backend.isActive(play));
    // 10000 ms is exactly 100 rounds of the 100 ms sound, so the position is back at 0. It counts
    // within the current round, not from the start of the play.
    EXPECT_EQ(backend.position(play), 0);
    turn(30);
    EXPECT_EQ(backend.position(play), 30);
}

TEST_F(NullAudioBackendTest, PauseHoldsThePositionAndTheEnd) {
    auto play = backend.play(backend.addSound(1000), 1, 0, 1.0);
    turn(300);
    backend.pause(play);
    // The pause outlasts the whole sound, yet none of it counts: after the resume, 300 + 699 gives
    // 999, one millisecond short of the end.
    turn(5000);
    EXPECT_TRUE(ended.empty());
    EXPECT_EQ(backend.position(play), 300);
    backend.resume(play);
    turn(699);
    EXPECT_EQ(backend.position(play), 999);
    EXPECT_TRUE(ended.empty());
    turn(1);
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(NullAudioBackendTest, AHaltedPlaySendsNoNoticeEvenWhenItHadFinished) {
    auto sound = backend.addSound(100);
    auto halted = backend.play(sound, 1, 0, 1.0);
    turn(50);
    backend.halt(halted);
    turn(200);
    EXPECT_TRUE(ended.empty());

    // Finished but not yet delivered when halted: dropped too.
    auto finished = backend.play(sound, 1, 0, 1.0);
    clock->advance(100);
    backend.halt(finished);
    backend.pump();
    EXPECT_TRUE(ended.empty());
}

TEST_F(NullAudioBackendTest, AStaleHandleNeverTouchesTheChannelsNextPlay) {
    auto sound = backend.addSound(100);
    auto first = backend.play(sound, 1, 0, 1.0);
    backend.halt(first);
    auto second = backend.play(sound, 1, 0, 0.5);
    // The stale handle is put to the test only if both plays share a channel; the generation is
    // then what tells them apart.
    ASSERT_EQ(second.channel, first.channel);
    EXPECT_NE(second.generation, first.generation);
    // These calls through the old handle must all be ignored. The second play keeps its volume of
    // 0.5, stays unpaused and still ends after its 100 ms.
    backend.halt(first);
    backend.setVolume(first, 0.1);
    backend.pause(first);
    auto state = backend.channelState(second.channel);
    ASSERT_TRUE(state);
    EXPECT_DOUBLE_EQ(state->volume, 0.5);
    EXPECT_FALSE(state->paused);
    turn(100);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], second);
}

TEST_F(NullAudioBackendTest, AFinishedChannelIsNotReusedBeforeItsNoticeIsOut) {
    NullAudioBackend small(AudioBackend::MIN_CHANNELS);
    EXPECT_EQ(small.channelCount(), AudioBackend::MIN_CHANNELS);
    auto sound = small.addSound(10);
    for (int i = 0; i < AudioBackend::MIN_CHANNELS; ++i)
        ASSERT_TRUE(small.play(sound, 1, 0, 1.0));
    EXPECT_FALSE(small.play(sound, 1, 0, 1.0));
    clock->advance(10);
    EXPECT_FALSE(small.play(sound, 1, 0, 1.0)) << "all ended, none delivered";
    small.pump();
    EXPECT_TRUE(small.play(sound, 1, 0, 1.0));
}

TEST_F(NullAudioBackendTest, AListenerMayStartPlaysAndDropItselfDuringPump) {
    auto sound = backend.addSound(10);
    Connection once;
    int calls = 0;
    once = backend.onEnd([&](const ChannelPlay&) {
        ++calls;
        // Drops the connection whose callback is running, and the next line starts a play while
        // pump is still delivering. Neither may upset the delivery.
        once.reset();
        backend.play(sound, 1, 0, 1.0);
    });
    backend.play(sound, 1, 0, 1.0);
    turn(10);
    // The first turn ends the original play, which both listeners hear. The second ends the play
    // started in the callback, heard only by the fixture's listener, so calls stays at 1 while
    // ended reaches 2.
    turn(10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ended.size(), 2u);
}

TEST_F(NullAudioBackendTest, FilesAndStreamsAreLoadedWithTheirLengths) {
    test::TempDir dir;
    auto chunk = backend.loadChunk(test::writeWav(dir / "a.wav", 640));
    ASSERT_NE(chunk, 0u);
    EXPECT_EQ(backend.duration(chunk), 640);
    EXPECT_EQ(backend.loadChunk(dir / "missing.wav"), 0u);

    auto web = backend.loadStream("https://example.com/n.mp3", 500);
    ASSERT_NE(web, 0u);
    EXPECT_TRUE(backend.soundInfo(web)->streamed);
    EXPECT_EQ(backend.soundInfo(web)->bufferMs, 500);
    EXPECT_EQ(backend.loadStream("file:///etc/passwd", 500), 0u);

    auto play = backend.play(chunk, 1, 0, 1.0);
    backend.unload(chunk);
    EXPECT_FALSE(backend.isLoaded(chunk));
    EXPECT_FALSE(backend.isActive(play));
    turn(1000);
    EXPECT_TRUE(ended.empty()) << "unloading halts without a notice";
}

} // namespace
} // namespace platform

/*
 * Plays generated WAV files through an opened MixerAudioBackend and checks which end notices come
 * out. The fixture records each notice in a vector, and the tests pump the backend in real time
 * until one arrives or a limit passes.
 */
#include "platform/audio/MixerAudioBackend.h"

#include "platform/audio/WavTestFile.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace platform {
namespace {

class MixerAudioBackendIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        mixer = MixerAudioBackend::open();
        // GTEST_SKIP returns from SetUp, so the test body does not run. TearDown still does, with
        // an unset connection and a null mixer.
        if (!mixer) GTEST_SKIP() << "no audio device, not even the dummy driver";
        ends = mixer->onEnd([this](const ChannelPlay& p) { ended.push_back(p); });
    }
    void TearDown() override {
        // The listener captures this fixture, so it is disconnected while the backend still
        // exists.
        ends.reset();
        mixer.reset();
    }

    // Pumps like the main loop until the predicate holds or the real-time limit passes.
    template <typename F> bool pumpUntil(F done, std::chrono::milliseconds limit) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            mixer->pump();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // One more pump after the limit, so that a notice that came due during the last sleep
        // still counts.
        mixer->pump();
        return done();
    }

    test::TempDir dir;
    std::shared_ptr<MixerAudioBackend> mixer;
    std::vector<ChannelPlay> ended;
    Connection ends;
};

TEST_F(MixerAudioBackendIntegrationTest, AGeneratedWavPlaysToItsEndNotice) {
    auto sound = mixer->loadChunk(test::writeWav(dir / "beep.wav", 120, 22050));
    ASSERT_NE(sound, 0u);
    EXPECT_NEAR(static_cast<double>(mixer->duration(sound)), 120.0, 2.0);
    EXPECT_GE(mixer->channelCount(), AudioBackend::MIN_CHANNELS);

    auto play = mixer->play(sound, 1, 0, 0.5);
    ASSERT_TRUE(play);
    EXPECT_TRUE(mixer->isActive(play));
    // Five seconds is a limit, not a wait: pumpUntil returns as soon as the notice is recorded.
    ASSERT_TRUE(pumpUntil([&] { return !ended.empty(); }, std::chrono::seconds(5)));
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], play);
    EXPECT_FALSE(mixer->isActive(play));
}

TEST_F(MixerAudioBackendIntegrationTest, HaltedAndRestartedPlaysSendOnlyTheirOwnNotices) {
    auto sound = mixer->loadChunk(test::writeWav(dir / "beep.wav", 150, 22050));
    ASSERT_NE(sound, 0u);
    // SDL_mixer reports a halted channel as finished: that report must not come out.
    auto halted = mixer->play(sound, 1, 0, 1.0);
    ASSERT_TRUE(halted);
    mixer->halt(halted);
    // A later pass that starts inside the sound and then plays it whole once more ends once.
    auto offset = mixer->play(sound, 2, 100, 1.0);
    ASSERT_TRUE(offset);
    // From 100 ms into a 150 ms sound, two passes last about 50 + 150 = 200 ms.
    ASSERT_TRUE(pumpUntil([&] { return !ended.empty(); }, std::chrono::seconds(5)));
    // The predicate never holds, so this pumps for the full 300 ms and gives a stray or repeated
    // notice time to show up.
    pumpUntil([] { return false; }, std::chrono::milliseconds(300));
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], offset);
}

TEST_F(MixerAudioBackendIntegrationTest, WebStreamsFailCleanly) {
    EXPECT_EQ(mixer->loadStream("https://example.com/narration.mp3", 3000), 0u);
    EXPECT_EQ(mixer->loadStream("file:///etc/passwd", 3000), 0u);
    // Zero is what a failed load returns, so playing it must give an empty handle.
    EXPECT_FALSE(mixer->play(0, 1, 0, 1.0));
    EXPECT_EQ(mixer->loadChunk(dir / "missing.wav"), 0u);
}

} // namespace
} // namespace platform

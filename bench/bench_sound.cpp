// Cost of the sound player's requests with its 16 sounds held, on the silent backend.
#include "kivora/lumenfind/sound/SoundEvent.h"
#include "kivora/lumenfind/sound/SoundMap.h"
#include "kivora/lumenfind/sound/SoundPlayer.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/inject/BeanContext.h"
#include "platform/inject/Bus.h"
#include "platform/log/Log.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using kivora::lumenfind::SoundClass;
using kivora::lumenfind::SoundEvent;
using kivora::lumenfind::SoundPlayer;

// A 100 ms mono 8 kHz WAV, enough for the silent backend to know its length.
std::filesystem::path writeWav() {
    auto file = std::filesystem::temp_directory_path() / "lumenfind_bench_click.wav";
    const std::uint32_t frames = 800, dataSize = frames * 2;
    std::string out = "RIFF";
    auto le = [&](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    le(36 + dataSize, 4);
    out += "WAVEfmt ";
    le(16, 4);
    le(1, 2); // PCM
    le(1, 2); // mono
    le(8000, 4);
    le(16000, 4);
    le(2, 2);
    le(16, 2);
    out += "data";
    le(dataSize, 4);
    out.append(dataSize, '\0');
    std::ofstream(file, std::ios::binary) << out;
    return file;
}

// A player holding `held` sounds that loop until stopped.
struct Setup {
    explicit Setup(int held) {
        platform::Log::setMinimumLevel(platform::LogLevel::Error);
        platform::Clock::setCurrent(std::make_shared<platform::Clock>());
        backend = std::make_shared<platform::NullAudioBackend>();
        click = std::make_shared<SoundClass>("click", writeWav(), true);
        player = std::make_shared<SoundPlayer>(backend);
        // The application's bus with a listener for each announcement, as the play screen has.
        bus = std::make_shared<platform::Bus>();
        for (const char* t : {SoundEvent::EVENT_ADDED, SoundEvent::EVENT_REMOVED, SoundEvent::EVENT_STOPPED,
                              SoundEvent::EVENT_RESUMED})
            listeners.add(bus->addHandler(t, [](platform::Event&) {}));
        platform::BeanContext context(bus);
        player->inject(context);
        for (int i = 0; i < held; ++i)
            player->play("fx.held_" + std::to_string(i), click, 0);
    }
    ~Setup() {
        player.reset();
        platform::Clock::setCurrent(nullptr);
    }
    std::shared_ptr<platform::NullAudioBackend> backend;
    std::shared_ptr<SoundClass> click;
    std::shared_ptr<SoundPlayer> player;
    std::shared_ptr<platform::Bus> bus;
    platform::ConnectionBag listeners;
};

void BM_PlayStopWith16Held(benchmark::State& state) {
    // 15 sounds held; the 16th comes and goes.
    Setup s(SoundPlayer::MAX_SOUNDS - 1);
    for (auto _ : state) {
        s.player->play("fx.game_view_found_cup", s.click, 1);
        s.player->stop("fx.game_view_found_cup");
    }
    benchmark::DoNotOptimize(s.player->heldCount());
}
BENCHMARK(BM_PlayStopWith16Held);

void BM_ReplaySameIdWith15Held(benchmark::State& state) {
    // "fx.click" pressed again and again beside 14 other sounds: each play replaces the one before
    // (at 16 held a play would be dropped).
    Setup s(SoundPlayer::MAX_SOUNDS - 2);
    s.player->play("fx.click", s.click, 1);
    for (auto _ : state)
        s.player->play("fx.click", s.click, 1);
    benchmark::DoNotOptimize(s.player->heldCount());
}
BENCHMARK(BM_ReplaySameIdWith15Held);

void BM_DroppedPlayAtTheLimit(benchmark::State& state) {
    Setup s(SoundPlayer::MAX_SOUNDS - 1);
    s.player->play("fx.click", s.click, 1);
    for (auto _ : state)
        s.player->play("fx.other", s.click, 1);
    benchmark::DoNotOptimize(s.player->heldCount());
}
BENCHMARK(BM_DroppedPlayAtTheLimit);

void BM_PauseUnpauseAllWith16Held(benchmark::State& state) {
    // A popup opening and closing over the play screen pauses by pattern.
    Setup s(SoundPlayer::MAX_SOUNDS - 1);
    s.player->play("narration.game_narration", s.click, 1);
    for (auto _ : state) {
        s.player->pause("**");
        s.player->unpause("**");
    }
}
BENCHMARK(BM_PauseUnpauseAllWith16Held);

void BM_PlayRequestThroughTheBus(benchmark::State& state) {
    // The whole road of a click sound beside 14 others: the request made, looked up and forwarded.
    Setup s(SoundPlayer::MAX_SOUNDS - 2);
    auto forward = s.bus->addHandler(SoundEvent::EVENT_PLAY, [&](platform::Event& e) {
        s.player->handleRequest(static_cast<SoundEvent&>(e));
    });
    for (auto _ : state) {
        SoundEvent request(SoundEvent::EVENT_PLAY, "fx.click", s.click, 1);
        s.bus->dispatch(request);
    }
}
BENCHMARK(BM_PlayRequestThroughTheBus);

} // namespace

BENCHMARK_MAIN();

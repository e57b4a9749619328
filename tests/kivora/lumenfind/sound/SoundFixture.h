/*
 * SetUp fills the process-wide clock, backend and file-lookup slots, writes short WAV files to a
 * temporary directory and gets the player from a bean context. File lookups read the files map at
 * call time, so a test can add or drop a sound there. Handlers on the context's bus append
 * announcements to heard as type:id, while turn moves time and then delivers the backend's
 * notices. TearDown empties the slots again, since they would outlive the fixture.
 */
#pragma once
// A sound player on the silent backend and the manual clock, with sound files of known lengths and a
// record of every announcement on the bus.

#include "kivora/lumenfind/sound/SoundEvent.h"
#include "kivora/lumenfind/sound/SoundMap.h"
#include "kivora/lumenfind/sound/SoundPlayer.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/WavTestFile.h"
#include "platform/inject/BeanContext.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace kivora::lumenfind::test {

class SoundFixture : public ::testing::Test {
protected:
    // Lengths of the test files in ms.
    static constexpr platform::TimeMs CLICK_MS = 100;
    static constexpr platform::TimeMs THEME_MS = 1000;
    static constexpr platform::TimeMs NARRATION_MS = 2000;

    void SetUp() override {
        clock = std::make_shared<platform::Clock>();
        platform::Clock::setCurrent(clock);
        backend = std::make_shared<platform::NullAudioBackend>();
        SoundMap::setBackend(backend);
        files[{"", "click"}] = platform::test::writeWav(dir / "sounds/click.wav", CLICK_MS, 1000);
        files[{"", "whoosh"}] = platform::test::writeWav(dir / "sounds/whoosh.wav", 200, 1000);
        files[{"", "theme"}] = platform::test::writeWav(dir / "sounds/theme.wav", THEME_MS, 1000);
        // The file name differs from the key; lookups go by the {bundle, key} pair, so the name on
        // disk plays no part.
        files[{"level_sounds", "levelTheme_1"}] =
            platform::test::writeWav(dir / "sounds/narration_1.wav", NARRATION_MS, 1000);
        // The lambda holds this, so TearDown has to replace it before the fixture dies. An unknown
        // pair gives nullopt.
        SoundMap::setFileLookup([this](const std::string& bundle,
                                       const std::string& key) -> std::optional<std::filesystem::path> {
            auto it = files.find({bundle, key});
            if (it == files.end()) return std::nullopt;
            return it->second;
        });
        context = std::make_shared<platform::BeanContext>();
        // Registered before build, so the backend is already in the context when the player is
        // made.
        context->registerInstance<platform::AudioBackend>(backend);
        context->build({{"soundPlayer", [] { return std::make_shared<SoundPlayer>(); }}});
        player = context->get<SoundPlayer>();
        for (const char* type : {SoundEvent::EVENT_ADDED, SoundEvent::EVENT_REMOVED,
                                 SoundEvent::EVENT_STOPPED, SoundEvent::EVENT_RESUMED})
            recorders += context->bus()->addHandler(type, [this](platform::Event& e) {
                auto& s = static_cast<SoundEvent&>(e);
                heard.push_back(s.type() + ":" + s.id);
            });
    }

    // The recorders go first, so nothing announced while the player and context are taken down
    // reaches heard.
    void TearDown() override {
        recorders.clear();
        player.reset();
        context.reset();
        SoundMap::setFileLookup({});
        SoundMap::setRandom({});
        SoundMap::setBackend(nullptr);
        platform::Clock::setCurrent(nullptr);
    }

    // The event only carries the values. It is never dispatched: the player is called directly,
    // not through the bus.
    void play(const std::string& id, const SoundValue& snd, int loops = 1) {
        SoundEvent request(SoundEvent::EVENT_PLAY, id, snd, loops);
        player->play(request.id, request.snd, request.loops);
    }

    // One loop turn: the clock moves, then the audio end notices come in.
    void turn(platform::TimeMs ms) {
        clock->advance(ms);
        backend->pump();
    }

    // deepest may answer with a node other than the one asked for, so the ids are compared; a
    // mismatch gives null.
    std::shared_ptr<ChannelInfo> held(const std::string& id) {
        auto node = player->root()->deepest(SndTree::parseId(id));
        return node->id() == id ? node->channel : nullptr;
    }
    // The backend's view of the channel that the sound at id sounds on.
    std::optional<platform::NullAudioBackend::ChannelState> channelOf(const std::string& id) {
        auto info = held(id);
        if (!info || !info->channel) return std::nullopt;
        return backend->channelState(info->channel->channel);
    }
    // Leaves heard empty, so the next check sees only newer announcements.
    std::vector<std::string> takeHeard() { return std::exchange(heard, {}); }

    platform::test::TempDir dir;
    std::map<std::pair<std::string, std::string>, std::filesystem::path> files;
    std::shared_ptr<platform::Clock> clock;
    std::shared_ptr<platform::NullAudioBackend> backend;
    std::shared_ptr<platform::BeanContext> context;
    std::shared_ptr<SoundPlayer> player;
    std::vector<std::string> heard;
    platform::ConnectionBag recorders;
};

} // namespace kivora::lumenfind::test

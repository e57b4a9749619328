#pragma once
// The sound device through SDL_mixer: chunks on mixing channels, one file stream as the music track.

#include "platform/audio/AudioBackend.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace platform {

class MixerAudioBackend : public AudioBackend {
public:
    static constexpr int CHANNELS = 32;

    // Opens the default audio device; nothing (with a log line) when there is no device or when a
    // mixer is open already (SDL_mixer is one per process).
    static std::shared_ptr<MixerAudioBackend> open(int channels = CHANNELS);
    ~MixerAudioBackend() override;

    // Starts reading the file into a chunk on a thread of its own; a later loadChunk of the file
    // takes it (waiting for the read if it is not done). For a sound wanted the moment the first
    // screen shows.
    void loadAhead(const std::filesystem::path& file);
    SoundHandle loadChunk(const std::filesystem::path& file) override;
    // Files only: streaming from the web is not supported on this platform.
    SoundHandle loadStream(const std::string& source, TimeMs bufferMs) override;
    void unload(SoundHandle sound) override;
    TimeMs duration(SoundHandle sound) const override;

    ChannelPlay play(SoundHandle sound, int passes, TimeMs startMs, double volume) override;
    void setVolume(const ChannelPlay& play, double volume) override;
    void halt(const ChannelPlay& play) override;
    void pause(const ChannelPlay& play) override;
    void resume(const ChannelPlay& play) override;
    TimeMs position(const ChannelPlay& play) const override;
    bool isActive(const ChannelPlay& play) const override;
    int channelCount() const override { return m_channelCount; }
    void pump() override;

private:
    struct Sound {
        Mix_Chunk* chunk = nullptr;
        Mix_Music* music = nullptr;
        TimeMs durationMs = -1;
    };
    struct Channel {
        bool busy = false;
        SoundHandle sound = 0;
        // The tail of the chunk when a play starts inside it; the whole chunk follows for later passes.
        bool startsInside = false;
        Mix_Chunk* partial = nullptr;
        int passesAfterFirst = 0; // < 0: endless
        TimeMs startMs = 0;
        std::uint64_t startedAt = 0; // SDL ticks
        std::uint64_t pausedAt = 0;
        std::uint64_t pausedFor = 0;
        bool paused = false;
    };

    MixerAudioBackend(int channels, int frameBytes, int frequency);
    static void channelFinished(int channel);
    static void musicFinished();
    void finished(int channel);

    Channel* find(const ChannelPlay& play);
    const Channel* find(const ChannelPlay& play) const;
    bool isMusic(const ChannelPlay& play) const { return play.channel == m_channelCount; }
    ChannelPlay playMusic(Sound& sound, SoundHandle handle, int passes, TimeMs startMs, double volume);
    bool startChunk(int channel, Mix_Chunk* chunk, int loops);
    void release(Channel& c);
    static int mixVolume(double volume);

    int m_channelCount;
    int m_frameBytes;
    int m_frequency;
    std::map<SoundHandle, Sound> m_sounds;
    SoundHandle m_nextSound = 1;
    // Index m_channelCount is the music track.
    std::vector<Channel> m_channels;
    // The play each channel carries, read by the audio thread when it reports a finished channel.
    std::unique_ptr<std::atomic<std::uint64_t>[]> m_generation;
    std::uint64_t m_nextGeneration = 1;
    std::mutex m_finishedMutex;
    std::vector<ChannelPlay> m_finished; // filled on the audio thread (and inside halts)

    static std::atomic<MixerAudioBackend*> s_open;

    struct Ahead;
    std::map<std::string, std::unique_ptr<Ahead>> m_ahead; // by the file's normal path
};

} // namespace platform

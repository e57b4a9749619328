#pragma once
// A silent backend with virtual channels that end after the sound's length of platform::Clock time:
// machines without a sound device, and tests that look at what would be heard.

#include "platform/audio/AudioBackend.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class NullAudioBackend : public AudioBackend {
public:
    // What tests can see of a loaded sound.
    struct SoundInfo {
        std::string source; // file or address
        bool streamed = false;
        TimeMs bufferMs = 0;
        TimeMs durationMs = -1;
    };
    // What tests can see of a busy channel.
    struct ChannelState {
        SoundHandle sound = 0;
        std::uint64_t generation = 0;
        int passes = 1;
        TimeMs startMs = 0;
        double volume = 1;
        bool paused = false;
        bool ended = false; // finished, its notice waiting for pump()
    };

    explicit NullAudioBackend(int channels = 32);
    ~NullAudioBackend() override;

    SoundHandle loadChunk(const std::filesystem::path& file) override;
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
    int channelCount() const override { return static_cast<int>(m_channels.size()); }
    void pump() override;

    // A sound with no file behind it, lasting durationMs (-1: unknown, ends at once).
    SoundHandle addSound(TimeMs durationMs, std::string name = {});
    void setDuration(SoundHandle sound, TimeMs durationMs);
    const SoundInfo* soundInfo(SoundHandle sound) const;
    bool isLoaded(SoundHandle sound) const { return m_sounds.count(sound) != 0; }
    std::optional<ChannelState> channelState(int channel) const;
    // Busy channels, in channel order.
    std::vector<int> busyChannels() const;
    // Every play started so far, in order (also those that ended).
    int playCount() const { return m_playCount; }

private:
    struct Channel {
        ChannelState state;
        bool busy = false;
        TimeMs playedMs = 0;  // time sounded since the play started, before the current stretch
        TimeMs resumedAt = 0; // clock time at which the current stretch began
        Clock::TaskId endTask = 0;
        std::shared_ptr<Clock> clock;
    };
    Channel* find(const ChannelPlay& play);
    const Channel* find(const ChannelPlay& play) const;
    TimeMs played(const Channel& c) const;
    void armEnd(int index);
    void disarm(Channel& c);
    SoundHandle add(SoundInfo info);

    std::map<SoundHandle, SoundInfo> m_sounds;
    SoundHandle m_nextSound = 1;
    std::vector<Channel> m_channels;
    std::uint64_t m_nextGeneration = 1;
    std::vector<ChannelPlay> m_ended;
    int m_playCount = 0;
};

} // namespace platform

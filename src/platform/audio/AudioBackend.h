#pragma once
// What the game needs of a sound device: loaded and streamed sounds played on numbered channels,
// with end notices delivered on the loop thread by pump().

#include "platform/events/Connection.h"
#include "platform/timing/Clock.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// A loaded or streamed sound of a backend; 0 is none.
using SoundHandle = std::uint64_t;

// One play on one channel. The generation tells apart the plays a channel carries one after another,
// so a handle kept after its play ended never touches the channel's next play.
struct ChannelPlay {
    int channel = -1;
    std::uint64_t generation = 0;

    explicit operator bool() const { return channel >= 0; }
    bool operator==(const ChannelPlay&) const = default;
};

class AudioBackend {
public:
    static constexpr int MIN_CHANNELS = 16;
    using EndListener = std::function<void(const ChannelPlay&)>;

    AudioBackend() = default;
    virtual ~AudioBackend();
    AudioBackend(const AudioBackend&) = delete;
    AudioBackend& operator=(const AudioBackend&) = delete;

    // A whole sound read from a file; 0 (with a log line) when it cannot be read.
    virtual SoundHandle loadChunk(const std::filesystem::path& file) = 0;
    // A track streamed from a file or from an http/https address; 0 (logged) when refused or unsupported.
    virtual SoundHandle loadStream(const std::string& source, TimeMs bufferMs) = 0;
    // Frees the sound, halting its plays first (no end notice); closing a stream ends its download.
    virtual void unload(SoundHandle sound) = 0;
    // Length of one pass in ms, -1 when unknown.
    virtual TimeMs duration(SoundHandle sound) const = 0;

    // Starts the sound on a free channel at startMs of its first pass. passes: 1 plays once, n plays n
    // times, 0 or less repeats until halted. volume 0..1. No channel when none is free or it fails.
    virtual ChannelPlay play(SoundHandle sound, int passes, TimeMs startMs, double volume) = 0;
    // Operations on a play that has ended or been halted do nothing.
    virtual void setVolume(const ChannelPlay& play, double volume) = 0;
    // Stops the play at once; it sends no end notice.
    virtual void halt(const ChannelPlay& play) = 0;
    virtual void pause(const ChannelPlay& play) = 0;
    virtual void resume(const ChannelPlay& play) = 0;
    // Position in the current pass in ms (0 for a play that is over).
    virtual TimeMs position(const ChannelPlay& play) const = 0;
    // True from play until its end notice is delivered or it is halted (also while paused).
    virtual bool isActive(const ChannelPlay& play) const = 0;
    virtual int channelCount() const = 0;

    // Delivers the end notices of plays that finished since the last call (the main loop's audio step).
    virtual void pump() = 0;
    // Listeners of end notices: called from pump() only, on the loop thread.
    [[nodiscard]] Connection onEnd(EndListener listener);

    // Streams are taken only from http:// and https:// addresses without control characters.
    static bool isWebAddress(const std::string& source);

protected:
    void notifyEnd(const ChannelPlay& play);

private:
    struct Listener {
        std::uint64_t id;
        EndListener fn;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Listener>> m_listeners;
    std::uint64_t m_nextListener = 1;
    std::shared_ptr<AudioBackend*> m_self = std::make_shared<AudioBackend*>(this);
};

} // namespace platform

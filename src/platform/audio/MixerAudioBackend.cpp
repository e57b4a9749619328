/*
 * Plays sounds through SDL_mixer, using numbered channels for whole sounds and one extra slot for
 * the music track. Each play stamps its slot with a fresh generation, and the handle given out is
 * valid only while the slot is busy with that generation. SDL_mixer's callbacks merely queue the
 * play that ended; pump() later takes the queue on the loop thread, starts any remaining passes or
 * frees the slot and notifies the listeners. Channel records belong to the loop thread, while the
 * queue is guarded by a mutex and the generations are atomic because the callbacks use them.
 */
#include "platform/audio/MixerAudioBackend.h"

#include "platform/log/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <system_error>
#include <utility>

namespace platform {

// The mixer's callbacks carry no user data, so they reach the instance through this pointer. It
// also limits the process to one open mixer.
std::atomic<MixerAudioBackend*> MixerAudioBackend::s_open{nullptr};

std::shared_ptr<MixerAudioBackend> MixerAudioBackend::open(int channels) {
    if (s_open.load()) {
        Log::warning("audio", "a mixer is open already");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warning("audio", std::string("no audio: ") + SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::warning("audio", std::string("no audio device: ") + Mix_GetError());
        // Undoes the SDL_InitSubSystem() above, since no backend exists whose destructor would do
        // it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0, outChannels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &outChannels);
    // Bytes of one sample across the output channels: 16-bit stereo gives 2 * 16 / 8 = 4.
    // Durations and start offsets are computed from it.
    int frameBytes = std::max(1, outChannels * static_cast<int>(SDL_AUDIO_BITSIZE(format)) / 8);
    channels = std::max(channels, MIN_CHANNELS);
    Mix_AllocateChannels(channels);
    std::shared_ptr<MixerAudioBackend> backend(new MixerAudioBackend(channels, frameBytes, frequency));
    // Set before the callbacks are registered, so that the first one finds the instance.
    s_open = backend.get();
    Mix_ChannelFinished(&MixerAudioBackend::channelFinished);
    Mix_HookMusicFinished(&MixerAudioBackend::musicFinished);
    return backend;
}

// Both arrays have one slot more than there are channels: index m_channelCount stands for the
// music track. The frequency is kept at 1 or more because durations divide by it.
MixerAudioBackend::MixerAudioBackend(int channels, int frameBytes, int frequency)
    : m_channelCount(channels), m_frameBytes(frameBytes), m_frequency(std::max(frequency, 1)),
      m_channels(static_cast<std::size_t>(channels) + 1),
      m_generation(new std::atomic<std::uint64_t>[static_cast<std::size_t>(channels) + 1]) {
    for (int i = 0; i <= channels; ++i)
        m_generation[static_cast<std::size_t>(i)] = 0;
}

// One sound file being read on its own thread. The thread writes chunk and error, so the loop
// thread may read them only after take() has joined it.
struct MixerAudioBackend::Ahead {
    std::filesystem::path file;
    SDL_Thread* thread = nullptr;
    Mix_Chunk* chunk = nullptr;
    std::string error;

    static int main(void* data) {
        auto* self = static_cast<Ahead*>(data);
        self->chunk = Mix_LoadWAV(self->file.string().c_str());
        // SDL keeps its error text per thread, so it has to be fetched here and not by whoever
        // calls take().
        if (!self->chunk) self->error = Mix_GetError();
        return 0;
    }
    // The chunk read (or nothing, with the reason in error), handed over.
    Mix_Chunk* take() {
        if (thread) SDL_WaitThread(thread, nullptr);
        thread = nullptr;
        return std::exchange(chunk, nullptr);
    }
};

// Starts reading a file in the background for a later loadChunk(), which collects the result and
// removes the entry. The normalized path is the key, so "a/./b.wav" and "a/b.wav" share one read.
// A second request while the entry exists does nothing.
void MixerAudioBackend::loadAhead(const std::filesystem::path& file) {
    const std::string key = file.lexically_normal().string();
    if (m_ahead.count(key)) return;
    auto ahead = std::make_unique<Ahead>();
    ahead->file = file;
    // The thread keeps this raw pointer; moving the unique_ptr into the map leaves the object
    // where it is.
    ahead->thread = SDL_CreateThread(&Ahead::main, "sound-ahead", ahead.get());
    if (!ahead->thread) return; // loadChunk reads it then
    m_ahead.emplace(key, std::move(ahead));
}

MixerAudioBackend::~MixerAudioBackend() {
    // Joins the readers first, as Mix_LoadWAV() needs the mixer open, and frees chunks nobody
    // collected.
    for (auto& [key, ahead] : m_ahead)
        if (Mix_Chunk* chunk = ahead->take()) Mix_FreeChunk(chunk);
    // These take the audio lock: once they return, no callback is running or will run.
    Mix_ChannelFinished(nullptr);
    Mix_HookMusicFinished(nullptr);
    // Playback stops before the chunks and music it reads from are freed.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& c : m_channels)
        release(c);
    for (auto& [handle, sound] : m_sounds) {
        if (sound.chunk) Mix_FreeChunk(sound.chunk);
        if (sound.music) Mix_FreeMusic(sound.music);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Cleared last, so open() refuses a second mixer until this one is fully closed.
    s_open = nullptr;
}

// Audio thread, or the loop thread inside a halt: only note which play ended.
void MixerAudioBackend::channelFinished(int channel) {
    if (auto* self = s_open.load()) self->finished(channel);
}

void MixerAudioBackend::musicFinished() {
    // Music has no channel number in SDL_mixer, so its end is filed under the extra slot.
    if (auto* self = s_open.load()) self->finished(self->m_channelCount);
}

// Queues the end of whatever play the slot's generation names now. It can run on the audio thread,
// so it leaves the channel record alone; pump() decides later whether the notice still counts.
void MixerAudioBackend::finished(int channel) {
    if (channel < 0 || channel > m_channelCount) return;
    ChannelPlay play{channel, m_generation[static_cast<std::size_t>(channel)].load()};
    std::lock_guard<std::mutex> lock(m_finishedMutex);
    m_finished.push_back(play);
}

SoundHandle MixerAudioBackend::loadChunk(const std::filesystem::path& file) {
    Mix_Chunk* chunk = nullptr;
    std::string error;
    if (auto ahead = m_ahead.find(file.lexically_normal().string()); ahead != m_ahead.end()) {
        // Waits if the background read is still running. A failed read is reported below like a
        // direct one and is not retried here.
        chunk = ahead->second->take();
        error = ahead->second->error;
        m_ahead.erase(ahead);
    } else {
        chunk = Mix_LoadWAV(file.string().c_str());
        if (!chunk) error = Mix_GetError();
    }
    if (!chunk) {
        Log::warning("audio", "cannot load sound " + file.string() + ": " + error);
        return 0;
    }
    Sound s;
    s.chunk = chunk;
    // Length comes from the decoded size: 176400 bytes at 4 bytes a frame are 44100 frames, which
    // is 1000 ms at 44100 Hz.
    auto frames = static_cast<TimeMs>(chunk->alen / static_cast<Uint32>(m_frameBytes));
    s.durationMs = frames * 1000 / m_frequency;
    SoundHandle h = m_nextSound++;
    m_sounds.emplace(h, s);
    return h;
}

SoundHandle MixerAudioBackend::loadStream(const std::string& source, TimeMs) {
    if (isWebAddress(source)) {
        Log::warning("audio", "streaming sound from the web is not supported on this platform");
        return 0;
    }
    std::error_code ec;
    // The error_code overload reports a bad path as false instead of throwing.
    if (!std::filesystem::is_regular_file(source, ec)) {
        Log::warning("audio", "stream refused: not an http/https address or a file");
        return 0;
    }
    Mix_Music* music = Mix_LoadMUS(source.c_str());
    if (!music) {
        Log::warning("audio", "cannot open stream " + source + ": " + Mix_GetError());
        return 0;
    }
    Sound s;
    s.music = music;
    SoundHandle h = m_nextSound++;
    m_sounds.emplace(h, s);
    return h;
}

void MixerAudioBackend::unload(SoundHandle sound) {
    auto it = m_sounds.find(sound);
    if (it == m_sounds.end()) return;
    // Includes the music slot. Halting comes before the free, so nothing goes on playing released
    // samples, and halt() sends no end notice.
    for (int i = 0; i <= m_channelCount; ++i) {
        auto& c = m_channels[static_cast<std::size_t>(i)];
        if (c.busy && c.sound == sound) halt({i, m_generation[static_cast<std::size_t>(i)].load()});
    }
    if (it->second.chunk) Mix_FreeChunk(it->second.chunk);
    if (it->second.music) Mix_FreeMusic(it->second.music);
    m_sounds.erase(it);
}

TimeMs MixerAudioBackend::duration(SoundHandle sound) const {
    auto it = m_sounds.find(sound);
    return it == m_sounds.end() ? -1 : it->second.durationMs;
}

// Maps 0..1 to SDL_mixer's 0..128, so 0.5 becomes 64. Larger values are capped; negative ones and
// NaN give silence.
int MixerAudioBackend::mixVolume(double volume) {
    if (!(volume > 0)) return 0;
    return static_cast<int>(std::lround(std::min(volume, 1.0) * MIX_MAX_VOLUME));
}

// The gate for operations on a handle: null when the channel is out of range, idle, or already
// carrying a later play. That is how stale handles come to do nothing.
MixerAudioBackend::Channel* MixerAudioBackend::find(const ChannelPlay& play) {
    if (play.channel < 0 || play.channel > m_channelCount) return nullptr;
    auto& c = m_channels[static_cast<std::size_t>(play.channel)];
    if (!c.busy || m_generation[static_cast<std::size_t>(play.channel)].load() != play.generation)
        return nullptr;
    return &c;
}

const MixerAudioBackend::Channel* MixerAudioBackend::find(const ChannelPlay& play) const {
    return const_cast<MixerAudioBackend*>(this)->find(play);
}

bool MixerAudioBackend::startChunk(int channel, Mix_Chunk* chunk, int loops) {
    if (Mix_PlayChannel(channel, chunk, loops) < 0) {
        Log::warning("audio", std::string("cannot play: ") + Mix_GetError());
        return false;
    }
    return true;
}

// Plays a whole sound on the lowest free channel, or passes a stream to playMusic(). A start
// inside the sound needs two stages: a partial chunk for the first pass, then the whole chunk,
// started by pump(). An unknown sound, no free channel or a failed start returns an empty handle.
ChannelPlay MixerAudioBackend::play(SoundHandle handle, int passes, TimeMs startMs, double volume) {
    auto it = m_sounds.find(handle);
    if (it == m_sounds.end()) return {};
    Sound& sound = it->second;
    startMs = std::max<TimeMs>(startMs, 0);
    if (sound.music) return playMusic(sound, handle, passes, startMs, volume);

    int index = -1;
    // A channel whose end is not yet delivered stays taken, so a late notice never meets a new play.
    for (int i = 0; i < m_channelCount; ++i)
        if (!m_channels[static_cast<std::size_t>(i)].busy) {
            index = i;
            break;
        }
    if (index < 0) return {};
    Channel& c = m_channels[static_cast<std::size_t>(index)];
    c = Channel{};
    c.sound = handle;
    c.startMs = startMs;
    std::uint64_t generation = m_nextGeneration++;
    // Written before playback starts, because the audio thread may report the end of a very short
    // sound at once and must read this play's generation.
    m_generation[static_cast<std::size_t>(index)] = generation;

    Mix_Chunk* chunk = sound.chunk;
    // SDL_mixer counts repeats after the first pass: 3 passes give 2 loops, and -1 repeats without
    // end.
    int loops = passes <= 0 ? -1 : passes - 1;
    // Converted to whole frames before bytes, so the cut never falls inside a frame: 250 ms at
    // 44100 Hz is 11025 frames, or 44100 bytes at 4 bytes each.
    auto offset = static_cast<Uint32>(startMs * m_frequency / 1000) * static_cast<Uint32>(m_frameBytes);
    if (startMs > 0) {
        c.startsInside = true;
        // With 3 passes the partial chunk plays once and 2 whole passes are left for pump().
        c.passesAfterFirst = passes <= 0 ? -1 : passes - 1;
        loops = 0;
        chunk = nullptr;
        if (offset < sound.chunk->alen)
            chunk = c.partial = Mix_QuickLoad_RAW(sound.chunk->abuf + offset, sound.chunk->alen - offset);
    }
    Mix_Volume(index, mixVolume(volume));
    c.busy = true;
    c.startedAt = SDL_GetTicks64();
    if (startMs > 0 && !chunk) {
        // Starting at or past the end: the first pass is over at once.
        finished(index);
    } else if (!chunk || !startChunk(index, chunk, loops)) {
        // Frees the partial chunk, if there is one, and gives the channel back.
        release(c);
        return {};
    }
    return {index, generation};
}

// SDL_mixer has a single music track, so a second stream is turned away while the slot is busy,
// which includes the time until pump() has handled the previous end.
ChannelPlay MixerAudioBackend::playMusic(Sound& sound, SoundHandle handle, int passes, TimeMs startMs,
                                         double volume) {
    Channel& c = m_channels[static_cast<std::size_t>(m_channelCount)];
    if (c.busy) {
        Log::debug("audio", "the music track is taken; the stream stays silent");
        return {};
    }
    c = Channel{};
    c.sound = handle;
    c.startMs = startMs;
    std::uint64_t generation = m_nextGeneration++;
    m_generation[static_cast<std::size_t>(m_channelCount)] = generation;
    Mix_VolumeMusic(mixVolume(volume));
    c.busy = true;
    c.startedAt = SDL_GetTicks64();
    // The music call counts whole passes, not repeats, so passes goes in without subtracting one.
    // The fade of 0 ms is there because this call accepts a start position, in seconds: 1500 ms
    // becomes 1.5.
    if (Mix_FadeInMusicPos(sound.music, passes <= 0 ? -1 : passes, 0,
                           static_cast<double>(startMs) / 1000.0) != 0) {
        Log::warning("audio", std::string("cannot play stream: ") + Mix_GetError());
        c.busy = false;
        return {};
    }
    return {m_channelCount, generation};
}

void MixerAudioBackend::release(Channel& c) {
    c.busy = false;
    if (c.partial) {
        Mix_FreeChunk(c.partial); // the struct only: its samples belong to the whole chunk
        c.partial = nullptr;
    }
}

void MixerAudioBackend::setVolume(const ChannelPlay& play, double volume) {
    if (!find(play)) return;
    if (isMusic(play))
        Mix_VolumeMusic(mixVolume(volume));
    else
        Mix_Volume(play.channel, mixVolume(volume));
}

void MixerAudioBackend::halt(const ChannelPlay& play) {
    Channel* c = find(play);
    if (!c) return;
    // Marked free first: the notice SDL_mixer sends from inside the halt is then dropped by pump().
    c->busy = false;
    if (isMusic(play))
        Mix_HaltMusic();
    else
        Mix_HaltChannel(play.channel);
    // The partial chunk is freed only after the channel has stopped reading it.
    release(*c);
}

void MixerAudioBackend::pause(const ChannelPlay& play) {
    Channel* c = find(play);
    // A second pause is ignored; it would move pausedAt forward and count paused time as played.
    if (!c || c->paused) return;
    c->paused = true;
    c->pausedAt = SDL_GetTicks64();
    if (isMusic(play))
        Mix_PauseMusic();
    else
        Mix_Pause(play.channel);
}

void MixerAudioBackend::resume(const ChannelPlay& play) {
    Channel* c = find(play);
    if (!c || !c->paused) return;
    c->paused = false;
    c->pausedFor += SDL_GetTicks64() - c->pausedAt;
    if (isMusic(play))
        Mix_ResumeMusic();
    else
        Mix_Resume(play.channel);
}

// Derived from the clock, not asked of the mixer. Started at tick 1000 from 200 ms, with 300 ms
// spent paused, a play at tick 2500 is at 200 + 1500 - 300 = 1400; in a sound of 1000 ms that is
// 400 into the second pass. While paused, the time stands still at pausedAt.
TimeMs MixerAudioBackend::position(const ChannelPlay& play) const {
    const Channel* c = find(play);
    if (!c) return 0;
    std::uint64_t until = c->paused ? c->pausedAt : SDL_GetTicks64();
    auto at = c->startMs + static_cast<TimeMs>(until - c->startedAt - c->pausedFor);
    TimeMs length = duration(c->sound);
    return length > 0 ? at % length : at;
}

bool MixerAudioBackend::isActive(const ChannelPlay& play) const {
    return find(play) != nullptr;
}

void MixerAudioBackend::pump() {
    std::vector<ChannelPlay> finished;
    {
        std::lock_guard<std::mutex> lock(m_finishedMutex);
        // Emptied in one swap so the mutex is free during the loop: a listener may call play() or
        // halt(), which can lead back into finished() and lock it again.
        finished.swap(m_finished);
    }
    for (const auto& play : finished) {
        Channel* c = find(play); // halted or since reused: stale, dropped
        if (!c) continue;
        // Later passes keep their play's generation, so a matching notice does not prove that the
        // channel has gone quiet. One that still plays is left alone.
        if (!isMusic(play) && (play.channel < 0 || Mix_Playing(play.channel))) continue;
        if (c->startsInside && c->passesAfterFirst != 0) {
            // The first pass began inside the sound; the later ones play it whole.
            if (c->partial) Mix_FreeChunk(c->partial);
            c->partial = nullptr;
            c->startsInside = false;
            // With 2 passes left this gives 1 loop, which plays the whole sound twice.
            int loops = c->passesAfterFirst < 0 ? -1 : c->passesAfterFirst - 1;
            // Makes the next end of this play the final one.
            c->passesAfterFirst = 0;
            c->startMs = 0;
            // Position restarts with the whole pass, so the first pass's start offset and pauses
            // no longer count.
            c->startedAt = SDL_GetTicks64();
            c->pausedFor = 0;
            auto it = m_sounds.find(c->sound);
            // The play goes on under the same handle without an end notice. If the restart fails,
            // it falls through and ends here.
            if (it != m_sounds.end() && startChunk(play.channel, it->second.chunk, loops)) continue;
        }
        // Freed before the notice, so a listener sees the play as inactive and can start another
        // on this channel.
        release(*c);
        notifyEnd(play);
    }
}

} // namespace platform

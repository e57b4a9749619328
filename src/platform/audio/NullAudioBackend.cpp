/*
 * Imitates a sound device without making a sound: plays occupy virtual channels and end when a
 * scheduled clock task fires. play() fills a free channel and armEnd() schedules its end; the task
 * marks the channel as ended and queues it, and pump() then frees it and sends the notice. pause()
 * and halt() cancel the task, and resume() schedules a new one for what is left. The generation in
 * a play keeps old handles and late tasks off a reused channel.
 */
#include "platform/audio/NullAudioBackend.h"

#include "platform/audio/WavDuration.h"
#include "platform/log/Assert.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <system_error>

namespace platform {

NullAudioBackend::NullAudioBackend(int channels)
    : m_channels(static_cast<std::size_t>(std::max(channels, MIN_CHANNELS))) {}

// The end tasks capture this, and the clock may outlive the backend, so none may stay scheduled.
NullAudioBackend::~NullAudioBackend() {
    for (auto& c : m_channels)
        disarm(c);
}

SoundHandle NullAudioBackend::add(SoundInfo info) {
    SoundHandle h = m_nextSound++;
    m_sounds.emplace(h, std::move(info));
    return h;
}

// The file is not decoded. A length that cannot be read from its header becomes -1, and the handle
// is still valid.
SoundHandle NullAudioBackend::loadChunk(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        Log::warning("audio", "no sound file " + file.string());
        return 0;
    }
    auto length = wavDurationMs(file);
    return add({file.string(), false, 0, length.value_or(-1)});
}

SoundHandle NullAudioBackend::loadStream(const std::string& source, TimeMs bufferMs) {
    std::error_code ec;
    if (!isWebAddress(source) && !std::filesystem::is_regular_file(source, ec)) {
        Log::warning("audio", "stream refused: not an http/https address or a file");
        return 0;
    }
    TimeMs length = isWebAddress(source) ? -1 : wavDurationMs(std::filesystem::path(source)).value_or(-1);
    return add({source, true, bufferMs, length});
}

void NullAudioBackend::unload(SoundHandle sound) {
    if (!m_sounds.count(sound)) return;
    for (std::size_t i = 0; i < m_channels.size(); ++i)
        if (m_channels[i].busy && m_channels[i].state.sound == sound)
            halt({static_cast<int>(i), m_channels[i].state.generation});
    m_sounds.erase(sound);
}

TimeMs NullAudioBackend::duration(SoundHandle sound) const {
    auto it = m_sounds.find(sound);
    return it == m_sounds.end() ? -1 : it->second.durationMs;
}

SoundHandle NullAudioBackend::addSound(TimeMs durationMs, std::string name) {
    return add({std::move(name), false, 0, durationMs});
}

// An end already scheduled keeps its old time; the new length reaches it only if a pause and
// resume arm it again.
void NullAudioBackend::setDuration(SoundHandle sound, TimeMs durationMs) {
    auto it = m_sounds.find(sound);
    if (it != m_sounds.end()) it->second.durationMs = durationMs;
}

// The pointer stays good until this sound is unloaded, as map entries do not move.
const NullAudioBackend::SoundInfo* NullAudioBackend::soundInfo(SoundHandle sound) const {
    auto it = m_sounds.find(sound);
    return it == m_sounds.end() ? nullptr : &it->second;
}

NullAudioBackend::Channel* NullAudioBackend::find(const ChannelPlay& play) {
    if (play.channel < 0 || play.channel >= channelCount()) return nullptr;
    auto& c = m_channels[static_cast<std::size_t>(play.channel)];
    return c.busy && c.state.generation == play.generation ? &c : nullptr;
}

const NullAudioBackend::Channel* NullAudioBackend::find(const ChannelPlay& play) const {
    return const_cast<NullAudioBackend*>(this)->find(play);
}

TimeMs NullAudioBackend::played(const Channel& c) const {
    if (c.state.paused || c.state.ended || !c.clock) return c.playedMs;
    return c.playedMs + (c.clock->now() - c.resumedAt);
}

ChannelPlay NullAudioBackend::play(SoundHandle sound, int passes, TimeMs startMs, double volume) {
    if (!m_sounds.count(sound)) return {};
    auto free = std::find_if(m_channels.begin(), m_channels.end(), [](const Channel& c) { return !c.busy; });
    if (free == m_channels.end()) return {};
    int index = static_cast<int>(free - m_channels.begin());
    Channel& c = *free;
    c = Channel{};
    c.busy = true;
    c.state = ChannelState{
        sound, m_nextGeneration++, passes, std::max<TimeMs>(startMs, 0), std::clamp(volume, 0.0, 1.0), false,
        false};
    // Kept per play, so timing and cancelling use the clock the play started with even if the
    // current one changes.
    c.clock = Clock::currentShared();
    c.resumedAt = c.clock->now();
    ++m_playCount;
    armEnd(index);
    return {index, c.state.generation};
}

// Schedules the end from what has not yet sounded: 3 passes of 1000 ms started at 400 leave 2600,
// and after a pause with 600 played, 2000. An unknown length counts as 0, so even an endless play
// then ends with no delay.
void NullAudioBackend::armEnd(int index) {
    LF_ASSERT(index >= 0 && index < channelCount(), "a channel the backend chose is out of range");
    Channel& c = m_channels[static_cast<std::size_t>(index)];
    TimeMs length = std::max<TimeMs>(duration(c.state.sound), 0);
    if (c.state.passes <= 0 && length > 0) return; // endless
    TimeMs total = c.state.passes <= 0 ? 0 : length * c.state.passes;
    TimeMs left = std::max<TimeMs>(total - c.state.startMs - c.playedMs, 0);
    ChannelPlay me{index, c.state.generation};
    // The task looks the play up again instead of keeping a channel pointer. It stores played()
    // before setting ended, since played() stops adding the current stretch after that.
    c.endTask = c.clock->schedule(left, [this, me] {
        Channel* ch = find(me);
        if (!ch) return;
        ch->endTask = 0;
        ch->playedMs = played(*ch);
        ch->state.ended = true;
        m_ended.push_back(me);
    });
}

void NullAudioBackend::disarm(Channel& c) {
    if (c.endTask && c.clock) c.clock->cancel(c.endTask);
    c.endTask = 0;
}

void NullAudioBackend::setVolume(const ChannelPlay& play, double volume) {
    if (auto* c = find(play)) c->state.volume = std::clamp(volume, 0.0, 1.0);
}

void NullAudioBackend::halt(const ChannelPlay& play) {
    Channel* c = find(play);
    if (!c) return;
    disarm(*c);
    c->busy = false;
    // A play that already finished but was not yet announced is dropped with it.
    std::erase(m_ended, play);
}

void NullAudioBackend::pause(const ChannelPlay& play) {
    Channel* c = find(play);
    if (!c || c->state.paused || c->state.ended) return;
    // Must come before paused is set, or played() would leave out the current stretch.
    c->playedMs = played(*c);
    c->state.paused = true;
    disarm(*c);
}

void NullAudioBackend::resume(const ChannelPlay& play) {
    Channel* c = find(play);
    if (!c || !c->state.paused) return;
    c->state.paused = false;
    c->resumedAt = c->clock->now();
    armEnd(play.channel);
}

// Wraps at the sound's length: a start at 400 plus 900 played of 1000 ms gives 300. An ended play
// reports the full length, where the remainder after a whole pass would be 0.
TimeMs NullAudioBackend::position(const ChannelPlay& play) const {
    const Channel* c = find(play);
    if (!c) return 0;
    TimeMs length = duration(c->state.sound);
    TimeMs at = c->state.startMs + played(*c);
    if (length <= 0) return 0;
    if (c->state.ended) return length;
    return at % length;
}

bool NullAudioBackend::isActive(const ChannelPlay& play) const {
    return find(play) != nullptr;
}

void NullAudioBackend::pump() {
    // Taken out first, so ends queued during notifyEnd() wait for the next pump. A play halted in
    // the meantime is no longer busy, and find() rejects it.
    auto ended = std::move(m_ended);
    m_ended.clear();
    for (const auto& play : ended) {
        Channel* c = find(play);
        if (!c || !c->state.ended) continue;
        c->busy = false;
        notifyEnd(play);
    }
}

std::optional<NullAudioBackend::ChannelState> NullAudioBackend::channelState(int channel) const {
    if (channel < 0 || channel >= channelCount()) return std::nullopt;
    const auto& c = m_channels[static_cast<std::size_t>(channel)];
    if (!c.busy) return std::nullopt;
    return c.state;
}

std::vector<int> NullAudioBackend::busyChannels() const {
    std::vector<int> out;
    for (std::size_t i = 0; i < m_channels.size(); ++i)
        if (m_channels[i].busy) out.push_back(static_cast<int>(i));
    return out;
}

} // namespace platform

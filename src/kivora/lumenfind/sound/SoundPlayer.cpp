/*
 * Plays sounds that sit on the nodes of an id tree, one per node and at most MAX_SOUNDS in all.
 * play() puts a ChannelInfo on a node and start() opens a backend channel for it. Passes are
 * played singly: the backend's end report reaches onChannelEnd(), which starts the next pass or
 * lets the sound go. Pausing and suspending give up the channel but keep the sound and its
 * position. Announcements run handlers that may call back in, so state is changed before them and
 * checked again after.
 */
#include "kivora/lumenfind/sound/SoundPlayer.h"

#include "kivora/lumenfind/sound/SoundEvent.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/inject/BeanContext.h"

#include <algorithm>
#include <cmath>

namespace kivora::lumenfind {

SoundPlayer::SoundPlayer() : SoundPlayer(std::make_shared<platform::NullAudioBackend>()) {}

SoundPlayer::SoundPlayer(std::shared_ptr<platform::AudioBackend> backend) : m_backend(std::move(backend)) {
    m_endConnection = m_backend->onEnd([this](const platform::ChannelPlay& play) { onChannelEnd(play); });
}

void SoundPlayer::inject(platform::BeanContext& context) {
    Bean::inject(context);
    auto backend = context.get<platform::AudioBackend>();
    if (!backend || backend == m_backend) return;
    // Sounds made on the earlier backend would stay silent from here on, since start() compares
    // backends; hence the swap belongs before the first play.
    m_backend = std::move(backend);
    m_endConnection = m_backend->onEnd([this](const platform::ChannelPlay& play) { onChannelEnd(play); });
}

SoundPlayer::~SoundPlayer() {
    // The end handler captures this, so it is disconnected before the channels are halted.
    m_endConnection.reset();
    for (auto& node : m_root->subtree())
        if (node->channel && node->channel->channel) m_backend->halt(*node->channel->channel);
}

// The pairs share ownership, so a node or sound that a handler drops stays valid until the loop is
// over. Callers compare node->channel with info to skip what was removed or replaced meanwhile.
std::vector<SoundPlayer::Held> SoundPlayer::heldAt(const std::vector<std::shared_ptr<SndTree>>& nodes) {
    std::vector<Held> out;
    for (const auto& n : nodes)
        if (n->channel) out.emplace_back(n, n->channel);
    return out;
}

void SoundPlayer::announce(const char* type, const std::shared_ptr<SndTree>& node) {
    SoundEvent event(type, node->id());
    dispatch(event);
}

// Only a ready-made Sound can be an open stream; a sound class has made no instance yet. The same
// object may also be held at another id, where closing it would cut that one off.
void SoundPlayer::closeUnheld(const SoundRef& snd) {
    auto* sound = std::get_if<std::shared_ptr<Sound>>(&snd);
    if (!sound || !*sound) return;
    for (const auto& n : m_root->subtree())
        if (n->channel && n->channel->sound == *sound) return; // still sounding elsewhere
    (*sound)->close();
}

void SoundPlayer::play(const std::string& id, const SoundRef& snd, int loops) {
    // Paused and suspended sounds count too, since m_held falls only when a sound leaves its node.
    if (m_held >= MAX_SOUNDS) {
        // Dropped: a stream the request opened would otherwise go on downloading.
        closeUnheld(snd);
        return;
    }
    std::vector<std::string> components;
    try {
        components = SndTree::parseId(id);
    } catch (...) {
        closeUnheld(snd);
        throw;
    }
    auto node = m_root->findOrCreate(components);
    // Stopping the old sound cleans the tree, which can cut this very node out of it, and its
    // "removed" handlers may play here again: look the node up afresh until it is free.
    while (node->channel) {
        remove(node, node->channel);
        m_root->clean();
        node = m_root->findOrCreate(components);
    }
    if (m_held >= MAX_SOUNDS) { // handlers of "removed" filled the player meanwhile
        closeUnheld(snd);
        m_root->clean();
        return;
    }

    std::shared_ptr<Sound> sound;
    if (auto* object = std::get_if<std::shared_ptr<Sound>>(&snd))
        sound = *object;
    else if (auto* cls = std::get_if<std::shared_ptr<SoundClass>>(&snd); cls && *cls)
        sound = (*cls)->makeInstance(m_backend);
    if (!sound) {
        // Takes out the nodes that findOrCreate() may have added for this id, as nothing will be
        // held there.
        m_root->clean();
        return;
    }

    auto info = std::make_shared<ChannelInfo>();
    info->id = node;
    info->sound = sound;
    info->loops = loops;
    node->channel = info;
    ++m_held;
    start(node, true);
}

// Does nothing without a channel, so a position saved earlier survives: a sound paused and then
// suspended keeps the place of the pause. The position is read before the halt, while the channel
// still exists.
void SoundPlayer::haltKeepingPosition(ChannelInfo& info) {
    if (!info.channel) return;
    info.position = m_backend->position(*info.channel);
    m_backend->halt(*info.channel);
    info.channel.reset();
}

void SoundPlayer::start(const std::shared_ptr<SndTree>& node, bool first) {
    auto info = node->channel;
    if (!info) return;
    // A sound played during suspension is held at position 0 and announced as "stopped"; resume()
    // then starts it and announces "resumed", not "added".
    if (m_suspended) {
        haltKeepingPosition(*info);
        if (!info->position) info->position = 0;
        announce(SoundEvent::EVENT_STOPPED, node);
        return;
    }
    if (info->channel) return;
    platform::TimeMs at = info->position.value_or(0);
    info->position.reset();
    platform::ChannelPlay play;
    // A sound loaded on another backend, or one that could not be loaded, stays silent.
    if (info->sound->backend() == m_backend && info->sound->handle())
        play = m_backend->play(info->sound->handle(), 1, at, node->playVolume());
    // A silent sound stays held and unannounced; a later unpause() or resume() tries it again from
    // the beginning.
    if (!play) return;
    info->channel = play;
    announce(first ? SoundEvent::EVENT_ADDED : SoundEvent::EVENT_RESUMED, node);
}

// The channel is halted before close() takes the sound's handle away. The count and the node are
// freed before the announcement, so a "removed" handler can play at this id at once.
void SoundPlayer::remove(std::shared_ptr<SndTree> node, std::shared_ptr<ChannelInfo> info) {
    if (info->channel) m_backend->halt(*info->channel);
    info->channel.reset();
    --m_held;
    node->channel.reset();
    try {
        info->sound->close();
    } catch (...) {
        // Closing is best effort: the sound is gone from the player either way.
    }
    announce(SoundEvent::EVENT_REMOVED, node);
}

void SoundPlayer::onChannelEnd(const platform::ChannelPlay& play) {
    std::shared_ptr<SndTree> node;
    for (const auto& n : m_root->subtree())
        if (n->channel && n->channel->channel == play) {
            node = n;
            break;
        }
    // No match means the player has already let go of that channel.
    if (!node) return;
    auto info = node->channel;
    info->channel.reset();
    info->position = 0;
    // Counts no pass for a paused sound; unpause() plays it from 0.
    if (info->paused) return;
    // With loops = 3 the count reaches 1 and 2, each followed by a new start from 0, and at 3 the
    // sound is removed. With loops = 0 the count is skipped and it repeats endlessly.
    if (info->loops > 0 && ++info->current_loop >= info->loops) {
        --m_held;
        node->channel.reset();
        announce(SoundEvent::EVENT_REMOVED, node);
    }
    // A "removed" handler may have put another sound here; that one has started already.
    if (node->channel == info) start(node, false);
    m_root->clean();
}

void SoundPlayer::stop(const std::string& pattern) {
    auto held = heldAt(m_root->match(SndTree::parsePattern(pattern)));
    for (auto& [node, info] : held)
        if (node->channel == info) remove(node, info);
    m_root->clean();
}

void SoundPlayer::pause(const std::string& pattern) {
    auto held = heldAt(m_root->match(SndTree::parsePattern(pattern)));
    for (auto& [node, info] : held) {
        if (node->channel != info) continue;
        info->paused = true;
        haltKeepingPosition(*info);
        announce(SoundEvent::EVENT_STOPPED, node);
    }
}

void SoundPlayer::unpause(const std::string& pattern) {
    auto held = heldAt(m_root->match(SndTree::parsePattern(pattern)));
    for (auto& [node, info] : held) {
        if (node->channel != info) continue;
        // During suspension start() keeps the sound stopped, but with the flag cleared resume()
        // will start it.
        info->paused = false;
        start(node, false);
    }
}

void SoundPlayer::suspend() {
    // Set before the loop, so that a sound played by a "stopped" handler is held back as well. The
    // paused flags stay as they are, which lets resume() leave paused sounds alone.
    m_suspended = true;
    for (auto& [node, info] : heldAt(m_root->subtree())) {
        if (node->channel != info) continue;
        haltKeepingPosition(*info);
        announce(SoundEvent::EVENT_STOPPED, node);
    }
}

void SoundPlayer::resume() {
    m_suspended = false;
    for (auto& [node, info] : heldAt(m_root->subtree())) {
        if (node->channel != info || info->paused) continue;
        start(node, false);
    }
}

void SoundPlayer::applyVolumes(const std::shared_ptr<SndTree>& node) {
    // Each channel below takes its own effective settings: a node's own mute or volume still wins.
    for (const auto& n : node->subtree())
        if (n->channel && n->channel->channel) m_backend->setVolume(*n->channel->channel, n->playVolume());
}

// An unset mute hands the choice back to the nodes above. The final clean() drops the node again
// if it holds neither a sound nor a setting.
void SoundPlayer::setMute(const std::string& id, std::optional<bool> mute) {
    auto node = m_root->findOrCreate(SndTree::parseId(id));
    if (!node->settings) node->settings = ChannelSettings{};
    node->settings->mute = mute;
    applyVolumes(node);
    m_root->clean();
}

void SoundPlayer::setVolume(const std::string& id, std::optional<double> volume) {
    auto components = SndTree::parseId(id);
    if (volume) {
        // NaN would pass through std::clamp unchanged, so it counts as unset and the volume is
        // inherited. Other values are limited: 1.7 becomes 1 and -0.2 becomes 0.
        if (std::isnan(*volume))
            volume.reset();
        else
            volume = std::clamp(*volume, 0.0, 1.0);
    }
    auto node = m_root->findOrCreate(components);
    if (!node->settings) node->settings = ChannelSettings{};
    node->settings->volume = volume;
    applyVolumes(node);
    m_root->clean();
}

// Reading creates no nodes: if only "fx" exists, "fx.click" answers with the settings in effect at
// "fx". effective() fills in both values, so the dereference needs no check.
bool SoundPlayer::getMute(const std::string& id) {
    return *m_root->deepest(SndTree::parseId(id))->effective().mute;
}

double SoundPlayer::getVolume(const std::string& id) {
    return *m_root->deepest(SndTree::parseId(id))->effective().volume;
}

} // namespace kivora::lumenfind

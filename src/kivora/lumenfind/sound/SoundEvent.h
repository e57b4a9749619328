#pragma once
// The game's sound event: requests to the sound player ("play", "stop", "pause", "unpause") and its
// announcements ("added", "removed", "stopped", "resumed"), sent on the bus.

#include "kivora/lumenfind/sound/SoundMap.h"
#include "kivora/lumenfind/sound/SoundName.h"
#include "platform/events/Event.h"

#include <string>

namespace kivora::lumenfind {

class SoundEvent : public platform::Event {
public:
    static constexpr const char* EVENT_PLAY = "play";
    static constexpr const char* EVENT_STOP = "stop";
    static constexpr const char* EVENT_PAUSE = "pause";
    static constexpr const char* EVENT_UNPAUSE = "unpause";
    static constexpr const char* EVENT_ADDED = "added";
    static constexpr const char* EVENT_REMOVED = "removed";
    static constexpr const char* EVENT_STOPPED = "stopped";
    static constexpr const char* EVENT_RESUMED = "resumed";

    // Only a "play" looks its sound up (at once) and keeps loops; other types leave none and 0.
    SoundEvent(std::string type, std::string id, const SoundValue& snd = {}, int loops = 1);
    // One of the game's own sounds, by id.
    SoundEvent(std::string type, std::string id, SoundName snd, int loops = 1)
        : SoundEvent(std::move(type), std::move(id), SoundValue{std::string(nameOf(snd))}, loops) {}

    std::string id;
    SoundRef snd;
    int loops = 0;
};

} // namespace kivora::lumenfind

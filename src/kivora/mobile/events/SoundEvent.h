#pragma once
// The kit's sound request: a control asks for a sound (any value) to be played.

#include "platform/events/Event.h"

#include <any>
#include <string>

namespace kivora::mobile {

class SoundEvent : public platform::Event {
public:
    static constexpr const char* CLICK_SOUND = "clickSound";
    static constexpr const char* PLAY_SOUND = "playSound";

    SoundEvent(std::string type, std::any sound = {}, bool bubbles = false)
        : platform::Event(std::move(type), bubbles), sound(std::move(sound)) {}

    std::any sound;
};

} // namespace kivora::mobile

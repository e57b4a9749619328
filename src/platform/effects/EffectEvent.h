#pragma once
// Start and end notices of an effect, sent on the effect itself.

#include "platform/events/Event.h"

namespace platform {

class Effect;

class EffectEvent : public Event {
public:
    static constexpr const char* EFFECT_START = "effectStart";
    static constexpr const char* EFFECT_END = "effectEnd";

    EffectEvent(std::string type, Effect* effect) : Event(std::move(type)), effect(effect) {}
    // The effect that sent the notice; valid during the dispatch only.
    Effect* effect;
};

} // namespace platform

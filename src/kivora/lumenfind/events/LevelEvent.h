#pragma once
// Notices of a play: sent on the level, on its hidden objects or on the bus, with one payload value.

#include "platform/events/Event.h"

#include <any>
#include <string>

namespace kivora::lumenfind {

// Payload of COMBO_START.
struct ComboChange {
    int change = 0;
};

// Payload of INTRO_CLOSED.
struct IntroClosed {
    bool restartNarration = false;
};

class LevelEvent : public platform::Event {
public:
    static constexpr const char* LEVEL_READY = "level_ready";
    static constexpr const char* LEVEL_PAUSED = "level_paused";
    static constexpr const char* LEVEL_RESUMED = "level_resumed";
    static constexpr const char* LEVEL_COMPLETE = "level_complete";
    static constexpr const char* LEVEL_FAILED = "level_failed";
    static constexpr const char* OBJECT_READY = "object_ready";
    static constexpr const char* OBJECT_REVEALED = "object_revealed";
    static constexpr const char* HINT_ENABLED = "hint_enabled";
    static constexpr const char* HINT_ANIMATION_END = "hint_anim_end";
    static constexpr const char* COMBO_START = "combo_start";
    static constexpr const char* SET_CHANGED = "object_set_changed";
    static constexpr const char* INTRO_CLOSED = "intro_closed";
    static constexpr const char* POWER_FREEZE_BEGIN = "powerup_freeze_begin";
    static constexpr const char* POWER_FREEZE_END = "powerup_freeze_end";
    static constexpr const char* POWER_INSTANT_HINT_BEGIN = "powerup_instant_hint_begin";
    static constexpr const char* POWER_INSTANT_HINT_END = "powerup_instant_hint_end";
    static constexpr const char* POWER_OBJECT_LOCATOR_BEGIN = "powerup_object_locator_begin";
    static constexpr const char* POWER_OBJECT_LOCATOR_CLICK = "powerup_object_locator_click";
    static constexpr const char* POWER_OBJECT_LOCATOR_END = "powerup_object_locator_end";
    static constexpr const char* POWER_UPDATE = "power_update";
    // Due on the level, for the play screen to open: the power-up offer after the idle ticks, the
    // too-hard popup in word mode, the found-word popup (payload: the word) when that popup is on.
    static constexpr const char* POWERUP_OFFER_DUE = "powerup_offer_due";
    static constexpr const char* TOO_HARD_DUE = "too_hard_due";
    static constexpr const char* FOUND_WORD_DUE = "found_word_due";

    explicit LevelEvent(std::string type, std::any data = {}, bool bubbles = true, bool cancelable = false)
        : platform::Event(std::move(type), bubbles, cancelable), data(std::move(data)) {}

    // The payload as T, or null when it holds something else.
    template <typename T> const T* dataAs() const { return std::any_cast<T>(&data); }

    std::any data;
};

} // namespace kivora::lumenfind

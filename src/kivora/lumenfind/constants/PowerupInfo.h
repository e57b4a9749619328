#pragma once
// Ids of the three power-ups and the names of those won with three stars.

#include <array>

namespace kivora::lumenfind {

struct PowerupInfo {
    static constexpr const char* FREEZE_TIME = "freeze_time";
    static constexpr const char* INSTANT_HINT = "instant_hint";
    static constexpr const char* OBJECT_LOCATOR = "object_loc";
    static constexpr const char* OBJECT_LOCATOR_CLICK = "object_loc_click";
    static constexpr std::array<const char*, 3> ALL_POWERUP_IDS{FREEZE_TIME, INSTANT_HINT, OBJECT_LOCATOR};

    static constexpr const char* FREEZE_NAME = "Freeze Powerup!";
    static constexpr const char* INSTA_HINT_NAME = "Reveal Powerup!";
    static constexpr const char* OBJECT_LOCATOR_NAME = "Locate Powerup!";
};

} // namespace kivora::lumenfind

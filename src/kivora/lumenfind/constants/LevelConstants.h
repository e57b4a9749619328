#pragma once
// Modes, durations and combo tuning shared by the level, its screens and the catalogue.

#include "platform/render/Filters.h"

#include <cstdint>
#include <string>

namespace kivora::lumenfind {

struct LevelConstants {
    static constexpr int MODE_IMAGE = 0;
    static constexpr int MODE_WORD = 1;
    static constexpr int MODE_LETTER = 2;

    static constexpr int HINT_COOLDOWN = 30000;
    static constexpr int LEVEL_TIMER_ALERT = 20000;
    static constexpr const char* ERROR_CODE = "err_code_rand99";
    static constexpr bool UNLOCK_ALL_LEVELS = false;
    static constexpr int OBJECTS_PER_SET = 6;
    static constexpr int POWER_FREEZE_DURATION = 10000;
    // The glow that the object locator puts on the objects panel and on the chosen preview.
    static platform::FilterList PREVIEW_LOCATOR_FILTERS() {
        platform::GlowFilter glow;
        glow.color = 0x00FF66;
        glow.alpha = 0.8f;
        glow.blurX = 8;
        glow.blurY = 8;
        glow.strength = 6;
        return {glow};
    }

    static constexpr int COMBO_MULTIPLIER_INITIAL = 1;
    static constexpr int COMBO_MULTIPLIER_MAX = 12;
    static constexpr int COMBO_DEDUCTION_HINT = 0;
    static constexpr int COMBO_DEDUCTION_TIME = 12;
    static constexpr int COMBO_INCREASE_FOUND = 1;
    static constexpr double COMBO_COOLDOWN_DURATION = 10000.0;

    static std::string convertModeToString(int mode) {
        switch (mode) {
        case MODE_IMAGE:
            return "Image";
        case MODE_WORD:
            return "Word";
        case MODE_LETTER:
            return "Bonus";
        default:
            return "Unknown";
        }
    }
};

} // namespace kivora::lumenfind

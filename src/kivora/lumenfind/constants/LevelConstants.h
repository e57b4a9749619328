#pragma once
// Modes, durations and combo tuning shared by the level, its screens and the catalogue.

#include <cstdint>
#include <string>

namespace kivora::lumenfind {

// The glow that the object locator puts on the objects panel and on the chosen preview.
struct LocatorGlow {
    std::uint32_t color;
    double alpha;
    double blurX;
    double blurY;
    double strength;
};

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
    static constexpr LocatorGlow PREVIEW_LOCATOR_FILTERS{0x00FF66, 0.8, 8, 8, 6};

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

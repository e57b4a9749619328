#pragma once
// The stored progress of one level in "lmfLocal": per mode number the bests, and the three locks.

#include "kivora/lumenfind/level/data/ILevelData.h"

#include <string>

namespace kivora::lumenfind {

struct LevelProgressEntry {
    static constexpr const char* LOCKED_IMAGE_MODE = "lockedImageMode";
    static constexpr const char* LOCKED_WORD_MODE = "lockedWordMode";
    static constexpr const char* LOCKED_LETTER_MODE = "lockedLetterMode";
    static constexpr const char* STARS_EARNED_HIGHEST = "starsEarnedHighest";
    static constexpr const char* SCORE_HIGHEST = "scoreHighest";

    // The lock key of a mode (null for an unknown mode).
    static const char* lockKey(int mode) {
        switch (mode) {
        case 0:
            return LOCKED_IMAGE_MODE;
        case 1:
            return LOCKED_WORD_MODE;
        case 2:
            return LOCKED_LETTER_MODE;
        default:
            return nullptr;
        }
    }
    static std::string storeKey(int levelId) { return std::to_string(levelId); }

    // A record's lock in the given mode (each record carries all three).
    static bool lockedIn(const ILevelData& record, int mode) {
        switch (mode) {
        case 0:
            return record.lockedImageMode();
        case 1:
            return record.lockedWordMode();
        case 2:
            return record.lockedLetterMode();
        default:
            return true;
        }
    }
    static void setLockedIn(ILevelData& record, int mode, bool locked) {
        switch (mode) {
        case 0:
            record.setLockedImageMode(locked);
            break;
        case 1:
            record.setLockedWordMode(locked);
            break;
        case 2:
            record.setLockedLetterMode(locked);
            break;
        default:
            break;
        }
    }
};

} // namespace kivora::lumenfind

#pragma once
// The result of a completed play, passed from the level to the level-complete screen.

#include <optional>
#include <string>

namespace kivora::lumenfind {

struct ScoreRecord {
    int timeBonus = 0;
    int levelBonus = 0;
    int score = 0;
    int starsEarned = 1;
    // Set only with three stars: the display name of the power-up won.
    std::optional<std::string> randomPowerupName;

    bool operator==(const ScoreRecord&) const = default;
};

} // namespace kivora::lumenfind

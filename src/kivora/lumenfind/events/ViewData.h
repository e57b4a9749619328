#pragma once
// The data a screen change carries: only the fields that its event type uses are set.

#include "kivora/lumenfind/events/ScoreRecord.h"

#include <memory>
#include <optional>
#include <string>

namespace kivora::lumenfind {

class ILevelData;

struct ViewData {
    std::shared_ptr<ILevelData> levelData;   // GAME_VIEW
    std::optional<int> mode;                 // LEVEL_SELECT_VIEW
    std::optional<ScoreRecord> scoreRecord;  // LEVEL_COMPLETE_VIEW
    std::optional<int> id;                   // LEVEL_FAILED_VIEW (set by the view handler)
    std::string state;                       // PROMO_END_VIEW
    std::optional<int> promoNum;             // PROMO_END_VIEW
    std::optional<std::string> installDate;  // the rewards screen
};

} // namespace kivora::lumenfind

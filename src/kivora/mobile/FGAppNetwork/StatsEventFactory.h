#pragma once
// The records of the usage statistics, as the maker's server reads them.

#include "kivora/mobile/FGAppNetwork/OfflineMark.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace kivora::mobile {

class StatsEventFactory {
public:
    static nlohmann::json createActionEvent(const std::string& name,
                                            const std::optional<std::string>& detail = {});
    static nlohmann::json createStartLevelEvent(const std::string& levelName);
    static nlohmann::json createFinishLevelEvent(const std::string& levelName, int score, int stars,
                                                 bool lastLevel);
    static nlohmann::json createOverflowEvent(int time);
    static nlohmann::json createOfflineEvent(const OfflineMark& mark);
    static nlohmann::json createTimeEvent(int time);
};

} // namespace kivora::mobile

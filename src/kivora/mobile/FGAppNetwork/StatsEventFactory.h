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

    // A session record read back from the statistics file, rebuilt from its known members when it
    // is of a kind a session holds (action, level start, level end, overflow), its texts are texts,
    // its numbers 32-bit whole numbers and its time, when present, 0 or more; nothing otherwise.
    static std::optional<nlohmann::json> restoreRecord(const nlohmann::json& record);
};

} // namespace kivora::mobile

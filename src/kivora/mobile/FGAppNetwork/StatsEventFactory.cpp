#include "kivora/mobile/FGAppNetwork/StatsEventFactory.h"

namespace kivora::mobile {

using json = nlohmann::json;

json StatsEventFactory::createActionEvent(const std::string& name, const std::optional<std::string>& detail) {
    json params = json::array({name});
    if (detail) params.push_back(*detail);
    return {{"event", "action"}, {"str_params", params}};
}

json StatsEventFactory::createStartLevelEvent(const std::string& levelName) {
    return {{"event", "start_level"}, {"str_params", json::array({levelName})}};
}

json StatsEventFactory::createFinishLevelEvent(const std::string& levelName, int score, int stars,
                                               bool lastLevel) {
    json names = json::array({levelName});
    if (lastLevel) names.push_back("final level");
    return {{"event", "finish_level"}, {"str_params", names}, {"int_params", json::array({score, stars})}};
}

json StatsEventFactory::createOverflowEvent(int time) {
    return {{"event", "overflow"}, {"time", time}};
}

json StatsEventFactory::createOfflineEvent(const OfflineMark& mark) {
    return {{"event", "offline"},
            {"int_params", json::array({mark.offlineSessions, mark.offlineSessionsLen,
                                        mark.offlineSessionsMin, mark.offlineSessionsMax})},
            {"time", 0}};
}

json StatsEventFactory::createTimeEvent(int time) {
    return {{"event", "time"}, {"int_params", json::array({time})}, {"time", time}};
}

} // namespace kivora::mobile

/*
 * Builds the JSON records of the statistics and checks those read back from the file. The create
 * functions give each record an "event" kind with its texts and numbers in lists whose order
 * carries the meaning. Most leave out "time", which the session adds when it stores the record,
 * while restoreRecord rebuilds a saved record or rejects it whole.
 */
#include "kivora/mobile/FGAppNetwork/StatsEventFactory.h"

#include "platform/store/JsonNumber.h"

#include <cstdint>

namespace kivora::mobile {

using json = nlohmann::json;

namespace {
// Whether the member, when present, is a list whose every element passes.
template <typename Check> bool listOf(const json& record, const char* key, Check check) {
    auto it = record.find(key);
    // A missing list passes, since some kinds have no texts or no numbers.
    if (it == record.end()) return true;
    if (!it->is_array()) return false;
    for (const auto& v : *it)
        if (!check(v)) return false;
    return true;
}
} // namespace

std::optional<json> StatsEventFactory::restoreRecord(const json& record) {
    if (!record.is_object()) return std::nullopt;
    auto event = record.find("event");
    if (event == record.end() || !event->is_string()) return std::nullopt;
    const std::string& kind = event->get_ref<const std::string&>();
    // The "time" and "offline" kinds are refused because they are made while a call is being built
    // and are not stored in a session.
    if (kind != "action" && kind != "start_level" && kind != "finish_level" && kind != "overflow")
        return std::nullopt;
    const bool texts = listOf(record, "str_params", [](const json& v) { return v.is_string(); });
    const bool numbers = listOf(record, "int_params", [](const json& v) {
        return platform::JsonNumber::toInt<std::int32_t>(v).has_value();
    });
    if (!texts || !numbers) return std::nullopt;

    // Building a new object leaves unknown members behind instead of passing them on to the
    // server.
    json restored = {{"event", kind}};
    if (record.contains("str_params")) restored["str_params"] = record["str_params"];
    if (record.contains("int_params")) {
        json list = json::array();
        // The dereference relies on the check above, which found that each element converts.
        for (const auto& v : record["int_params"])
            list.push_back(*platform::JsonNumber::toInt<std::int32_t>(v));
        restored["int_params"] = std::move(list);
    }
    if (record.contains("time")) {
        auto time = platform::JsonNumber::toInt<std::int32_t>(record["time"]);
        if (!time || *time < 0) return std::nullopt;
        restored["time"] = *time;
    }
    return restored;
}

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
    // The last level is marked by a second text, so the list has one or two entries.
    json names = json::array({levelName});
    if (lastLevel) names.push_back("final level");
    return {{"event", "finish_level"}, {"str_params", names}, {"int_params", json::array({score, stars})}};
}

json StatsEventFactory::createOverflowEvent(int time) {
    return {{"event", "overflow"}, {"time", time}};
}

// The numbers go in the order count, total, shortest, longest: sessions of 30 and 90 seconds give
// 2, 120, 30, 90.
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

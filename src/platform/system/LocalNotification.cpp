/*
 * Turns a reminder into a JSON object and back. Both directions spell the same field names, so a
 * field added or renamed in one must change in the other. Reading is lenient: it starts from a
 * default reminder and replaces a field only when the JSON value has the fitting type.
 */
#include "platform/system/LocalNotification.h"

namespace platform {

namespace {
template <typename T> void read(const nlohmann::json& json, const char* field, T& out) {
    auto it = json.find(field);
    if (it == json.end()) return;
    if constexpr (std::is_same_v<T, std::string>) {
        if (it->is_string()) out = it->template get<std::string>();
    } else if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean()) out = it->template get<bool>();
    } else {
        // Only whole numbers count: 1.5 or "3" leaves the default.
        if (it->is_number_integer()) out = it->template get<T>();
    }
}
} // namespace

nlohmann::json LocalNotification::toJson() const {
    return nlohmann::json{{"actionLabel", actionLabel},
                          {"body", body},
                          {"title", title},
                          {"iconType", iconType},
                          {"playSound", playSound},
                          {"vibrate", vibrate},
                          {"numberAnnotation", numberAnnotation},
                          {"fireDate", fireDate},
                          {"actionData", actionData}};
}

LocalNotification LocalNotification::fromJson(const nlohmann::json& json) {
    LocalNotification n;
    // An array, a string or null gives an all-default reminder.
    if (!json.is_object()) return n;
    read(json, "actionLabel", n.actionLabel);
    read(json, "body", n.body);
    read(json, "title", n.title);
    read(json, "iconType", n.iconType);
    read(json, "playSound", n.playSound);
    read(json, "vibrate", n.vibrate);
    read(json, "numberAnnotation", n.numberAnnotation);
    read(json, "fireDate", n.fireDate);
    // Taken over unchecked, so it may be any JSON type, null included.
    if (auto it = json.find("actionData"); it != json.end()) n.actionData = *it;
    return n;
}

} // namespace platform

#pragma once
// One local reminder as the game builds it: texts, sound and vibration, badge, fire time, action data.

#include "platform/timing/Clock.h"

#include <nlohmann/json.hpp>

#include <string>

namespace platform {

struct LocalNotification {
    std::string actionLabel;
    std::string body;
    std::string title;
    std::string iconType;
    bool playSound = false;
    bool vibrate = false;
    int numberAnnotation = 0; // the badge number
    TimeMs fireDate = 0;      // wall-clock milliseconds since 1970
    nlohmann::json actionData = nlohmann::json::object();

    nlohmann::json toJson() const;
    // Missing or mistyped fields keep their defaults.
    static LocalNotification fromJson(const nlohmann::json& json);
};

} // namespace platform

#pragma once
// The reminder templates, one of which is scheduled at each launch.

#include <array>
#include <string>

namespace kivora::lumenfind {

struct NotificationTemplate {
    std::string actionLabel;
    std::string body;
    std::string title;
    std::string iconType;
};

class NotificationArray {
public:
    static inline const std::array<NotificationTemplate, 3> NotificationsArr{{
        {"Ok", "Play me, please", "Lumenfind", "alert"},
        {"Ok", "We need your help!", "Lumenfind", "alert"},
        {"Ok", "New levels available", "Lumenfind", "alert"},
    }};
};

} // namespace kivora::lumenfind

#pragma once
// Local notifications on the desktop: reminders are scheduled and cancelled by code and kept in
// "notifications.json" in the private storage (nothing is shown on this machine).

#include "platform/system/LocalNotification.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

class LocalNotifications {
public:
    static constexpr const char* FILE_NAME = "notifications.json";

    static bool isSupported() { return true; }

    // Replaces any reminder scheduled under the same code.
    void schedule(const std::string& code, const LocalNotification& notification);
    void cancel(const std::string& code);

    std::optional<LocalNotification> scheduled(const std::string& code) const;
    std::vector<std::string> codes() const;

private:
    // The reminders in the file; a broken file reads as none and is reported once per manager.
    nlohmann::json readAll() const;
    static void writeAll(const nlohmann::json& all);

    mutable bool m_reportedBrokenFile = false;
};

} // namespace platform

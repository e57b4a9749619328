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

    // While one lives, the manager's changes are held and reach the file together in one write at
    // its end (a cancel and the schedule that replaces it); the file keeps what was due until then.
    class [[nodiscard]] Batch {
    public:
        explicit Batch(LocalNotifications& manager) : m_manager(manager) { ++manager.m_batchDepth; }
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        LocalNotifications& m_manager;
    };

private:
    // The reminders in the file (or held by a batch); a broken file reads as none and is reported
    // once per manager.
    nlohmann::json readAll() const;
    void writeAll(const nlohmann::json& all);
    static void writeFile(const nlohmann::json& all);

    mutable bool m_reportedBrokenFile = false;
    int m_batchDepth = 0;
    std::optional<nlohmann::json> m_held;
};

} // namespace platform

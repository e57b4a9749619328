/*
 * Keeps reminders as one JSON object in a private file, keyed by code. Each operation loads the
 * whole object, and the changing ones write it back whole, so nothing is cached between calls and
 * separate instances see the same reminders. A missing or unusable file counts as an empty object.
 */
#include "platform/system/LocalNotifications.h"

#include "platform/files/Files.h"
#include "platform/log/Log.h"

namespace platform {

namespace {
constexpr const char* TAG = "LocalNotifications";
}

// The file is read and written around every change, so that it is the one record of what is due.
nlohmann::json LocalNotifications::readAll() {
    auto text = Files::readPrivate(FILE_NAME);
    if (!text) return nlohmann::json::object();
    // With exceptions off, broken text comes back as a discarded value, which the next check
    // catches.
    auto parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Log::warning(TAG, std::string(FILE_NAME) + " is not a JSON object; no reminders are scheduled");
        return nlohmann::json::object();
    }
    return parsed;
}

void LocalNotifications::writeAll(const nlohmann::json& all) {
    // The replace handler substitutes invalid UTF-8 in a text; the default one would throw here.
    if (!Files::writePrivate(FILE_NAME, all.dump(2, ' ', false, nlohmann::json::error_handler_t::replace))) {
        Log::warning(TAG, std::string("could not write ") + FILE_NAME);
    }
}

void LocalNotifications::schedule(const std::string& code, const LocalNotification& notification) {
    auto all = readAll();
    all[code] = notification.toJson();
    writeAll(all);
    Log::debug(TAG, "scheduled \"" + code + "\" at " + std::to_string(notification.fireDate));
}

void LocalNotifications::cancel(const std::string& code) {
    auto all = readAll();
    // An unknown code leaves the file untouched.
    if (all.erase(code) > 0) writeAll(all);
}

std::optional<LocalNotification> LocalNotifications::scheduled(const std::string& code) const {
    const auto all = readAll();
    auto it = all.find(code);
    if (it == all.end()) return std::nullopt;
    return LocalNotification::fromJson(*it);
}

std::vector<std::string> LocalNotifications::codes() const {
    std::vector<std::string> out;
    const auto all = readAll();
    // Codes come in sorted order, not in the order of scheduling.
    for (const auto& [code, value] : all.items())
        out.push_back(code);
    return out;
}

} // namespace platform

/*
 * Keeps reminders as one JSON object in a private file, keyed by code. A change reads the whole
 * object, edits its copy and writes it back. While a Batch is open the changed object stays in
 * memory, where later reads find it, and the outermost Batch writes it out once when it ends.
 */
#include "platform/system/LocalNotifications.h"

#include "platform/files/Files.h"
#include "platform/files/PrivateFile.h"
#include "platform/log/Log.h"

namespace platform {

namespace {
constexpr const char* TAG = "LocalNotifications";
}

// The file is read and written around every change, so that it is the one record of what is due.
nlohmann::json LocalNotifications::readAll() const {
    if (m_held) return *m_held;
    auto read = PrivateFile::readPrivateJson(FILE_NAME, PrivateFile::RECORDS_CAP);
    if (read.status == JsonRead::Status::Missing) return nlohmann::json::object();
    if (read.ok() && read.value.is_object()) return std::move(read.value);
    // Warns once per manager; the broken file then reads as empty, so the next schedule replaces
    // its content.
    if (!m_reportedBrokenFile)
        Log::warning(TAG, std::string(FILE_NAME) + " " + (read.ok() ? "is not a JSON object" : read.problem) +
                              "; no reminders are scheduled");
    m_reportedBrokenFile = true;
    return nlohmann::json::object();
}

void LocalNotifications::writeAll(const nlohmann::json& all) {
    if (m_batchDepth > 0)
        m_held = all;
    else
        writeFile(all);
}

LocalNotifications::Batch::~Batch() {
    // Going from depth 2 to 1 leaves the held object to the outer batch; at 0 with nothing held,
    // the file stays untouched.
    if (--m_manager.m_batchDepth > 0 || !m_manager.m_held) return;
    writeFile(*m_manager.m_held);
    m_manager.m_held.reset();
}

void LocalNotifications::writeFile(const nlohmann::json& all) {
    // Invalid UTF-8 is replaced because dump would otherwise throw, and this also runs inside the
    // Batch destructor.
    if (!Files::writePrivate(FILE_NAME, all.dump(2, ' ', false, nlohmann::json::error_handler_t::replace))) {
        Log::warning(TAG, std::string("could not write ") + FILE_NAME);
    }
}

void LocalNotifications::schedule(const std::string& code, const LocalNotification& notification) {
    auto all = readAll();
    // A code that is already scheduled gets its reminder replaced.
    all[code] = notification.toJson();
    writeAll(all);
    Log::debug(TAG, "scheduled \"" + code + "\" at " + std::to_string(notification.fireDate));
}

void LocalNotifications::cancel(const std::string& code) {
    auto all = readAll();
    // An unknown code erases nothing and causes no write.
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
    for (const auto& [code, value] : all.items())
        out.push_back(code);
    return out;
}

} // namespace platform

#pragma once
// One statistics session: its server id, its records, and its length in seconds of activity.

#include "platform/timing/Clock.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kivora::mobile {

class SessionStats {
public:
    static constexpr std::size_t MAX_LOG_LEN = 100;
    static constexpr std::size_t TRANSMIT_LEN = 1;
    static constexpr int MAX_USER_PAUSE = 600;

    // A session beginning now (monotonic clock time).
    explicit SessionStats(platform::TimeMs startTime);
    // A session read back from the statistics file: no start time.
    SessionStats(int time, std::optional<std::string> sid, std::vector<nlohmann::json> events);

    std::optional<std::string> sid;
    std::vector<nlohmann::json> events;
    // Seconds from the start to the latest activity.
    int time = 0;

    bool isOffline() const { return !sid; }
    std::optional<platform::TimeMs> startTime() const { return m_startTime; }
    // Tells sessions apart even when neither has an id.
    std::uint64_t serial() const { return m_serial; }

    // Stamps and keeps the record (none: an activity ping). False when the session has expired:
    // more than MAX_USER_PAUSE seconds since its latest activity.
    bool addEvent(const std::optional<nlohmann::json>& record);
    // Drops the first n records (those a successful log delivered).
    void removeFront(std::size_t n);

private:
    std::optional<platform::TimeMs> m_startTime;
    std::uint64_t m_serial;
};

} // namespace kivora::mobile

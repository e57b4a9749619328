#pragma once
// Counters of the sessions that never got a server id: how many, their total, shortest and longest.

#include <cstdint>

namespace kivora::mobile {

class OfflineMark {
public:
    std::int32_t offlineSessions = 0;
    std::int32_t offlineSessionsLen = 0;
    std::int32_t offlineSessionsMin = 0;
    std::int32_t offlineSessionsMax = 0;

    bool isEmpty() const { return offlineSessions == 0; }
    void clear() { *this = OfflineMark(); }
    // Counts one more session of that many seconds.
    void commitSession(std::int32_t seconds);
    // Adds another set of counters; an empty one changes nothing.
    void mergeMark(const OfflineMark& other);

    bool operator==(const OfflineMark&) const = default;
};

} // namespace kivora::mobile

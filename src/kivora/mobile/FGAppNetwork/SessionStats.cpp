/*
 * Measures one session's length in seconds and collects its records. Activity reaches addEvent,
 * which either refuses it because the pause was too long or moves the length forward and stores
 * the stamped record.
 */
#include "kivora/mobile/FGAppNetwork/SessionStats.h"

#include "kivora/mobile/FGAppNetwork/StatsEventFactory.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace kivora::mobile {

namespace {
std::uint64_t nextSerial() {
    static std::uint64_t serial = 0;
    return ++serial;
}
} // namespace

SessionStats::SessionStats(platform::TimeMs startTime) : m_startTime(startTime), m_serial(nextSerial()) {}

SessionStats::SessionStats(int time, std::optional<std::string> sid, std::vector<nlohmann::json> events)
    : sid(std::move(sid)), events(std::move(events)), time(time), m_serial(nextSerial()) {}

bool SessionStats::addEvent(const std::optional<nlohmann::json>& record) {
    // Real elapsed time, suspension included (the game clock skips a suspension), and monotonic: a
    // change of the system time neither ends the session nor goes back.
    const platform::TimeMs now = platform::Clock::current().realNow();
    platform::TimeMs elapsed = now - m_startTime.value_or(now);
    long long t = std::llround(static_cast<double>(std::max<platform::TimeMs>(elapsed, 0)) / 1000.0);
    t = std::min<long long>(t, INT_MAX);
    // A refusal leaves time as it was, so the idle gap never counts as session length. With time
    // at 100, activity at second 700 is accepted and at 701 refused.
    if (t - time > MAX_USER_PAUSE) return false;
    time = static_cast<int>(t);
    if (!record) return true;
    // The last place is kept for the overflow record: the 99th record is stored, the next becomes
    // the overflow mark, and later ones are dropped until removeFront makes room.
    if (events.size() + 1 < MAX_LOG_LEN) {
        nlohmann::json stamped = *record;
        stamped["time"] = time;
        events.push_back(std::move(stamped));
    } else if (events.size() + 1 == MAX_LOG_LEN) {
        events.push_back(StatsEventFactory::createOverflowEvent(time));
    }
    return true;
}

void SessionStats::removeFront(std::size_t n) {
    events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(std::min(n, events.size())));
}

} // namespace kivora::mobile

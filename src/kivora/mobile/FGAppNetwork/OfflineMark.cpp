#include "kivora/mobile/FGAppNetwork/OfflineMark.h"

#include <algorithm>
#include <limits>

namespace kivora::mobile {

namespace {
// Counters restored from a file may be anything; they saturate instead of overflowing.
std::int32_t saturatingAdd(std::int32_t a, std::int32_t b) {
    std::int64_t sum = std::int64_t(a) + std::int64_t(b);
    sum = std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(sum);
}
} // namespace

void OfflineMark::commitSession(std::int32_t seconds) {
    if (isEmpty()) {
        offlineSessionsMin = seconds;
        offlineSessionsMax = seconds;
    } else {
        offlineSessionsMin = std::min(offlineSessionsMin, seconds);
        offlineSessionsMax = std::max(offlineSessionsMax, seconds);
    }
    offlineSessions = saturatingAdd(offlineSessions, 1);
    offlineSessionsLen = saturatingAdd(offlineSessionsLen, seconds);
}

void OfflineMark::mergeMark(const OfflineMark& other) {
    // An empty set's shortest and longest are 0, not sessions: taking them would spoil ours.
    if (other.isEmpty()) return;
    if (isEmpty()) {
        offlineSessionsMin = other.offlineSessionsMin;
        offlineSessionsMax = other.offlineSessionsMax;
    } else {
        offlineSessionsMin = std::min(offlineSessionsMin, other.offlineSessionsMin);
        offlineSessionsMax = std::max(offlineSessionsMax, other.offlineSessionsMax);
    }
    offlineSessions = saturatingAdd(offlineSessions, other.offlineSessions);
    offlineSessionsLen = saturatingAdd(offlineSessionsLen, other.offlineSessionsLen);
}

} // namespace kivora::mobile

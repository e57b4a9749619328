#pragma once
// What the one statistics request in flight carries: its session, how many records, its counters.

#include "kivora/mobile/FGAppNetwork/OfflineMark.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kivora::mobile {

class LogMark {
public:
    // The session id the request was sent under (a log's session, or the old session of an init).
    std::optional<std::string> sid;
    // How many of the session's records a log covers.
    std::size_t posIdx = 0;
    // The request id.
    std::optional<std::string> transaction;
    // The offline counters an init carries.
    std::optional<OfflineMark> offline;
    // Which session the request was sent for (a log's or an init's), so that its answer never lands
    // on a later session that happens to have the same id, or none.
    std::uint64_t session = 0;

    bool isEmpty() const { return !sid && !offline; }
    void clear() { *this = LogMark(); }
};

} // namespace kivora::mobile

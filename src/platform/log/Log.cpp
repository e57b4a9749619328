/*
 * Sends a log line to the installed sink or, without one, to standard error when its level reaches
 * the minimum. One mutex guards both settings.
 */
#include "platform/log/Log.h"

#include <cstdio>
#include <mutex>

namespace platform {

namespace {
struct LogState {
    std::mutex mutex;
    Log::Sink sink;
    LogLevel minimum = LogLevel::Info;
};

LogState& state() {
    static LogState s;
    return s;
}

const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}
} // namespace

void Log::write(LogLevel level, std::string_view tag, std::string_view message) {
    auto& s = state();
    Sink sink;
    {
        std::lock_guard lock(s.mutex);
        sink = s.sink;
        // The minimum counts only without a sink: a sink gets Debug lines even while the minimum
        // is Info.
        if (!sink && level < s.minimum) return;
    }
    // Runs on a copy with the mutex released, so a sink may itself log or call setSink without
    // deadlock.
    if (sink) {
        sink(level, tag, message);
        return;
    }
    std::fprintf(stderr, "[%s] %.*s: %.*s\n", levelName(level), static_cast<int>(tag.size()), tag.data(),
                 static_cast<int>(message.size()), message.data());
}

void Log::setSink(Sink sink) {
    std::lock_guard lock(state().mutex);
    state().sink = std::move(sink);
}

void Log::setMinimumLevel(LogLevel level) {
    std::lock_guard lock(state().mutex);
    state().minimum = level;
}

} // namespace platform

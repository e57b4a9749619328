#pragma once
// Process-wide log lines: debug traces, warnings about bad input, errors caught at handler boundaries.

#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view tag, std::string_view message)>;

    static void write(LogLevel level, std::string_view tag, std::string_view message);

    static void debug(std::string_view tag, std::string_view message) { write(LogLevel::Debug, tag, message); }
    static void info(std::string_view tag, std::string_view message) { write(LogLevel::Info, tag, message); }
    static void warning(std::string_view tag, std::string_view message) { write(LogLevel::Warning, tag, message); }
    static void error(std::string_view tag, std::string_view message) { write(LogLevel::Error, tag, message); }

    // Replaces where lines go (tests capture them); an empty sink restores standard error.
    static void setSink(Sink sink);
    // Lines below this level are dropped (default: Info; the application's debug switch lowers it).
    static void setMinimumLevel(LogLevel level);
};

} // namespace platform

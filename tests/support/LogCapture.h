#pragma once
// Collects the log lines written while it lives (tests check that bad input was reported).

#include "platform/log/Log.h"

#include <mutex>
#include <string>
#include <vector>

namespace platform::test {

class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string tag;
        std::string message;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> lines() const;
    // Lines at Warning or above.
    std::size_t problemCount() const;
    bool contains(const std::string& text) const;
    void clear();

private:
    mutable std::mutex m_mutex;
    std::vector<Line> m_lines;
};

} // namespace platform::test

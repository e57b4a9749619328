/*
 * Installs a log sink that copies each line into a vector, which the queries read under the same
 * mutex, so lines may arrive from other threads.
 */
#include "LogCapture.h"

namespace platform::test {

LogCapture::LogCapture() {
    Log::setSink([this](LogLevel level, std::string_view tag, std::string_view message) {
        std::lock_guard lock(m_mutex);
        // The views may not outlive the call, so their text is copied.
        m_lines.push_back({level, std::string(tag), std::string(message)});
    });
}

LogCapture::~LogCapture() {
    // The sink captured this object and must go before it does.
    Log::setSink({});
}

std::vector<LogCapture::Line> LogCapture::lines() const {
    std::lock_guard lock(m_mutex);
    return m_lines;
}

std::size_t LogCapture::problemCount() const {
    std::lock_guard lock(m_mutex);
    std::size_t n = 0;
    for (const auto& line : m_lines)
        if (line.level >= LogLevel::Warning) ++n;
    return n;
}

bool LogCapture::contains(const std::string& text) const {
    std::lock_guard lock(m_mutex);
    for (const auto& line : m_lines)
        if (line.message.find(text) != std::string::npos) return true;
    return false;
}

void LogCapture::clear() {
    std::lock_guard lock(m_mutex);
    m_lines.clear();
}

} // namespace platform::test

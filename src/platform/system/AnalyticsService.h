#pragma once
// The analytics service as the game calls it: supported test, session-continue time, session start
// with a key, named events with parameters. The application registers one in the bean context (the
// desktop's unsupported stand-in) and hands it to the network library.

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace platform {

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    virtual bool isSupported() const = 0;
    virtual void setSessionContinueSeconds(int seconds) = 0;
    virtual void startSession(const std::string& key) = 0;
    virtual void logEvent(const std::string& name,
                          const nlohmann::json& params = nlohmann::json::object()) = 0;
};

} // namespace platform

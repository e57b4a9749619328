#pragma once
// The desktop's analytics service: not supported; whatever reaches it goes to the debug log only.

#include "platform/system/AnalyticsService.h"

namespace platform {

class UnsupportedAnalyticsService : public AnalyticsService {
public:
    bool isSupported() const override { return false; }
    void setSessionContinueSeconds(int seconds) override;
    void startSession(const std::string& key) override;
    void logEvent(const std::string& name, const nlohmann::json& params = nlohmann::json::object()) override;
};

} // namespace platform

#include "platform/system/UnsupportedAnalyticsService.h"

#include "platform/log/Log.h"

namespace platform {

namespace {
constexpr const char* TAG = "Analytics";
}

void UnsupportedAnalyticsService::setSessionContinueSeconds(int seconds) {
    Log::debug(TAG, "session continue time " + std::to_string(seconds) + " s");
}

void UnsupportedAnalyticsService::startSession(const std::string&) {
    // The key is a build setting and stays out of the log.
    Log::debug(TAG, "session start");
}

void UnsupportedAnalyticsService::logEvent(const std::string& name, const nlohmann::json& params) {
    Log::debug(TAG, name + " " + params.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

} // namespace platform

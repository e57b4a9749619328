/*
 * Answers video-ad requests on a machine without such a service: each one only leaves a debug
 * line, and playing reports that nothing started.
 */
#include "platform/system/UnsupportedVideoAdService.h"

#include "platform/log/Log.h"

namespace platform {

void UnsupportedVideoAdService::create(const std::vector<std::string>& appIds) {
    Log::debug("VideoAds", "no video-ad service on this device (" + std::to_string(appIds.size()) + " ids)");
}

bool UnsupportedVideoAdService::playRewarded(bool) {
    Log::debug("VideoAds", "no video-ad service on this device: no video plays");
    return false;
}

} // namespace platform

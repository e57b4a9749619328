/*
 * Holds the process-wide video-ad service and creates the unsupported one on demand. Because the
 * slot is checked at every request, installing null simply brings a fresh unsupported service at
 * the next one.
 */
#include "platform/system/VideoAdService.h"

#include "platform/system/UnsupportedVideoAdService.h"

namespace platform {

namespace {
std::shared_ptr<VideoAdService>& instance() {
    static std::shared_ptr<VideoAdService> service;
    return service;
}
} // namespace

VideoAdService& VideoAdService::current() {
    return *currentShared();
}

std::shared_ptr<VideoAdService> VideoAdService::currentShared() {
    auto& service = instance();
    if (!service) service = std::make_shared<UnsupportedVideoAdService>();
    return service;
}

void VideoAdService::setCurrent(std::shared_ptr<VideoAdService> service) {
    instance() = std::move(service);
}

} // namespace platform

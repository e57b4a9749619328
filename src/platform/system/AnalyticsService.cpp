#include "platform/system/AnalyticsService.h"

#include "platform/system/UnsupportedAnalyticsService.h"

namespace platform {

namespace {
std::shared_ptr<AnalyticsService>& instance() {
    static std::shared_ptr<AnalyticsService> service;
    return service;
}
} // namespace

AnalyticsService& AnalyticsService::current() {
    return *currentShared();
}

std::shared_ptr<AnalyticsService> AnalyticsService::currentShared() {
    auto& service = instance();
    if (!service) service = std::make_shared<UnsupportedAnalyticsService>();
    return service;
}

void AnalyticsService::setCurrent(std::shared_ptr<AnalyticsService> service) {
    instance() = std::move(service);
}

} // namespace platform

#pragma once
// The desktop's video-ad service: not supported, never has an ad, never sends the finished notice.

#include "platform/system/VideoAdService.h"

namespace platform {

class UnsupportedVideoAdService : public VideoAdService {
public:
    bool isSupported() const override { return false; }
    void create(const std::vector<std::string>& appIds) override;
    bool isAdAvailable() const override { return false; }
    bool playRewarded(bool showClose) override;
};

} // namespace platform

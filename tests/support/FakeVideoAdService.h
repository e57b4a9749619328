#pragma once
// A video-ad service for tests: supported and with an ad by default; finishAd() sends the
// ad-finished notice to every listener registered at that moment.

#include "platform/system/VideoAdService.h"

#include <string>
#include <vector>

namespace platform::test {

class FakeVideoAdService : public VideoAdService {
public:
    bool isSupported() const override { return supported; }
    void create(const std::vector<std::string>& appIds) override {
        createdWith = appIds;
        ++createCount;
    }
    bool isAdAvailable() const override { return supported && available; }
    bool playRewarded(bool showClose) override {
        playArguments.push_back(showClose);
        return isAdAvailable();
    }

    void finishAd() {
        VideoAdEvent finished(VideoAdEvent::AD_FINISHED);
        dispatchEvent(finished);
    }

    bool supported = true;
    bool available = true;
    int createCount = 0;
    std::vector<std::string> createdWith;
    std::vector<bool> playArguments;
};

} // namespace platform::test

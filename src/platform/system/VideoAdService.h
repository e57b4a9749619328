#pragma once
// The video-advertising service as the game calls it; its ad-finished notice reaches every listener
// registered when it is sent. The application registers one in the bean context (the desktop's
// unsupported stand-in); tests register their fakes instead.

#include "platform/events/EventDispatcher.h"
#include "platform/system/VideoAdEvent.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class VideoAdService : public EventDispatcher {
public:
    virtual bool isSupported() const = 0;
    virtual void create(const std::vector<std::string>& appIds) = 0;
    virtual bool isAdAvailable() const = 0;
    // Starts a rewarded video; false when none could start.
    virtual bool playRewarded(bool showClose) = 0;
};

} // namespace platform

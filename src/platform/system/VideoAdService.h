#pragma once
// The video-advertising service as the game calls it; its ad-finished notice reaches every listener
// registered when it is sent. The desktop has the unsupported stand-in; tests install fakes.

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

    // The process-wide service (the desktop stand-in until another is installed).
    static VideoAdService& current();
    static std::shared_ptr<VideoAdService> currentShared();
    // Null puts the desktop stand-in back.
    static void setCurrent(std::shared_ptr<VideoAdService> service);
};

} // namespace platform

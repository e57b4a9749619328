#pragma once
// Notices of the video-ad service; the game only listens for the end of a watched video.

#include "platform/events/Event.h"

namespace platform {

class VideoAdEvent : public Event {
public:
    static constexpr const char* AD_FINISHED = "adFinished";
    using Event::Event;
};

} // namespace platform

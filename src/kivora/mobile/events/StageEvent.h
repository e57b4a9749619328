#pragma once
// The application going to the background or coming back, sent on the bus with the stage.

#include "platform/events/Event.h"

#include <memory>
#include <string>

namespace platform {
class Stage;
}

namespace kivora::mobile {

class StageEvent : public platform::Event {
public:
    static constexpr const char* APPLICATION_ACTIVATE = "applicationActivate";
    static constexpr const char* APPLICATION_DEACTIVATE = "applicationDeactivate";
    static constexpr const char* ORIENTATION_CHANGE = "orientationChange";

    StageEvent(std::string type, std::shared_ptr<platform::Stage> stage)
        : Event(std::move(type), false, false), stage(std::move(stage)) {}

    std::shared_ptr<platform::Stage> stage;

    // A desktop window is always landscape.
    std::string orientation() const { return "default"; }
    std::string deviceOrientation() const { return "default"; }
};

} // namespace kivora::mobile

#pragma once
// The notice of a picture that finished loading (with its source size) or failed to load.

#include "platform/events/Event.h"

#include <string>

namespace platform {

class PictureEvent : public Event {
public:
    static constexpr const char* READY = "complete";
    static constexpr const char* FAILED = "ioError";

    PictureEvent(std::string type, std::string source, int width, int height, std::string error = {})
        : Event(std::move(type)), source(std::move(source)), width(width), height(height),
          error(std::move(error)) {}

    std::string source;
    int width;
    int height;
    std::string error;
};

} // namespace platform

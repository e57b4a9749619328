#pragma once
// A status notice from a native extension: a code and a level text, as the extension sends them.

#include "platform/events/Event.h"

#include <string>

namespace platform {

class ExtensionStatusEvent : public Event {
public:
    static constexpr const char* STATUS = "status";

    ExtensionStatusEvent(std::string code, std::string level)
        : Event(STATUS), code(std::move(code)), level(std::move(level)) {}

    std::string code;
    std::string level;
};

} // namespace platform

#pragma once
// Keys and typed text on the display tree: sent to the object that has the focus (else the stage)
// and bubbling up to the stage.

#include "platform/events/Event.h"

#include <string>

namespace platform {

class KeyboardEvent : public Event {
public:
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";

    KeyboardEvent(std::string type, int keyCode) : Event(std::move(type), true, true), keyCode(keyCode) {}

    // The SDL key code (SDLK_BACKSPACE, SDLK_RETURN, ...).
    int keyCode;
};

class TextEvent : public Event {
public:
    static constexpr const char* TEXT_INPUT = "textInput";

    explicit TextEvent(std::string text) : Event(TEXT_INPUT, true, true), text(std::move(text)) {}

    // UTF-8 text as typed.
    std::string text;
};

} // namespace platform

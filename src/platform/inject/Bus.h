#pragma once
// The central event bus: handlers registered by event type with a priority (higher first, ties in
// registration order). Removal during a dispatch is safe; errors stop at the handler boundary.

#include "platform/events/EventDispatcher.h"

namespace platform {

class Bus : public EventDispatcher {
public:
    [[nodiscard]] Connection addHandler(const std::string& type, Listener handler, int priority = 0) {
        return addEventListener(type, std::move(handler), ListenerOptions::withPriority(priority));
    }
    template <typename E, typename F>
    [[nodiscard]] Connection handle(const std::string& type, F&& fn, int priority = 0) {
        return on<E>(type, std::forward<F>(fn), ListenerOptions::withPriority(priority));
    }
    bool dispatch(Event& event) { return dispatchEvent(event); }
};

} // namespace platform

#pragma once
// The base of every event: a type string, flags, and the propagation state a dispatch works on.

#include <memory>
#include <string>

namespace platform {

class EventDispatcher;

enum class EventPhase { None = 0, Capturing = 1, AtTarget = 2, Bubbling = 3 };

class Event {
public:
    explicit Event(std::string type, bool bubbles = false, bool cancelable = false)
        : m_type(std::move(type)), m_bubbles(bubbles), m_cancelable(cancelable) {}
    virtual ~Event() = default;
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;

    const std::string& type() const { return m_type; }
    bool bubbles() const { return m_bubbles; }
    bool cancelable() const { return m_cancelable; }

    // Valid only while the event is being dispatched.
    EventDispatcher* target() const { return m_target; }
    EventDispatcher* currentTarget() const { return m_currentTarget; }
    EventPhase eventPhase() const { return m_phase; }

    void stopPropagation() { m_stopped = true; }
    void stopImmediatePropagation() {
        m_stopped = true;
        m_stoppedImmediate = true;
    }
    void preventDefault() {
        if (m_cancelable) m_defaultPrevented = true;
    }
    bool isDefaultPrevented() const { return m_defaultPrevented; }
    bool propagationStopped() const { return m_stopped; }
    bool immediatePropagationStopped() const { return m_stoppedImmediate; }

    // Dispatch bookkeeping, used by dispatchers (the display tree sets these per phase).
    void setTarget(EventDispatcher* target) { m_target = target; }
    void setCurrentTarget(EventDispatcher* current) { m_currentTarget = current; }
    void setEventPhase(EventPhase phase) { m_phase = phase; }
    // Clears the per-dispatch state so that one event object can be sent again.
    void resetPropagation() {
        m_stopped = m_stoppedImmediate = false;
        m_target = m_currentTarget = nullptr;
        m_phase = EventPhase::None;
    }

private:
    std::string m_type;
    bool m_bubbles;
    bool m_cancelable;
    bool m_stopped = false;
    bool m_stoppedImmediate = false;
    bool m_defaultPrevented = false;
    EventDispatcher* m_target = nullptr;
    EventDispatcher* m_currentTarget = nullptr;
    EventPhase m_phase = EventPhase::None;
};

// An event with one payload value; enough for most notices ("scoreChange" with the new value).
template <typename T>
class DataEvent : public Event {
public:
    DataEvent(std::string type, T data, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), data(std::move(data)) {}
    T data;
};

} // namespace platform

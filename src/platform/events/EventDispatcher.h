#pragma once
// Listeners by event type with priority, capture flag and weak owner; dispatch walks a snapshot.

#include "platform/events/Connection.h"
#include "platform/events/Event.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

struct ListenerOptions {
    int priority = 0;        // higher runs first; ties in the order of adding
    bool useCapture = false; // display tree: listen in the capture phase
    // When set, the listener is skipped (and dropped) once the owner is gone.
    std::weak_ptr<const void> owner;
    bool hasOwner = false;

    static ListenerOptions withPriority(int p) {
        ListenerOptions o;
        o.priority = p;
        return o;
    }
    template <typename T>
    static ListenerOptions ownedBy(const std::shared_ptr<T>& owner, int priority = 0) {
        ListenerOptions o;
        o.owner = std::static_pointer_cast<const void>(owner);
        o.hasOwner = true;
        o.priority = priority;
        return o;
    }
};

class EventDispatcher {
public:
    using Listener = std::function<void(Event&)>;

    EventDispatcher();
    virtual ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    [[nodiscard]] Connection addEventListener(const std::string& type, Listener listener,
                                              ListenerOptions options = {});
    // Typed convenience: the listener receives the event cast to E (skipped when it is another class).
    template <typename E, typename F>
    [[nodiscard]] Connection on(const std::string& type, F&& fn, ListenerOptions options = {}) {
        return addEventListener(
            type,
            [f = std::forward<F>(fn)](Event& e) {
                if (auto* typed = dynamic_cast<E*>(&e)) f(*typed);
            },
            std::move(options));
    }

    bool hasEventListener(const std::string& type) const;
    void removeAllListeners(const std::string& type);
    void removeAllListeners();

    // Sends the event to this object's listeners. Returns false when a listener prevented the default.
    // The display tree overrides this to add the capture and bubble phases.
    virtual bool dispatchEvent(Event& event);

    // Errors escaping a listener are logged here and the dispatch goes on (the handler boundary).
    static void reportListenerError(const std::string& type, const char* what);

protected:
    // Calls the listeners of one phase on this object, in priority order over a snapshot.
    void invokeListeners(Event& event, bool capturePhase);

private:
    struct Entry {
        std::uint64_t id;
        int priority;
        bool useCapture;
        bool hasOwner;
        std::weak_ptr<const void> owner;
        Listener fn;
        bool removed = false;
    };
    using EntryList = std::vector<std::shared_ptr<Entry>>;

    void remove(const std::string& type, std::uint64_t id);

    std::unordered_map<std::string, EntryList> m_listeners;
    std::uint64_t m_nextId = 1;
    // Lets connections outlive the dispatcher safely.
    std::shared_ptr<EventDispatcher*> m_self;
};

} // namespace platform

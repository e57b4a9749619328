/*
 * Keeps listeners in one priority-sorted list per event type and calls them when an event is
 * dispatched. Each entry is shared between its list, any running snapshot and, weakly, the
 * Connection handed out, so its removed flag is how a removal reaches a dispatch already under
 * way. Connections and running dispatches also watch m_self, a shared cell holding the
 * dispatcher's address, to learn whether the dispatcher still exists. Entries whose owner has
 * expired are dropped after a dispatch has met them.
 */
#include "platform/events/EventDispatcher.h"

#include "platform/log/Assert.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <exception>

namespace platform {

EventDispatcher::EventDispatcher() : m_self(std::make_shared<EventDispatcher*>(this)) {}

EventDispatcher::~EventDispatcher() {
    *m_self = nullptr;
    // A dispatch still on the stack holds its own references to these entries, so the flag must be
    // set on them and not just the map dropped.
    for (auto& [type, list] : m_listeners)
        for (auto& e : list)
            e->removed = true;
}

Connection EventDispatcher::addEventListener(const std::string& type, Listener listener,
                                             ListenerOptions options) {
    LF_ASSERT(listener, "a listener for \"" + type + "\" has no function to call");
    auto entry = std::make_shared<Entry>();
    entry->id = m_nextId++;
    entry->priority = options.priority;
    entry->useCapture = options.useCapture;
    entry->hasOwner = options.hasOwner;
    entry->owner = std::move(options.owner);
    entry->fn = std::move(listener);

    auto& list = m_listeners[type];
    // Keep the list sorted by priority (descending), stable for equal priorities.
    auto pos = std::upper_bound(list.begin(), list.end(), entry->priority,
                                [](int p, const std::shared_ptr<Entry>& e) { return p > e->priority; });
    // The search stops at the first entry of lower priority. With 10, 5, 5, 0 in the list, a new 5
    // goes in before the 0, after both older fives.
    list.insert(pos, entry);

    std::weak_ptr<EventDispatcher*> self = m_self;
    std::weak_ptr<Entry> weakEntry = entry;
    // The captures are weak, so a Connection that is kept for long holds neither the listener
    // function nor the dispatcher alive.
    return Connection([self, weakEntry, type] {
        auto e = weakEntry.lock();
        if (!e) return;
        // Set before the list is touched, because a running snapshot still contains this entry
        // after remove() has erased it.
        e->removed = true;
        if (auto s = self.lock(); s && *s) (*s)->remove(type, e->id);
    });
}

void EventDispatcher::remove(const std::string& type, std::uint64_t id) {
    auto it = m_listeners.find(type);
    if (it == m_listeners.end()) return;
    auto& list = it->second;
    list.erase(std::remove_if(list.begin(), list.end(), [id](const auto& e) { return e->id == id; }),
               list.end());
    // Dropping the empty list keeps the map from growing with types nobody listens to.
    if (list.empty()) m_listeners.erase(it);
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    auto it = m_listeners.find(type);
    if (it == m_listeners.end()) return false;
    // An entry with a dead owner may still be stored until a dispatch sweeps it, so it is left out
    // here.
    return std::any_of(it->second.begin(), it->second.end(),
                       [](const auto& e) { return !e->removed && (!e->hasOwner || !e->owner.expired()); });
}

void EventDispatcher::removeAllListeners(const std::string& type) {
    auto it = m_listeners.find(type);
    if (it == m_listeners.end()) return;
    for (auto& e : it->second)
        e->removed = true;
    m_listeners.erase(it);
}

void EventDispatcher::removeAllListeners() {
    for (auto& [type, list] : m_listeners)
        for (auto& e : list)
            e->removed = true;
    m_listeners.clear();
}

bool EventDispatcher::dispatchEvent(Event& event) {
    event.resetPropagation();
    event.setTarget(this);
    event.setEventPhase(EventPhase::AtTarget);
    // With false, listeners registered with useCapture are passed over, even though this object is
    // the target.
    invokeListeners(event, false);
    // Only the event is touched from here on, since a listener may have destroyed this dispatcher.
    event.setCurrentTarget(nullptr);
    return !event.isDefaultPrevented();
}

void EventDispatcher::reportListenerError(const std::string& type, const char* what) {
    Log::error("events", "listener for \"" + type + "\" failed: " + what);
}

void EventDispatcher::invokeListeners(Event& event, bool capturePhase) {
    auto it = m_listeners.find(event.type());
    if (it == m_listeners.end()) return;
    // Snapshot: listeners added meanwhile wait for the next dispatch; removed ones are skipped.
    EntryList snapshot = it->second;
    // Keep this object alive-checkable: a listener may destroy the dispatcher itself.
    std::weak_ptr<EventDispatcher*> self = m_self;
    bool sawExpired = false;
    for (auto& entry : snapshot) {
        if (entry->removed) continue;
        // Capture listeners run only in the capture phase, the others at the target and bubbling.
        if (entry->useCapture != capturePhase) continue;
        // Holds the owner for the length of the call, so the listener cannot lose it halfway even
        // if it releases the last other reference.
        std::shared_ptr<const void> keepOwner;
        if (entry->hasOwner) {
            keepOwner = entry->owner.lock();
            if (!keepOwner) {
                entry->removed = true;
                sawExpired = true;
                continue;
            }
        }
        event.setCurrentTarget(this);
        try {
            entry->fn(event);
        } catch (const std::exception& ex) {
            reportListenerError(event.type(), ex.what());
        } catch (...) {
            reportListenerError(event.type(), "unknown error");
        }
        if (auto s = self.lock(); !s || !*s) return; // the dispatcher died in its own listener
        // A break and not a return, so that the sweep below still runs.
        if (event.immediatePropagationStopped()) break;
    }
    if (sawExpired) {
        // Looked up afresh because listeners may have added or removed types, which can invalidate
        // the earlier iterator.
        auto again = m_listeners.find(event.type());
        if (again != m_listeners.end()) {
            auto& list = again->second;
            list.erase(std::remove_if(list.begin(), list.end(), [](const auto& e) { return e->removed; }),
                       list.end());
            if (list.empty()) m_listeners.erase(again);
        }
    }
}

} // namespace platform

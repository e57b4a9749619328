#pragma once
// Base of every object the bean context builds or sets up at run time: injection, the
// after-construction and before-destruction steps, and bus handlers that end with tear-down.

#include "platform/events/Connection.h"
#include "platform/inject/Bus.h"

#include <memory>
#include <string>

namespace platform {

class BeanContext;

class Bean {
public:
    virtual ~Bean() = default;

    // Takes the beans and services it needs from the context.
    virtual void inject(BeanContext& context);
    // Runs once all beans of its list (or this run-time bean) are injected.
    virtual void postConstruct() {}
    // Runs at tear-down, before the bus handlers are removed.
    virtual void preDestroy() {}

    bool isSetUp() const { return m_setUp; }
    bool isTornDown() const { return m_tornDown; }
    const std::shared_ptr<Bus>& dispatcher() const { return m_bus; }

    // Sends an event on the bus; does nothing once the bean is torn down or has no bus.
    bool dispatch(Event& event);

protected:
    // Registers a bus handler that tear-down removes.
    template <typename E, typename F> void addHandler(const std::string& type, F&& fn, int priority = 0) {
        if (m_bus) m_handlers += m_bus->handle<E>(type, std::forward<F>(fn), priority);
    }
    void addHandler(const std::string& type, Bus::Listener fn, int priority = 0) {
        if (m_bus) m_handlers += m_bus->addHandler(type, std::move(fn), priority);
    }

private:
    friend class BeanContext;
    std::shared_ptr<Bus> m_bus;
    ConnectionBag m_handlers;
    bool m_setUp = false;
    bool m_tornDown = false;
};

} // namespace platform

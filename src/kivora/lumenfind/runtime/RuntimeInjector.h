#pragma once
// Injects and sets up what is made at run time (popups, their skins, screen frames, levels) from the
// application's bean context, and ties a display object's beans and bus handlers to its time on the
// display. The application sets the context once; without one the objects work, only without beans.

#include "platform/events/Connection.h"

#include <functional>
#include <memory>

namespace platform {
class Bean;
class BeanContext;
class DisplayObject;
} // namespace platform

namespace kivora::lumenfind {

class RuntimeInjector {
public:
    // Held weakly: the application owns the context.
    static void setContext(const std::shared_ptr<platform::BeanContext>& context);
    static std::shared_ptr<platform::BeanContext> context();

    // Injects and sets up a popup (or its skin) made at run time; without a context only its
    // after-construction step runs. Repeated calls do nothing.
    static void setUp(const std::shared_ptr<platform::Bean>& bean);
    // Tear-down of such a bean; safe to repeat.
    static void tearDown(const std::shared_ptr<platform::Bean>& bean);
    // For a display object that is also a bean: set up each time it joins the display (then
    // `joined`), torn down each time it leaves (after `left`), so its bus handlers run only while shown.
    static void bindToDisplay(platform::DisplayObject& object, platform::ConnectionBag& connections,
                              std::function<void()> joined, std::function<void()> left);
};

} // namespace kivora::lumenfind

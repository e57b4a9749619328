/*
 * Gives code that creates beans at run time a way to the application's bean context. One weakly
 * held context serves the whole process: setUp() and tearDown() go through it while it lives, and
 * through a short-lived empty one otherwise. bindToDisplay() drives both from a display object's
 * stage events.
 */
#include "kivora/lumenfind/runtime/RuntimeInjector.h"

#include "platform/display/DisplayObject.h"
#include "platform/inject/BeanContext.h"

namespace kivora::lumenfind {

namespace {
std::weak_ptr<platform::BeanContext>& applicationContext() {
    static std::weak_ptr<platform::BeanContext> context;
    return context;
}
} // namespace

void RuntimeInjector::setContext(const std::shared_ptr<platform::BeanContext>& context) {
    applicationContext() = context;
}

std::shared_ptr<platform::BeanContext> RuntimeInjector::context() {
    return applicationContext().lock();
}

void RuntimeInjector::setUp(const std::shared_ptr<platform::Bean>& bean) {
    if (!bean || bean->isSetUp()) return;
    if (auto ctx = context()) {
        ctx->setUp(bean);
        return;
    }
    // No context: a private one gives the bean its set-up without any beans or bus.
    platform::BeanContext none(nullptr);
    none.setUp(bean);
}

void RuntimeInjector::tearDown(const std::shared_ptr<platform::Bean>& bean) {
    if (!bean) return;
    if (auto ctx = context()) {
        ctx->tearDown(bean);
        return;
    }
    platform::BeanContext none(nullptr);
    none.tearDown(bean);
}

void RuntimeInjector::bindToDisplay(platform::DisplayObject& object, platform::ConnectionBag& connections,
                                    std::function<void()> joined, std::function<void()> left) {
    // The handlers keep a raw pointer, so the connections must not outlive the object.
    platform::DisplayObject* self = &object;
    connections += object.addEventListener(
        platform::DisplayObject::ADDED_TO_STAGE, [self, joined = std::move(joined)](platform::Event& e) {
            // An event aimed at another object must not set this one up.
            if (e.target() != self) return;
            // An object that is not a bean casts to null, which setUp() ignores; joined still
            // runs.
            setUp(std::dynamic_pointer_cast<platform::Bean>(self->shared_from_this()));
            if (joined) joined();
        });
    connections += object.addEventListener(
        platform::DisplayObject::REMOVED_FROM_STAGE, [self, left = std::move(left)](platform::Event& e) {
            if (e.target() != self) return;
            // left runs first, while the bean is still set up.
            if (left) left();
            tearDown(std::dynamic_pointer_cast<platform::Bean>(self->shared_from_this()));
        });
}

} // namespace kivora::lumenfind

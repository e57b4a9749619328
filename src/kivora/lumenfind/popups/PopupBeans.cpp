/*
 * Runs the set-up and tear-down of popup beans through one shared context, or through a temporary
 * one when there is none.
 */
#include "kivora/lumenfind/popups/PopupBeans.h"

#include "platform/inject/BeanContext.h"

namespace kivora::lumenfind {

namespace {
// Held weakly, so this slot does not keep the context alive; once its last owner lets go,
// context() returns null.
std::weak_ptr<platform::BeanContext>& slot() {
    static std::weak_ptr<platform::BeanContext> context;
    return context;
}
} // namespace

void PopupBeans::setContext(const std::shared_ptr<platform::BeanContext>& context) {
    slot() = context;
}

std::shared_ptr<platform::BeanContext> PopupBeans::context() {
    return slot().lock();
}

void PopupBeans::setUp(const std::shared_ptr<platform::Bean>& bean) {
    // A bean that is already set up is left alone, so repeated calls do no harm.
    if (!bean || bean->isSetUp()) return;
    if (auto ctx = context()) {
        ctx->setUp(bean);
        return;
    }
    // No context: a private one gives the bean its set-up without any beans or bus.
    platform::BeanContext none(nullptr);
    none.setUp(bean);
}

void PopupBeans::tearDown(const std::shared_ptr<platform::Bean>& bean) {
    if (!bean) return;
    if (auto ctx = context()) {
        ctx->tearDown(bean);
        return;
    }
    platform::BeanContext none(nullptr);
    none.tearDown(bean);
}

} // namespace kivora::lumenfind

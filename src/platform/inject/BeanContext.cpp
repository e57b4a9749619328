/*
 * Runs the life cycle of beans: making, injecting, the after-construction step and tear-down, with
 * the state kept in two flags on each bean. A built list passes through these stages together,
 * while setUp takes a single bean through injection and its after-construction step. View hooks
 * are a separate service that shares only the context's lifetime check through m_self.
 */
#include "platform/inject/BeanContext.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <exception>

namespace platform {

// An override that skips this base call leaves m_bus empty unless it is set elsewhere, and
// addHandler then registers nothing, without an error.
void Bean::inject(BeanContext& context) { m_bus = context.bus(); }

bool Bean::dispatch(Event& event) {
    if (m_tornDown || !m_bus) return false;
    return m_bus->dispatch(event);
}

BeanContext::BeanContext() : BeanContext(std::make_shared<Bus>()) {}

BeanContext::BeanContext(std::shared_ptr<Bus> bus)
    : m_bus(std::move(bus)), m_self(std::make_shared<BeanContext*>(this)) {}

void BeanContext::build(const std::vector<Definition>& definitions) {
    // Holds this call's beans only, so a second build does not inject the earlier ones again.
    std::vector<std::shared_ptr<Bean>> built;
    for (const auto& def : definitions) {
        auto bean = def.make();
        if (!bean) {
            Log::error("inject", "bean \"" + def.id + "\" could not be made");
            continue;
        }
        // Stored before any injection, so inject() can find beans that come later in the list,
        // though those may not be injected themselves yet.
        m_beans.push_back({def.id, bean});
        built.push_back(bean);
    }
    for (auto& bean : built) bean->inject(*this);
    for (auto& bean : built) {
        // Set before the step runs, so a setUp call for this bean from inside it returns at once.
        // A bean whose step throws still counts as set up and gets preDestroy later.
        bean->m_setUp = true;
        try {
            bean->postConstruct();
        } catch (const std::exception& ex) {
            Log::error("inject", std::string("after-construction step failed: ") + ex.what());
        }
    }
}

void BeanContext::setUp(const std::shared_ptr<Bean>& bean) {
    if (!bean || bean->m_setUp) return;
    bean->m_setUp = true;
    // tearDown resets m_setUp, so a bean that was torn down can be set up again; this makes its
    // dispatch work once more.
    bean->m_tornDown = false;
    bean->inject(*this);
    bean->postConstruct();
}

void BeanContext::tearDown(const std::shared_ptr<Bean>& bean) {
    if (!bean || bean->m_tornDown) return;
    // Set first, so a nested tearDown returns at once and dispatch() already sends nothing while
    // preDestroy runs.
    bean->m_tornDown = true;
    if (bean->m_setUp) {
        try {
            bean->preDestroy();
        } catch (const std::exception& ex) {
            Log::error("inject", std::string("before-destruction step failed: ") + ex.what());
        }
    }
    bean->m_handlers.clear();
    bean->m_setUp = false;
}

void BeanContext::tearDownAll() {
    // Later beans go first, as they may rely on earlier ones. The entries stay in m_beans, so
    // lookups still find them.
    for (auto it = m_beans.rbegin(); it != m_beans.rend(); ++it) tearDown(it->bean);
}

Connection BeanContext::addHook(std::vector<std::shared_ptr<Hook>>& list, ViewHook fn) {
    auto hook = std::make_shared<Hook>(Hook{m_nextHook++, std::move(fn)});
    list.push_back(hook);
    std::weak_ptr<Hook> weak = hook;
    std::weak_ptr<BeanContext*> self = m_self;
    // Points at a member of this context, so the callback uses it only after m_self has shown that
    // the context still exists.
    auto* listPtr = &list;
    return Connection([weak, self, listPtr] {
        auto h = weak.lock();
        if (!h) return;
        h->removed = true;
        if (auto s = self.lock(); s && *s)
            std::erase_if(*listPtr, [&](const auto& e) { return e.get() == h.get(); });
    });
}

Connection BeanContext::onViewAdded(ViewHook hook) { return addHook(m_addedHooks, std::move(hook)); }
Connection BeanContext::onViewRemoved(ViewHook hook) { return addHook(m_removedHooks, std::move(hook)); }

void BeanContext::runHooks(const std::vector<std::shared_ptr<Hook>>& list, const std::shared_ptr<void>& view,
                           const std::string& viewClass) {
    // The copy lets a hook add or remove hooks while the loop runs: new ones wait for the next
    // notification, and removed ones are skipped by their flag.
    auto snapshot = list;
    for (auto& h : snapshot) {
        if (h->removed) continue;
        try {
            h->fn(view, viewClass);
        } catch (const std::exception& ex) {
            Log::error("inject", std::string("view hook failed: ") + ex.what());
        }
    }
}

void BeanContext::notifyViewAdded(const std::shared_ptr<void>& view, const std::string& viewClass) {
    runHooks(m_addedHooks, view, viewClass);
}

void BeanContext::notifyViewRemoved(const std::shared_ptr<void>& view, const std::string& viewClass) {
    runHooks(m_removedHooks, view, viewClass);
}

} // namespace platform

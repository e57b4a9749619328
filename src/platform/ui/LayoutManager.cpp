/*
 * Collects the components that asked for a pass in queues and works them off in a fixed order. A
 * queue holds weak pointers and may name a component more than once; it is emptied into a sorted
 * batch without duplicates just before its pass, so what is invalidated meanwhile lands in a later
 * batch. New work for an earlier pass sends the loop back to it before later ones go on.
 */
#include "platform/ui/LayoutManager.h"

#include "platform/display/Stage.h"
#include "platform/log/Log.h"
#include "platform/ui/UIComponent.h"

#include <algorithm>

namespace platform {

namespace {
std::shared_ptr<LayoutManager>& slot() {
    static std::shared_ptr<LayoutManager> manager = std::make_shared<LayoutManager>();
    return manager;
}

std::shared_ptr<UIComponent> lockComponent(UIComponent& c) {
    // Null while no shared pointer holds the component, as in its constructor; the request is then
    // not queued.
    return std::static_pointer_cast<UIComponent>(c.weak_from_this().lock());
}

// Live, on-stage components of a queue, ordered by depth.
std::vector<std::shared_ptr<UIComponent>> takeSorted(std::vector<std::weak_ptr<UIComponent>>& queue,
                                                     bool deepestFirst) {
    std::vector<std::pair<int, std::shared_ptr<UIComponent>>> items;
    // A component off the stage is dropped, not kept for later: it has to be queued again once it
    // is on a stage.
    for (auto& w : queue)
        if (auto c = w.lock(); c && c->isOnStage()) items.emplace_back(c->nestLevel(), c);
    queue.clear();
    std::stable_sort(items.begin(), items.end(), [deepestFirst](const auto& a, const auto& b) {
        return deepestFirst ? a.first > b.first : a.first < b.first;
    });
    std::vector<std::shared_ptr<UIComponent>> out;
    for (auto& [level, c] : items)
        if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    return out;
}
} // namespace

LayoutManager& LayoutManager::current() {
    return *slot();
}

void LayoutManager::setCurrent(std::shared_ptr<LayoutManager> manager) {
    // Null installs a fresh manager, so current() has one to return.
    slot() = manager ? std::move(manager) : std::make_shared<LayoutManager>();
}

void LayoutManager::invalidateProperties(UIComponent& c) {
    if (auto p = lockComponent(c)) m_properties.push_back(p);
}
void LayoutManager::invalidateSize(UIComponent& c) {
    if (auto p = lockComponent(c)) m_sizes.push_back(p);
}
void LayoutManager::invalidateDisplayList(UIComponent& c) {
    if (auto p = lockComponent(c)) m_displayLists.push_back(p);
}
void LayoutManager::queueCreationComplete(UIComponent& c) {
    if (auto p = lockComponent(c)) m_created.push_back(p);
}

bool LayoutManager::hasPendingWork() const {
    return !m_properties.empty() || !m_sizes.empty() || !m_displayLists.empty() || !m_created.empty();
}

void LayoutManager::validateNow() {
    if (m_validating) return; // a pass asked for another validation: the loop below covers it
    m_validating = true;
    // Bounded, so that two components invalidating each other cannot hang the loop.
    constexpr int MAX_ROUNDS = 32;
    int round = 0;
    while (hasPendingWork()) {
        if (++round > MAX_ROUNDS) {
            Log::warning("layout", "components keep invalidating each other; layout left for the next turn");
            break;
        }
        while (!m_properties.empty())
            for (auto& c : takeSorted(m_properties, false))
                c->validateProperties();
        // Stops as soon as a measure has invalidated properties, since sizes should be taken from
        // committed values.
        while (!m_sizes.empty() && m_properties.empty())
            for (auto& c : takeSorted(m_sizes, true))
                c->validateSize();
        if (!m_properties.empty()) continue;
        for (auto& c : takeSorted(m_displayLists, false))
            c->validateDisplayList();
        // Creation is finished only when the three other queues are empty, so a component gets
        // there with its layout done.
        if (!m_properties.empty() || !m_sizes.empty() || !m_displayLists.empty()) continue;
        // Children finish before their parents.
        for (auto& c : takeSorted(m_created, true))
            c->finishCreation();
    }
    m_validating = false;
}

Connection LayoutManager::attach(Stage& stage) {
    // Looks the manager up at each call, so one installed after attaching is used as well.
    return stage.onLayout([] { LayoutManager::current().validateNow(); });
}

} // namespace platform

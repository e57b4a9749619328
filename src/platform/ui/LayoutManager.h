#pragma once
// Runs the deferred component passes once a turn: every commit (parents first), then every measure
// (children first), then every update (parents first), until nothing is left; then "creationComplete".

#include "platform/events/Connection.h"

#include <memory>
#include <vector>

namespace platform {

class Stage;
class UIComponent;

class LayoutManager {
public:
    // The process-wide manager (tests may install a fresh one). Process-wide on purpose: every
    // component of the display tree, bean or not, queues its passes here.
    static LayoutManager& current();
    static void setCurrent(std::shared_ptr<LayoutManager> manager);

    void invalidateProperties(UIComponent& component);
    void invalidateSize(UIComponent& component);
    void invalidateDisplayList(UIComponent& component);
    bool hasPendingWork() const;

    // Runs the passes of every component on a stage until all are valid.
    void validateNow();
    // Makes validateNow() the stage's layout step (the loop calls it each turn).
    [[nodiscard]] Connection attach(Stage& stage);

private:
    friend class UIComponent;
    void queueCreationComplete(UIComponent& component);

    std::vector<std::weak_ptr<UIComponent>> m_properties;
    std::vector<std::weak_ptr<UIComponent>> m_sizes;
    std::vector<std::weak_ptr<UIComponent>> m_displayLists;
    std::vector<std::weak_ptr<UIComponent>> m_created;
    bool m_validating = false;
};

} // namespace platform

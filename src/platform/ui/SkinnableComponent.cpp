/*
 * Puts the skin made by the factory in as a child, offers its named parts to partAdded, and from
 * then on takes its measured size from the skin and stretches the skin over its own area. State
 * changes only set a flag, which the next commit turns into a state of the skin.
 */
#include "platform/ui/SkinnableComponent.h"

#include "platform/log/Log.h"

namespace platform {

void SkinnableComponent::setSkinFactory(SkinFactory factory) {
    m_factory = std::move(factory);
    if (!childrenCreated()) return;
    // The old skin must go first, since attachSkin does nothing while one is held.
    detachSkin();
    attachSkin();
}

void SkinnableComponent::createChildren() {
    attachSkin();
}

void SkinnableComponent::attachSkin() {
    if (!m_factory || m_skin) return;
    m_skin = m_factory();
    if (!m_skin) return;
    // The host is set before initialize(), so the skin can already read the host's styles while it
    // makes its parts.
    m_skin->setHostComponent(std::static_pointer_cast<UIComponent>(shared_from_this()));
    addChildAt(m_skin, 0);
    // The skin makes its parts in its own createChildren.
    m_skin->initialize();
    for (const auto& [name, required] : m_partNames) {
        if (auto instance = m_skin->part(name))
            partAdded(name, instance);
        else if (required)
            Log::error("ui", "skin lacks the required part \"" + name + "\"");
    }
    invalidateSkinState();
    invalidateSize();
    invalidateDisplayList();
}

void SkinnableComponent::detachSkin() {
    if (!m_skin) return;
    // Moved out first, so skin() already gives null while partRemoved runs.
    auto old = std::move(m_skin);
    m_skin.reset();
    for (const auto& [name, required] : m_partNames)
        if (auto instance = old->part(name)) partRemoved(name, instance);
    removeChild(old);
    old->setHostComponent(nullptr);
}

void SkinnableComponent::invalidateSkinState() {
    m_skinStateInvalid = true;
    invalidateProperties();
}

void SkinnableComponent::setEnabled(bool enabled) {
    UIComponent::setEnabled(enabled);
    invalidateSkinState();
}

void SkinnableComponent::commitProperties() {
    // Without a skin the flag stays set.
    if (m_skinStateInvalid && m_skin) {
        m_skinStateInvalid = false;
        std::string state = getCurrentSkinState();
        if (m_skin->hasState(state)) m_skin->setCurrentState(state);
    }
}

void SkinnableComponent::measure() {
    if (!m_skin) {
        UIComponent::measure();
        return;
    }
    setMeasuredSize(m_skin->preferredWidth(), m_skin->preferredHeight());
    setMeasuredMinSize(m_skin->measuredMinWidth(), m_skin->measuredMinHeight());
}

void SkinnableComponent::updateDisplayList(float width, float height) {
    if (!m_skin) return;
    m_skin->setPosition(0, 0);
    m_skin->setActualSize(width, height);
}

} // namespace platform

/*
 * Keeps child effects and passes rewinds and aborts down to them.
 */
#include "platform/effects/CompositeEffect.h"

namespace platform {

void CompositeEffect::addChild(std::shared_ptr<Effect> child) {
    if (child && child.get() != this) m_children.push_back(std::move(child));
}

void CompositeEffect::rewindChildren() {
    auto children = m_children;
    for (auto& c : children)
        c->rewind();
}

void CompositeEffect::abortChildren() {
    // The end notices may run listeners that call addChild(), so the loop walks a copy.
    auto children = m_children;
    for (auto& c : children)
        c->abortRun();
}

} // namespace platform

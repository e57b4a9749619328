#pragma once
// Base of effects made of child effects; the children are driven by the composite's timeline.

#include "platform/effects/Effect.h"

#include <memory>
#include <vector>

namespace platform {

class CompositeEffect : public Effect {
public:
    void addChild(std::shared_ptr<Effect> child);
    const std::vector<std::shared_ptr<Effect>>& children() const { return m_children; }

protected:
    void rewindChildren() override;
    void abortChildren() override;
    // Child access for the concrete composites (Effect's private members are reached through these).
    static void driveChild(Effect& child, TimeMs p) { child.driveTo(p, true); }
    static TimeMs childTotal(const Effect& child) { return child.totalDuration(); }
    static TimeMs childBoundary(const Effect& child, TimeMs p) { return child.nextBoundary(p); }

    std::vector<std::shared_ptr<Effect>> m_children;
};

} // namespace platform

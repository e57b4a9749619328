#pragma once
// Base of the effects that work on one display object, held weakly: once it is gone the effect
// touches nothing and, when it runs on its own, stops.

#include "platform/display/DisplayObject.h"
#include "platform/effects/Effect.h"

#include <memory>
#include <optional>

namespace platform {

class TargetEffect : public Effect {
public:
    explicit TargetEffect(std::shared_ptr<DisplayObject> target = nullptr) : m_target(target) {}
    void setTarget(const std::shared_ptr<DisplayObject>& target) { m_target = target; }
    std::shared_ptr<DisplayObject> target() const { return m_target.lock(); }

protected:
    bool targetGone() const override { return m_target.expired(); }

    // The value a fraction f of the way from one end to the other.
    static double lerp(double from, double to, double f) { return from + (to - from) * f; }

    std::weak_ptr<DisplayObject> m_target;
};

} // namespace platform

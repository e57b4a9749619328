#pragma once
// Moves a display object's x and y; an unset end keeps the value it has when the effect starts.

#include "platform/effects/TargetEffect.h"

#include <optional>

namespace platform {

class Move : public TargetEffect {
public:
    using TargetEffect::TargetEffect;
    std::optional<float> xFrom, xTo, yFrom, yTo;

protected:
    void started() override;
    void update(double f) override;

private:
    float m_x0 = 0, m_x1 = 0, m_y0 = 0, m_y1 = 0;
};

} // namespace platform

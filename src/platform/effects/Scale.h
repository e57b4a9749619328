#pragma once
// Scales a display object; an unset end keeps the scale it has when the effect starts.

#include "platform/effects/TargetEffect.h"

#include <optional>

namespace platform {

class Scale : public TargetEffect {
public:
    using TargetEffect::TargetEffect;
    std::optional<float> scaleXFrom, scaleXTo, scaleYFrom, scaleYTo;

protected:
    void started() override;
    void update(double f) override;

private:
    float m_x0 = 1, m_x1 = 1, m_y0 = 1, m_y1 = 1;
};

} // namespace platform

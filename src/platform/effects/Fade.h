#pragma once
// Fades a display object's alpha; an unset end keeps the alpha it has when the effect starts.

#include "platform/effects/TargetEffect.h"

#include <optional>

namespace platform {

class Fade : public TargetEffect {
public:
    using TargetEffect::TargetEffect;
    std::optional<float> alphaFrom, alphaTo;

protected:
    void started() override;
    void update(double f) override;

private:
    float m_a0 = 1, m_a1 = 1;
};

} // namespace platform

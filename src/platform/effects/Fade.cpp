/*
 * Fades alpha between two ends that started() fixes once and update() then blends.
 */
#include "platform/effects/Fade.h"

namespace platform {

void Fade::started() {
    auto t = target();
    if (!t) return;
    m_a0 = alphaFrom.value_or(t->alpha());
    m_a1 = alphaTo.value_or(t->alpha());
}

void Fade::update(double f) {
    if (auto t = target()) t->setAlpha(float(lerp(m_a0, m_a1, f)));
}

} // namespace platform

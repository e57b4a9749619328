/*
 * Moves a target between ends fixed once in started(); with only xTo set, updates still write the
 * starting y.
 */
#include "platform/effects/Move.h"

namespace platform {

void Move::started() {
    auto t = target();
    if (!t) return;
    m_x0 = xFrom.value_or(t->x());
    m_x1 = xTo.value_or(t->x());
    m_y0 = yFrom.value_or(t->y());
    m_y1 = yTo.value_or(t->y());
}

void Move::update(double f) {
    if (auto t = target()) t->setPosition(float(lerp(m_x0, m_x1, f)), float(lerp(m_y0, m_y1, f)));
}

} // namespace platform

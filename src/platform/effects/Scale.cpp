/*
 * Scales a target between ends fixed once in started(); an axis with neither end set is held at
 * its scale from that moment.
 */
#include "platform/effects/Scale.h"

namespace platform {

void Scale::started() {
    auto t = target();
    if (!t) return;
    m_x0 = scaleXFrom.value_or(t->scaleX());
    m_x1 = scaleXTo.value_or(t->scaleX());
    m_y0 = scaleYFrom.value_or(t->scaleY());
    m_y1 = scaleYTo.value_or(t->scaleY());
}

void Scale::update(double f) {
    if (auto t = target()) t->setScale(float(lerp(m_x0, m_x1, f)), float(lerp(m_y0, m_y1, f)));
}

} // namespace platform

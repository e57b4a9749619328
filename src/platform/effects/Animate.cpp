/*
 * Hands a setter values between a start chosen in started() and the end value, which update()
 * reads on each call.
 */
#include "platform/effects/Animate.h"

namespace platform {

Animate::Animate(Setter setter, double from, double to)
    : m_setter(std::move(setter)), m_from(from), m_to(to) {}

Animate::Animate(Setter setter, Getter getter, double to)
    : m_setter(std::move(setter)), m_getter(std::move(getter)), m_to(to) {}

void Animate::started() {
    if (m_from) {
        m_start = *m_from;
    } else if (m_getter && !targetGone()) {
        m_start = m_getter();
    } else {
        // With no start to read, the run holds at the end value.
        m_start = m_to;
    }
}

void Animate::update(double fraction) {
    if (!m_setter || targetGone()) return;
    m_setter(m_start + (m_to - m_start) * fraction);
}

} // namespace platform

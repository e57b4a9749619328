/*
 * Gives each child its turn by subtracting the lengths of those before it from the group's local
 * time. applyLocal() walks from the first child, so a large jump still runs the turns it passes in
 * order.
 */
#include "platform/effects/Sequence.h"

#include <algorithm>

namespace platform {

TimeMs Sequence::duration() const {
    TimeMs sum = 0;
    for (const auto& c : m_children) {
        sum += childTotal(*c);
        if (sum >= FOREVER) return FOREVER;
    }
    return sum;
}

void Sequence::applyLocal(TimeMs local) {
    auto children = m_children;
    unsigned gen = generation();
    TimeMs offset = 0;
    for (auto& c : children) {
        if (local < offset) break;
        // With children of 300 and 200 ms, local 400 drives the first to 400, past its end, and
        // the second to 100.
        driveChild(*c, local - offset);
        if (gen != generation()) return;
        TimeMs total = childTotal(*c);
        if (total >= FOREVER) break;
        offset += total;
    }
}

TimeMs Sequence::nextLocalBoundary(TimeMs t) const {
    TimeMs offset = 0;
    for (const auto& c : m_children) {
        TimeMs total = childTotal(*c);
        if (t < offset) return offset; // the next child's turn begins
        if (t < offset + total || total >= FOREVER) {
            TimeMs inner = childBoundary(*c, t - offset);
            return inner >= FOREVER ? FOREVER : offset + inner;
        }
        offset += total;
    }
    return FOREVER;
}

} // namespace platform

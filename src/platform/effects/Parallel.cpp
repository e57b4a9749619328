/*
 * Drives its children with the same local time and takes the longest child's total as its own
 * length.
 */
#include "platform/effects/Parallel.h"

#include <algorithm>

namespace platform {

TimeMs Parallel::duration() const {
    TimeMs longest = 0;
    for (const auto& c : m_children)
        longest = std::max(longest, childTotal(*c));
    return longest;
}

void Parallel::applyLocal(TimeMs local) {
    auto children = m_children;
    unsigned gen = generation();
    for (auto& c : children) {
        // A child that has finished ignores the call, so shorter ones simply wait for the rest.
        driveChild(*c, local);
        if (gen != generation()) return; // a child's listener stopped or restarted the group
    }
}

TimeMs Parallel::nextLocalBoundary(TimeMs t) const {
    TimeMs next = FOREVER;
    for (const auto& c : m_children)
        next = std::min(next, childBoundary(*c, t));
    return next;
}

} // namespace platform

/*
 * Stacks elements in one column. Measuring and placing walk the list with the same heights and
 * gaps, so the two must change together.
 */
#include "platform/ui/VerticalLayout.h"

#include <algorithm>
#include <cmath>

namespace platform {

Point VerticalLayout::measure(const std::vector<std::shared_ptr<DisplayObject>>& elements) const {
    float w = 0, h = 0;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        // The gap precedes each element but the first: three elements of height 10 with gap 6
        // measure 42, not 48.
        h += elementHeight(*elements[i]) + (i ? m_gap : 0);
        w = std::max(w, elementWidth(*elements[i]));
    }
    return {w + paddingLeft() + paddingRight(), h + paddingTop() + paddingBottom()};
}

void VerticalLayout::updateDisplayList(const std::vector<std::shared_ptr<DisplayObject>>& elements,
                                       float width, float) const {
    float y = paddingTop();
    float inner = width - paddingLeft() - paddingRight();
    for (const auto& e : elements) {
        float ew = elementWidth(*e);
        float x = paddingLeft();
        // Rounded down to a whole offset: 101 inner and 50 wide gives 25, not 25.5.
        if (m_align == HorizontalAlign::Center) x += std::floor((inner - ew) / 2);
        if (m_align == HorizontalAlign::Right) x += inner - ew;
        placeElement(*e, x, y);
        y += elementHeight(*e) + m_gap;
    }
}

} // namespace platform

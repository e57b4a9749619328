/*
 * Adds up the elements' widths for the row's size and walks the same widths again to place them,
 * so both passes agree on where the row ends. The width given for the update is ignored: a row too
 * long simply runs over.
 */
#include "platform/ui/HorizontalLayout.h"

#include <algorithm>
#include <cmath>

namespace platform {

Point HorizontalLayout::measure(const std::vector<std::shared_ptr<DisplayObject>>& elements) const {
    float w = 0, h = 0;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        // The gap goes before each element but the first: three of width 100 with gap 6 make 312.
        w += elementWidth(*elements[i]) + (i ? m_gap : 0);
        h = std::max(h, elementHeight(*elements[i]));
    }
    return {w + paddingLeft() + paddingRight(), h + paddingTop() + paddingBottom()};
}

void HorizontalLayout::updateDisplayList(const std::vector<std::shared_ptr<DisplayObject>>& elements, float,
                                         float height) const {
    float x = paddingLeft();
    float inner = height - paddingTop() - paddingBottom();
    for (const auto& e : elements) {
        float eh = elementHeight(*e);
        float y = paddingTop();
        // Rounded down to a whole offset: 31 spare pixels give 15.
        if (m_align == VerticalAlign::Middle) y += std::floor((inner - eh) / 2);
        if (m_align == VerticalAlign::Bottom) y += inner - eh;
        placeElement(*e, x, y);
        x += elementWidth(*e) + m_gap;
    }
}

} // namespace platform

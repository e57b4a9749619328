#pragma once
// Lays the elements out in one row, left to right, with a gap, aligned vertically in the row.

#include "platform/ui/LayoutBase.h"

namespace platform {

enum class VerticalAlign { Top, Middle, Bottom };

class HorizontalLayout : public LayoutBase {
public:
    float gap() const { return m_gap; }
    void setGap(float gap) {
        m_gap = gap;
        invalidateTarget();
    }
    void setVerticalAlign(VerticalAlign align) {
        m_align = align;
        invalidateTarget();
    }

    Point measure(const std::vector<std::shared_ptr<DisplayObject>>& elements) const override;
    void updateDisplayList(const std::vector<std::shared_ptr<DisplayObject>>& elements, float width,
                           float height) const override;

private:
    float m_gap = 6;
    VerticalAlign m_align = VerticalAlign::Top;
};

} // namespace platform

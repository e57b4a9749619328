#pragma once
// Lays the elements out in one column, top to bottom, with a gap, aligned horizontally.

#include "platform/ui/LayoutBase.h"

namespace platform {

enum class HorizontalAlign { Left, Center, Right };

class VerticalLayout : public LayoutBase {
public:
    float gap() const { return m_gap; }
    void setGap(float gap) {
        m_gap = gap;
        invalidateTarget();
    }
    void setHorizontalAlign(HorizontalAlign align) {
        m_align = align;
        invalidateTarget();
    }

    Point measure(const std::vector<std::shared_ptr<DisplayObject>>& elements) const override;
    void updateDisplayList(const std::vector<std::shared_ptr<DisplayObject>>& elements, float width,
                           float height) const override;

private:
    float m_gap = 6;
    HorizontalAlign m_align = HorizontalAlign::Left;
};

} // namespace platform

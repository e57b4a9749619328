#pragma once
// Lays equal cells (the largest element's size) in a grid: filled row by row, or column by column
// (a strip that grows sideways); the count across is the requested one, else what fits the size.

#include "platform/ui/LayoutBase.h"

namespace platform {

enum class TileOrientation { Rows, Columns };

class TileLayout : public LayoutBase {
public:
    float horizontalGap() const { return m_hGap; }
    void setHorizontalGap(float gap) {
        m_hGap = gap;
        invalidateTarget();
    }
    void setVerticalGap(float gap) {
        m_vGap = gap;
        invalidateTarget();
    }
    TileOrientation orientation() const { return m_orientation; }
    void setOrientation(TileOrientation o) {
        m_orientation = o;
        invalidateTarget();
    }
    // Cells across a row (Rows) or down a column (Columns); 0 fits them to the size.
    void setRequestedColumnCount(int n) {
        m_columns = n < 0 ? 0 : n;
        invalidateTarget();
    }
    void setRequestedRowCount(int n) {
        m_rows = n < 0 ? 0 : n;
        invalidateTarget();
    }

    Point measure(const std::vector<std::shared_ptr<DisplayObject>>& elements) const override;
    void updateDisplayList(const std::vector<std::shared_ptr<DisplayObject>>& elements, float width,
                           float height) const override;

    // The grid for n elements in the given size: {columns, rows}.
    std::pair<int, int> grid(int n, float width, float height, float cellW, float cellH) const;

private:
    Point cellSize(const std::vector<std::shared_ptr<DisplayObject>>& elements) const;

    float m_hGap = 6, m_vGap = 6;
    TileOrientation m_orientation = TileOrientation::Rows;
    int m_columns = 0;
    int m_rows = 0;
    // Remembered from the last layout, so that measuring keeps the grid it last fitted.
    mutable float m_lastWidth = 0, m_lastHeight = 0;
};

} // namespace platform

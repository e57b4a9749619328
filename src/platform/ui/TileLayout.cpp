/*
 * Places elements in a grid of equal cells. Both measuring and placing take the cell from the
 * largest element and ask grid() for the counts, so they agree as long as the size is the same.
 * Placing remembers the size it was given, and the next measure fits its grid to that.
 */
#include "platform/ui/TileLayout.h"

#include <algorithm>
#include <cmath>

namespace platform {

Point TileLayout::cellSize(const std::vector<std::shared_ptr<DisplayObject>>& elements) const {
    float w = 0, h = 0;
    for (const auto& e : elements) {
        w = std::max(w, elementWidth(*e));
        h = std::max(h, elementHeight(*e));
    }
    return {w, h};
}

std::pair<int, int> TileLayout::grid(int n, float width, float height, float cellW, float cellH) const {
    if (n <= 0) return {0, 0};
    // A row has one gap fewer than cells, so one gap is added to the space: 100 wide with cells of
    // 20 and gaps of 6 gives floor(106 / 26) = 4.
    auto fit = [](float space, float cell, float gap) {
        if (space <= 0 || cell + gap <= 0) return 0;
        return std::max(1, int(std::floor((space + gap) / (cell + gap))));
    };
    if (m_orientation == TileOrientation::Rows) {
        int cols = m_columns > 0 ? m_columns : fit(width - paddingLeft() - paddingRight(), cellW, m_hGap);
        // With no size to fit, the grid is made nearly square: 10 elements give 4 columns.
        if (cols <= 0) cols = std::max(1, int(std::ceil(std::sqrt(double(n)))));
        cols = std::min(cols, n);
        // Rounds up: 7 elements in 3 columns need (7 + 2) / 3 = 3 rows.
        return {cols, (n + cols - 1) / cols};
    }
    int rows = m_rows > 0 ? m_rows : fit(height - paddingTop() - paddingBottom(), cellH, m_vGap);
    if (rows <= 0) rows = std::max(1, int(std::ceil(std::sqrt(double(n)))));
    rows = std::min(rows, n);
    return {(n + rows - 1) / rows, rows};
}

Point TileLayout::measure(const std::vector<std::shared_ptr<DisplayObject>>& elements) const {
    Point cell = cellSize(elements);
    auto [cols, rows] = grid(int(elements.size()), m_lastWidth, m_lastHeight, cell.x, cell.y);
    float w = cols * cell.x + std::max(0, cols - 1) * m_hGap;
    float h = rows * cell.y + std::max(0, rows - 1) * m_vGap;
    return {w + paddingLeft() + paddingRight(), h + paddingTop() + paddingBottom()};
}

void TileLayout::updateDisplayList(const std::vector<std::shared_ptr<DisplayObject>>& elements, float width,
                                   float height) const {
    m_lastWidth = width;
    m_lastHeight = height;
    Point cell = cellSize(elements);
    auto [cols, rows] = grid(int(elements.size()), width, height, cell.x, cell.y);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        int col, row;
        if (m_orientation == TileOrientation::Rows) {
            col = int(i) % cols;
            row = int(i) / cols;
        } else {
            row = int(i) % rows;
            col = int(i) / rows;
        }
        placeElement(*elements[i], paddingLeft() + col * (cell.x + m_hGap),
                     paddingTop() + row * (cell.y + m_vGap));
    }
}

} // namespace platform

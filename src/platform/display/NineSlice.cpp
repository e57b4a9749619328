#include "platform/display/NineSlice.h"

#include "platform/render/Renderer.h"

#include <array>
#include <cmath>

namespace platform {

NineSlice::NineSlice(std::shared_ptr<Texture> texture, std::optional<Rect> grid)
    : Bitmap(std::move(texture)), m_grid(grid) {}

void NineSlice::setScaleGrid(std::optional<Rect> grid) {
    if (grid == m_grid) return;
    m_grid = grid;
    invalidateContent();
}

namespace {
// Splits one axis into three spans: source edges and target edges.
struct Axis {
    std::array<float, 4> src;
    std::array<float, 4> dst;
};
// Margins keep their size while they fit. With size 40 and grid 10..20, a target of 100 gives
// edges 0, 10, 80, 100; a target of 15 scales margins 10 and 20 by 0.5, giving 0, 5, 5, 15 with an
// empty middle span.
Axis splitAxis(float size, float gridStart, float gridEnd, float target) {
    const float lead = gridStart, trail = size - gridEnd;
    float dLead = lead, dTrail = trail;
    if (lead + trail > target && lead + trail > 0) {
        const float k = target / (lead + trail);
        dLead = lead * k;
        dTrail = trail * k;
    }
    return {{0, gridStart, gridEnd, size}, {0, dLead, target - dTrail, target}};
}
} // namespace

std::vector<NineSlice::Slice> NineSlice::slices(float sw, float sh, const std::optional<Rect>& grid, float tw,
                                                float th) {
    std::vector<Slice> out;
    if (sw <= 0 || sh <= 0 || tw <= 0 || th <= 0) return out;
    const bool usable = grid && grid->x >= 0 && grid->y >= 0 && grid->width >= 0 && grid->height >= 0 &&
                        grid->right() <= sw && grid->bottom() <= sh;
    if (!usable) {
        out.push_back({{0, 0, sw, sh}, {0, 0, tw, th}});
        return out;
    }
    const Axis h = splitAxis(sw, grid->x, grid->right(), tw);
    const Axis v = splitAxis(sh, grid->y, grid->bottom(), th);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            Slice s{{h.src[col], v.src[row], h.src[col + 1] - h.src[col], v.src[row + 1] - v.src[row]},
                    {h.dst[col], v.dst[row], h.dst[col + 1] - h.dst[col], v.dst[row + 1] - v.dst[row]}};
            // A grid touching the picture's border, or a squeezed middle, produces spans without
            // area.
            if (s.src.isEmpty() || s.dst.isEmpty()) continue;
            out.push_back(s);
        }
    return out;
}

void NineSlice::draw(Renderer& renderer, const Matrix& matrix, float alpha) {
    if (!texture()) return;
    const Rect base = textureSourceRect();
    // Two slices whose shared edge falls inside a window pixel would each be cut to whole pixels on
    // their own and leave a seam between them; drawn straight, the edges are first put on whole
    // window pixels, the same for both sides of each edge.
    const bool straight = matrix.isAxisAligned();
    for (const auto& s : slices(base.width, base.height, m_grid, width(), height())) {
        Rect src = s.src;
        src.x += base.x;
        src.y += base.y;
        if (!straight) {
            renderer.drawTexture(*texture(), src, s.dst, matrix, alpha, smoothing());
            continue;
        }
        const Rect out = matrix.mapRect(s.dst);
        const float left = std::round(out.x), top = std::round(out.y);
        const float right = std::round(out.right()), bottom = std::round(out.bottom());
        if (right <= left || bottom <= top) continue;
        renderer.drawTexture(*texture(), src, {left, top, right - left, bottom - top}, Matrix{}, alpha,
                             smoothing());
    }
}

} // namespace platform

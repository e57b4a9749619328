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
            if (s.src.isEmpty() || s.dst.isEmpty()) continue;
            out.push_back(s);
        }
    return out;
}

namespace {
Rect onWholePixels(const Rect& dst, const Matrix& m) {
    // A renderer that cuts a rectangle's corner and its size to whole pixels apart would leave a seam
    // between two slices at a fractional place; on whole pixels (a little past them, so that the cut
    // keeps them) the slices meet.
    if (!m.isAxisAligned()) return dst;
    constexpr float PAST = 1.0f / 64;
    const float l = std::round(m.a * dst.x + m.tx), r = std::round(m.a * dst.right() + m.tx);
    const float t = std::round(m.d * dst.y + m.ty), b = std::round(m.d * dst.bottom() + m.ty);
    return {(l + PAST - m.tx) / m.a, (t + PAST - m.ty) / m.d, (r - l + PAST) / m.a, (b - t + PAST) / m.d};
}
} // namespace

void NineSlice::draw(Renderer& renderer, const Matrix& matrix, float alpha) {
    if (!texture()) return;
    const Rect base = textureSourceRect();
    for (const auto& s : slices(base.width, base.height, m_grid, width(), height())) {
        Rect src = s.src;
        src.x += base.x;
        src.y += base.y;
        renderer.drawTexture(*texture(), src, onWholePixels(s.dst, matrix), matrix, alpha, smoothing());
    }
}

} // namespace platform

/*
 * Records rectangles, ellipses and lines as commands and replays them on a Renderer in the order
 * they were added, so later ones paint over earlier ones. Every edit updates the list first and
 * then calls changed(), so the owner's callback already sees the new drawing. Hashing, bounds, hit
 * tests and drawing all read that one list and leave it as it is.
 */
#include "platform/display/Graphics.h"

#include "platform/render/Hash.h"
#include "platform/render/Mask.h"
#include "platform/render/Renderer.h"

#include <cmath>

namespace platform {

void Graphics::clear() {
    // Clearing an empty drawing sends no notice, which spares the owner a needless invalidation.
    if (m_commands.empty()) return;
    m_commands.clear();
    changed();
}

void Graphics::fillRect(float x, float y, float width, float height, std::uint32_t rgb, float alpha) {
    m_commands.push_back({Command::Kind::FillRect, {x, y, width, height}, Color::fromRgb(rgb, alpha)});
    changed();
}

void Graphics::fillEllipse(float x, float y, float width, float height, std::uint32_t rgb, float alpha) {
    m_commands.push_back({Command::Kind::FillEllipse, {x, y, width, height}, Color::fromRgb(rgb, alpha)});
    changed();
}

void Graphics::line(float x1, float y1, float x2, float y2, float thickness, std::uint32_t rgb, float alpha) {
    // The extent is signed: a line from (10, 5) to (4, 9) is stored as {10, 5, -6, 4}. Code that
    // needs a proper box goes through lineBox.
    m_commands.push_back(
        {Command::Kind::Line, {x1, y1, x2 - x1, y2 - y1}, Color::fromRgb(rgb, alpha), thickness});
    changed();
}

namespace {
// Turns the signed extent into an upright box widened by half the thickness on each side. The line
// {10, 5, -6, 4} of thickness 2 gives {3, 4, 8, 6}.
Rect lineBox(const Graphics::Command& c) {
    const float x1 = c.rect.x, y1 = c.rect.y, x2 = c.rect.right(), y2 = c.rect.bottom();
    const float half = c.thickness / 2;
    const float l = std::min(x1, x2) - half, t = std::min(y1, y2) - half;
    return {l, t, std::fabs(x2 - x1) + c.thickness, std::fabs(y2 - y1) + c.thickness};
}
} // namespace

std::uint64_t Graphics::key() const {
    Fnv1a h;
    // FNV-1a depends on order, so the same shapes stacked differently hash differently too.
    h.add(m_commands.size());
    for (const auto& c : m_commands) {
        h.add(c.kind);
        h.add(c.rect);
        h.add(c.color);
        h.add(c.thickness);
    }
    return h.value;
}

Rect Graphics::bounds() const {
    Rect r;
    bool first = true;
    for (const auto& c : m_commands) {
        Rect box = c.kind == Command::Kind::Line ? lineBox(c) : c.rect;
        // The first box is taken as it is, which keeps the default Rect out of the union; an empty
        // drawing returns that default.
        if (first) {
            r = box;
            first = false;
        } else {
            r = r.united(box);
        }
    }
    return r;
}

// Takes a point in the drawing's own space. Alpha plays no part, so a fully transparent fill still
// counts, and a line answers for its whole box.
bool Graphics::hits(Point local) const {
    for (const auto& c : m_commands) {
        switch (c.kind) {
        case Command::Kind::FillRect:
            if (c.rect.contains(local)) return true;
            break;
        case Command::Kind::FillEllipse:
            if (Mask::ellipse(c.rect.x, c.rect.y, c.rect.width, c.rect.height).contains(local)) return true;
            break;
        case Command::Kind::Line:
            if (lineBox(c).contains(local)) return true;
            break;
        }
    }
    return false;
}

void Graphics::draw(Renderer& renderer, const Matrix& matrix, float alpha) const {
    for (const auto& c : m_commands) {
        // The command's alpha is folded into `a` and the colour passed on as opaque, so it is
        // applied once: 128 under an alpha of 0.5 gives about 0.25.
        const float a = alpha * float(c.color.a) / 255.f;
        const Color opaque{c.color.r, c.color.g, c.color.b, 255};
        switch (c.kind) {
        case Command::Kind::FillRect:
            renderer.fillRect(c.rect, matrix, opaque, a);
            break;
        case Command::Kind::FillEllipse: {
            // Horizontal spans, one per output row or so; enough for dots and lens rims.
            const float scale = std::max(1.f, std::max(matrix.scaleX(), matrix.scaleY()));
            // A height of 10 at scale 2 gives 20 rows of 0.5 each.
            const int rows = std::max(1, int(std::ceil(c.rect.height * scale)));
            const float rx = c.rect.width / 2, ry = c.rect.height / 2;
            const float step = c.rect.height / float(rows);
            for (int i = 0; i < rows; ++i) {
                // Width is taken at the row's middle. With 10 rows over a height of 10, row 0 has
                // dy = -0.9 and a half width of about 0.44 rx.
                const float yMid = c.rect.y + (float(i) + 0.5f) * step;
                const float dy = (yMid - (c.rect.y + ry)) / ry;
                // Rounding must not put a negative number under the root.
                if (dy * dy > 1) continue;
                const float half = rx * std::sqrt(1 - dy * dy);
                // Spans meet without overlapping; an overlap would blend twice and show as stripes
                // in translucent ellipses.
                renderer.fillRect({c.rect.x + rx - half, c.rect.y + float(i) * step, 2 * half, step}, matrix,
                                  opaque, a);
            }
            break;
        }
        case Command::Kind::Line:
            renderer.drawLine({c.rect.x, c.rect.y}, {c.rect.right(), c.rect.bottom()}, matrix, c.thickness,
                              opaque, a);
            break;
        }
    }
}

} // namespace platform

#pragma once
// A short list of vector drawing commands (filled rectangles, filled ellipses, lines) that shapes
// and containers draw beneath their children.

#include "platform/render/Geometry.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

class Renderer;

class Graphics {
public:
    struct Command {
        enum class Kind { FillRect, FillEllipse, Line };
        Kind kind;
        Rect rect;   // fill area, or the line's end points as (x, y) -> (x + width, y + height)
        Color color; // colour with its alpha
        float thickness = 1;
    };

    void clear();
    void fillRect(float x, float y, float width, float height, std::uint32_t rgb, float alpha = 1);
    void fillEllipse(float x, float y, float width, float height, std::uint32_t rgb, float alpha = 1);
    void line(float x1, float y1, float x2, float y2, float thickness, std::uint32_t rgb, float alpha = 1);

    const std::vector<Command>& commands() const { return m_commands; }
    bool empty() const { return m_commands.empty(); }
    // A hash of the commands: equal for equal drawings.
    std::uint64_t key() const;
    Rect bounds() const;
    bool hits(Point local) const;
    void draw(Renderer& renderer, const Matrix& matrix, float alpha) const;

    // Told when the drawing changes (the owner invalidates its cached look).
    void setOnChange(std::function<void()> fn) { m_onChange = std::move(fn); }

private:
    void changed() {
        if (m_onChange) m_onChange();
    }
    std::vector<Command> m_commands;
    std::function<void()> m_onChange;
};

} // namespace platform

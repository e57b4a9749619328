#pragma once
// A display object that only draws vector shapes (filled rectangles, ellipses, lines).

#include "platform/display/DisplayObject.h"
#include "platform/display/Graphics.h"

namespace platform {

class Shape : public DisplayObject {
public:
    Shape();
    Graphics& graphics() { return m_graphics; }
    const Graphics& graphics() const { return m_graphics; }

protected:
    // Final: the drawing key says what a shape draws, which is its commands alone.
    void draw(Renderer& renderer, const Matrix& matrix, float alpha) final;
    std::optional<std::uint64_t> drawingKey() const override { return m_graphics.key(); }
    Rect contentBounds() const override { return m_graphics.bounds(); }
    bool hitsContent(Point local) const override { return m_graphics.hits(local); }

private:
    Graphics m_graphics;
};

} // namespace platform

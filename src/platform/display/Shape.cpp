/*
 * Forwards drawing to its own graphics and invalidates its content whenever those graphics report
 * a change.
 */
#include "platform/display/Shape.h"

namespace platform {

Shape::Shape() {
    m_graphics.setOnChange([this] { invalidateContent(); });
}

void Shape::draw(Renderer& renderer, const Matrix& matrix, float alpha) {
    m_graphics.draw(renderer, matrix, alpha);
}

} // namespace platform

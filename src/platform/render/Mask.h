#pragma once
// The shape that clips an object and its children: a rectangle or an ellipse (a circle being an
// ellipse with equal radii), in the object's own coordinates.

#include "platform/render/Geometry.h"

namespace platform {

struct Mask {
    enum class Shape { Rectangle, Ellipse };
    Shape shape = Shape::Rectangle;
    Rect rect; // the rectangle, or the box around the ellipse

    static Mask rectangle(float x, float y, float width, float height) {
        return {Shape::Rectangle, {x, y, width, height}};
    }
    static Mask ellipse(float x, float y, float width, float height) {
        return {Shape::Ellipse, {x, y, width, height}};
    }
    static Mask circle(float centreX, float centreY, float radius) {
        return {Shape::Ellipse, {centreX - radius, centreY - radius, 2 * radius, 2 * radius}};
    }
    bool contains(Point p) const {
        if (shape == Shape::Rectangle) return rect.contains(p);
        if (rect.isEmpty()) return false;
        const float rx = rect.width / 2, ry = rect.height / 2;
        const float dx = (p.x - (rect.x + rx)) / rx, dy = (p.y - (rect.y + ry)) / ry;
        return dx * dx + dy * dy <= 1.0f;
    }
    bool operator==(const Mask&) const = default;
};

} // namespace platform

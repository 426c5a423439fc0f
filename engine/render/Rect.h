#pragma once
// An axis-aligned rectangle in pixels or units: sprite regions, clip rectangles, viewports.
#include <algorithm>

#include "engine/math/Vector2.h"

namespace engine {

struct Rect {
    float x = 0.0f;  // left edge
    float y = 0.0f;  // bottom edge
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(Vector2 position, Vector2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr float xMin() const { return std::min(x, x + width); }
    constexpr float yMin() const { return std::min(y, y + height); }
    constexpr float xMax() const { return std::max(x, x + width); }
    constexpr float yMax() const { return std::max(y, y + height); }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Inside or on the lower-left edges; the upper-right edges belong to the next rectangle.
    constexpr bool Contains(Vector2 p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
    // True when the two rectangles share an area larger than zero.
    constexpr bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    // The common area (empty, width and height 0, when they do not overlap).
    constexpr Rect Intersection(const Rect& o) const {
        const float x0 = std::max(xMin(), o.xMin()), y0 = std::max(yMin(), o.yMin());
        const float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
        if (x1 <= x0 || y1 <= y0) return {x0, y0, 0.0f, 0.0f};
        return MinMaxRect(x0, y0, x1, y1);
    }
    // The point at normalised coordinates (0,0 lower left, 1,1 upper right).
    constexpr Vector2 NormalizedToPoint(Vector2 n) const { return {x + width * n.x, y + height * n.y}; }
    constexpr Vector2 PointToNormalized(Vector2 p) const {
        return {width != 0.0f ? (p.x - x) / width : 0.0f, height != 0.0f ? (p.y - y) / height : 0.0f};
    }

    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine

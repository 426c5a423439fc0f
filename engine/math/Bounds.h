#pragma once
// An axis-aligned box given by its centre and half-size (extents).
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Bounds {
    Vector3 center = Vector3::zero();
    Vector3 extents = Vector3::zero();

    constexpr Bounds() = default;
    // The box centred on center with the given full size.
    constexpr Bounds(const Vector3& center_, const Vector3& size) : center(center_), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    void setSize(const Vector3& s) { extents = s * 0.5f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    void SetMinMax(const Vector3& min, const Vector3& max);

    // Grows the box to take in the point or the other box.
    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& other);
    // Grows the size by amount along every axis (half of it on each side).
    void Expand(float amount);
    void Expand(const Vector3& amount);

    // True for points inside or on the surface.
    bool Contains(const Vector3& point) const;
    // True when the boxes overlap or touch.
    bool Intersects(const Bounds& other) const;
    // True when the ray meets the box at or ahead of its origin; distance is how far along the ray
    // it enters (0 when the origin is inside, and 0 on a miss).
    bool IntersectRay(const Ray& ray, float& distance) const;
    bool IntersectRay(const Ray& ray) const {
        float distance = 0.0f;
        return IntersectRay(ray, distance);
    }
    // The point of the box nearest to point (point itself when inside).
    Vector3 ClosestPoint(const Vector3& point) const;
    // The squared distance from point to the box (0 inside).
    float SqrDistance(const Vector3& point) const { return (point - ClosestPoint(point)).sqrMagnitude(); }

    bool operator==(const Bounds& o) const { return center == o.center && extents == o.extents; }
};

}  // namespace engine

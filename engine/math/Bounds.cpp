/*
 * Implements growing, overlap, ray and nearest-point queries for a box stored as centre and
 * half-size. The queries first derive the two corners and then work axis by axis, counting the
 * surface as part of the box. Growing by points goes through SetMinMax, which turns corners back
 * into centre and half-size.
 */
#include "engine/math/Bounds.h"

#include <cmath>
#include <utility>

#include "engine/math/Mathf.h"

namespace engine {

// Corners (0, 0, 0) and (4, 2, 2) give extents and center (2, 1, 1). Each min must not exceed its
// max, or the extents turn negative and Contains rejects every point.
void Bounds::SetMinMax(const Vector3& min, const Vector3& max) {
    extents = (max - min) * 0.5f;
    center = min + extents;
}

// A default box is a single point at the origin, so growing one keeps the origin inside.
void Bounds::Encapsulate(const Vector3& point) { SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
    Encapsulate(other.min());
    Encapsulate(other.max());
}

void Bounds::Expand(float amount) { extents += Vector3::one() * (amount * 0.5f); }

void Bounds::Expand(const Vector3& amount) { extents += amount * 0.5f; }

bool Bounds::Contains(const Vector3& point) const {
    const Vector3 lo = min(), hi = max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
           point.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    const Vector3 lo = min(), hi = max(), otherLo = other.min(), otherHi = other.max();
    return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y && lo.z <= otherHi.z &&
           hi.z >= otherLo.z;
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    // Slabs: the ray is inside the box between the latest entry and the earliest exit over the axes.
    distance = 0.0f;
    const Vector3 lo = min(), hi = max();
    float enter = 0.0f;
    float exit = Mathf::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        const float origin = ray.origin[axis];
        const float dir = ray.direction[axis];
        // A ray parallel to this pair of faces never crosses them, and dividing by 0 could give
        // NaN.
        if (dir == 0.0f) {
            if (origin < lo[axis] || origin > hi[axis]) return false;
            continue;
        }
        float t0 = (lo[axis] - origin) / dir;
        float t1 = (hi[axis] - origin) / dir;
        // A negative direction meets the far face first. With x from -1 to 1, origin 5 and
        // direction -1, the values 6 and 4 become 4 and 6.
        if (t0 > t1) std::swap(t0, t1);
        enter = Mathf::Max(enter, t0);
        exit = Mathf::Min(exit, t1);
        if (enter > exit) return false;
    }
    distance = enter;
    return true;
}

Vector3 Bounds::ClosestPoint(const Vector3& point) const {
    const Vector3 lo = min(), hi = max();
    return {Mathf::Clamp(point.x, lo.x, hi.x), Mathf::Clamp(point.y, lo.y, hi.y), Mathf::Clamp(point.z, lo.z, hi.z)};
}

}  // namespace engine

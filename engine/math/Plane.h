#pragma once
// A plane of points p with Dot(normal, p) + distance = 0; normal is a unit vector and the side it
// points to is the positive side.
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Plane {
    Vector3 normal = Vector3::up();
    float distance = 0.0f;

    constexpr Plane() = default;
    // The plane through inPoint facing inNormal (normalised here).
    Plane(const Vector3& inNormal, const Vector3& inPoint);
    // The plane facing inNormal (normalised here) with the given distance term.
    Plane(const Vector3& inNormal, float d);
    // The plane through three points; seen from the positive side they run clockwise
    // (normal = Cross(b - a, c - a), normalised).
    Plane(const Vector3& a, const Vector3& b, const Vector3& c);

    // Signed distance, positive on the side the normal points to.
    float GetDistanceToPoint(const Vector3& point) const { return Vector3::Dot(normal, point) + distance; }
    bool GetSide(const Vector3& point) const { return GetDistanceToPoint(point) > 0.0f; }
    bool SameSide(const Vector3& a, const Vector3& b) const { return GetSide(a) == GetSide(b); }
    Vector3 ClosestPointOnPlane(const Vector3& point) const { return point - normal * GetDistanceToPoint(point); }
    Plane flipped() const;
    void Flip() { *this = flipped(); }

    // Where the ray meets the plane. Returns true with enter the distance along the ray when it
    // meets it ahead of the origin; false with enter 0 for a ray parallel to the plane, and false
    // with enter the (negative) distance for a plane behind the ray.
    bool Raycast(const Ray& ray, float& enter) const;
};

}  // namespace engine

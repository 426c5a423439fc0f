/*
 * Computes world-space boxes and view-volume planes, and tests one against the other so that a box
 * is rejected only when it is certainly out of view.
 */
#include "engine/render/BoundsMath.h"

#include <cmath>

namespace engine {

Bounds TransformBounds(const Bounds& local, const Matrix4x4& m) {
    const Vector3 centre = m.MultiplyPoint3x4(local.center);
    // Each world half-size is the sum of the local half-sizes along the absolute matrix rows.
    Vector3 extents;
    // Absolute values keep turned axes from cancelling out: half-sizes (1, 2, 3) rotated 90
    // degrees about z become (2, 1, 3).
    for (int row = 0; row < 3; ++row) {
        extents[row] = std::fabs(m(row, 0)) * local.extents.x + std::fabs(m(row, 1)) * local.extents.y +
                       std::fabs(m(row, 2)) * local.extents.z;
    }
    Bounds out;
    out.center = centre;
    out.extents = extents;
    return out;
}

// A clip-space point is inside when -w <= x <= w, and likewise for y and z. Each plane is one such
// inequality written with matrix rows: x >= -w becomes row 3 plus row 0. The planes are not
// normalised.
Frustum Frustum::FromMatrix(const Matrix4x4& vp) {
    const Vector4 r0 = vp.GetRow(0), r1 = vp.GetRow(1), r2 = vp.GetRow(2), r3 = vp.GetRow(3);
    auto add = [](const Vector4& a, const Vector4& b, float s) {
        return Vector4(a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w);
    };
    Frustum f;
    f.planes[0] = add(r3, r0, 1.0f);   // left
    f.planes[1] = add(r3, r0, -1.0f);  // right
    f.planes[2] = add(r3, r1, 1.0f);   // bottom
    f.planes[3] = add(r3, r1, -1.0f);  // top
    f.planes[4] = add(r3, r2, 1.0f);   // near
    f.planes[5] = add(r3, r2, -1.0f);  // far
    return f;
}

// radius is the box's reach along the plane normal. For plane (1, 0, 0, 0), centre x -3 and
// half-size 2 give -3 + 2 = -1, so the box is outside. Distance and radius scale alike, so
// unnormalised planes give the same sign. A box near a corner of the volume can pass although it
// is not visible.
bool Frustum::Intersects(const Bounds& box) const {
    for (const Vector4& p : planes) {
        const float distance = p.x * box.center.x + p.y * box.center.y + p.z * box.center.z + p.w;
        const float radius = std::fabs(p.x) * box.extents.x + std::fabs(p.y) * box.extents.y + std::fabs(p.z) * box.extents.z;
        if (distance + radius < 0.0f) return false;
    }
    return true;
}

}  // namespace engine

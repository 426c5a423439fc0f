#pragma once
// Boxes carried between spaces, and the view volume a camera sees.
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector4.h"

namespace engine {

// The axis-aligned box around a box transformed by the matrix.
Bounds TransformBounds(const Bounds& local, const Matrix4x4& m);

// The six planes of a view volume (clip = viewProjection * world), pointing inwards.
struct Frustum {
    Vector4 planes[6];
    static Frustum FromMatrix(const Matrix4x4& viewProjection);
    // False only when the box lies wholly outside one of the planes.
    bool Intersects(const Bounds& box) const;
};

}  // namespace engine

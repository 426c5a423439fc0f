#pragma once
// Colliders: the shapes bodies are made of and that queries find. A collider belongs to the
// nearest enabled Rigidbody on its own object or an ancestor, whose compound it joins; without
// one it is a static collider (terrain, pads) that stays where its Transform puts it.
//
// A collider follows its own object: switched off with it, on its layer, sized by its world scale
// (a sphere takes the largest axis of the scale, a capsule the largest of its two cross axes).
// Sizes are in the collider object's local units; values that are negative or not finite are
// refused with a warning and the previous value is kept.
//
// Ray casts hit the shapes exactly. In contacts and sphere casts a box's edges are rounded by 1 cm
// and a convex mesh grows by 1 cm all round (the collision margins the solver needs).
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {

class Rigidbody;

enum class ColliderShape { Box, Sphere, Capsule, Mesh, Wheel };

class Collider : public Component {
public:
    ColliderShape shape() const { return shape_; }
    // The body this collider is part of, or null for a static collider.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

    // Bumped by every change of the collider's own geometry (size, centre, mesh...).
    uint32_t geometryVersion() const { return geometryVersion_; }

protected:
    explicit Collider(ColliderShape shape) : shape_(shape) {}
    void GeometryChanged();
    // Whether v is usable as a size (finite, no negative component); logs the refusal otherwise.
    bool CheckSize(const Vector3& v, const char* what) const;
    bool CheckFinite(const Vector3& v, const char* what) const;

private:
    ColliderShape shape_;
    uint32_t geometryVersion_ = 0;
};

class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::Box) {}
    Vector3 center() const { return center_; }
    void setCenter(const Vector3& local);
    Vector3 size() const { return size_; }  // full edge lengths
    void setSize(const Vector3& size);

private:
    Vector3 center_;
    Vector3 size_ = Vector3::one();
};

class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}
    Vector3 center() const { return center_; }
    void setCenter(const Vector3& local);
    float radius() const { return radius_; }
    void setRadius(float radius);

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() : Collider(ColliderShape::Capsule) {}
    Vector3 center() const { return center_; }
    void setCenter(const Vector3& local);
    float radius() const { return radius_; }
    void setRadius(float radius);
    // Full length, end caps included (at least twice the radius in effect).
    float height() const { return height_; }
    void setHeight(float height);
    // The axis the capsule lies along: 0 x, 1 y, 2 z.
    int direction() const { return direction_; }
    void setDirection(int axis);

private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

// A mesh given as vertices and triangles (three vertex indices each, clockwise seen from the
// front as everywhere in the engine). Convex: the hull of the vertices. Not convex: the triangles
// themselves, for static colliders; on a body a non-convex mesh is used as its hull (with a warning).
class MeshCollider final : public Collider {
public:
    MeshCollider() : Collider(ColliderShape::Mesh) {}
    bool convex() const { return convex_; }
    void setConvex(bool convex);
    // Refused, with a warning, when the index count is not a multiple of 3, an index is out of range
    // or a vertex is not finite; the previous mesh is kept.
    bool SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }

private:
    bool convex_ = false;
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
};

}  // namespace engine

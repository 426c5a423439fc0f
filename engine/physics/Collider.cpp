/*
 * Checks new collider settings and reports accepted ones to the current physics world. A setter
 * tests its input first; a refused value is logged with the object's name and the stored one
 * stays. An accepted value is stored before GeometryChanged raises the version and notifies the
 * world, so the new value is already readable by then. Enabling, disabling and re-parenting go
 * through ColliderChanged instead, which also carries whether the collider is in use. With no
 * current world, the notification is skipped.
 */
#include "engine/physics/Collider.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/math/MathText.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// Zero passes; NaN and both infinities fail the isfinite test.
bool UsableLength(float f) { return std::isfinite(f) && f >= 0.0f; }

// Returns void so that a setter can log and leave in one return statement.
void RefuseLength(const GameObject& object, const char* what, float value) {
    Log::Warning("Collider on '" + object.name() + "': " + what + " " + std::to_string(value) +
                 " ignored: must be finite and 0 or more");
}

}  // namespace

// Climbs from this object to the root and stops at the first active, enabled body. A disabled body
// does not end the search: with one on the parent and an enabled one on the grandparent, the
// grandparent's is returned.
Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (auto* body = dynamic_cast<Rigidbody*>(c.get()); body && body->isActiveAndEnabled()) return body;
    return nullptr;
}

void Collider::OnEnable() {
    if (PhysicsWorld* physics = PhysicsWorld::current()) physics->ColliderChanged(*this, true);
}

void Collider::OnDisable() {
    if (PhysicsWorld* physics = PhysicsWorld::current()) physics->ColliderChanged(*this, false);
}

void Collider::OnTransformParentChanged() {
    // A new parent can mean a different attached body. The current state is passed rather than
    // true, so moving a disabled collider does not report it as enabled.
    if (PhysicsWorld* physics = PhysicsWorld::current()) physics->ColliderChanged(*this, isActiveAndEnabled());
}

void Collider::GeometryChanged() {
    // Raised even when no world exists, so a version remembered earlier still shows that the
    // geometry differs.
    ++geometryVersion_;
    if (PhysicsWorld* physics = PhysicsWorld::current()) physics->ComponentChanged();
}

bool Collider::CheckFinite(const Vector3& v, const char* what) const {
    if (v.isFinite()) return true;
    Log::Warning("Collider on '" + gameObject().name() + "': " + what + " " + ToString(v) +
                 " ignored: not a finite value");
    return false;
}

bool Collider::CheckSize(const Vector3& v, const char* what) const {
    // Each component is tested on its own, so (1, -1, 1) is refused while a flat (1, 0, 1) is
    // accepted.
    if (v.isFinite() && v.x >= 0.0f && v.y >= 0.0f && v.z >= 0.0f) return true;
    Log::Warning("Collider on '" + gameObject().name() + "': " + what + " " + ToString(v) +
                 " ignored: must be finite and 0 or more");
    return false;
}

// --- box, sphere, capsule ------------------------------------------------------------------------

void BoxCollider::setCenter(const Vector3& local) {
    if (!CheckFinite(local, "center")) return;
    center_ = local;
    GeometryChanged();
}

void BoxCollider::setSize(const Vector3& size) {
    if (!CheckSize(size, "size")) return;
    size_ = size;
    GeometryChanged();
}

void SphereCollider::setCenter(const Vector3& local) {
    if (!CheckFinite(local, "center")) return;
    center_ = local;
    GeometryChanged();
}

void SphereCollider::setRadius(float radius) {
    if (!UsableLength(radius)) return RefuseLength(gameObject(), "radius", radius);
    radius_ = radius;
    GeometryChanged();
}

void CapsuleCollider::setCenter(const Vector3& local) {
    if (!CheckFinite(local, "center")) return;
    center_ = local;
    GeometryChanged();
}

void CapsuleCollider::setRadius(float radius) {
    if (!UsableLength(radius)) return RefuseLength(gameObject(), "radius", radius);
    radius_ = radius;
    GeometryChanged();
}

void CapsuleCollider::setHeight(float height) {
    if (!UsableLength(height)) return RefuseLength(gameObject(), "height", height);
    height_ = height;
    GeometryChanged();
}

void CapsuleCollider::setDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Warning("Collider on '" + gameObject().name() + "': capsule direction " + std::to_string(axis) +
                     " ignored: must be 0 (x), 1 (y) or 2 (z)");
        return;
    }
    direction_ = axis;
    GeometryChanged();
}

// --- mesh ----------------------------------------------------------------------------------------

void MeshCollider::setConvex(bool convex) {
    // Setting the same value again leaves the version alone and notifies nobody.
    if (convex == convex_) return;
    convex_ = convex;
    GeometryChanged();
}

bool MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    const auto refuse = [this](const std::string& reason) {
        Log::Warning("MeshCollider on '" + gameObject().name() + "': mesh ignored: " + reason);
        return false;
    };
    // An empty list passes, since 0 % 3 is 0; empty vertices with empty triangles therefore
    // replace the mesh with nothing.
    if (triangles.size() % 3 != 0)
        return refuse(std::to_string(triangles.size()) + " triangle indices is not a multiple of 3");
    for (size_t i = 0; i < vertices.size(); ++i)
        if (!vertices[i].isFinite()) return refuse("vertex " + std::to_string(i) + " is not finite");
    // With 4 vertices the accepted indices are 0 to 3. Any index is refused when there are no
    // vertices.
    for (size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] < 0 || static_cast<size_t>(triangles[i]) >= vertices.size())
            return refuse("index " + std::to_string(triangles[i]) + " at " + std::to_string(i) + " is outside the " +
                          std::to_string(vertices.size()) + " vertices");
    // Nothing is stored until every check has passed, so a refusal cannot leave new vertices
    // paired with old triangles.
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    GeometryChanged();
    return true;
}

}  // namespace engine

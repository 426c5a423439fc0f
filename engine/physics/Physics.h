#pragma once
// Scene queries and world-wide physics settings. Every call goes to the physics world of the
// running game (PhysicsWorld::current()); without one, queries find nothing and settings are
// refused with a warning.
//
// Layers: each collider is on the layer of its own object (0..31). A layer mask has bit n set for
// layer n; the default masks leave out layer 2, "Ignore Raycast". The 32x32 collision matrix says
// which layers' colliders touch each other (all do by default).
//
// Queries see the scene as it is now: whatever game code moved, re-parented, re-layered, switched
// off or disabled earlier in the same frame is brought into the physics world before the query
// (at no cost when nothing changed since the last step or query).
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Mathf.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;            // unit surface normal at the hit, facing the ray
    float distance = 0.0f;     // m from the ray origin (for a sphere cast: the distance the sphere travelled)
    Ref<Collider> collider;    // the collider hit (a part's own collider, not its body's root)
    Ref<Rigidbody> rigidbody;  // the body that collider belongs to; empty for a static collider
    int triangleIndex = -1;    // the triangle of a non-convex mesh collider; -1 otherwise

    GameObject* gameObject() const;
    Transform* transform() const;
};

class Physics {
public:
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr uint32_t kAllLayers = 0xffffffffu;
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
    // Rays and casts asked for an unlimited length stop here (single-precision collision maths
    // keeps hit distances to millimetres over this length).
    static constexpr float kMaxQueryDistance = 100000.0f;

    // m/s^2, (0, -9.81, 0) unless set; the game sets it to zero and applies gravity itself.
    static Vector3 gravity();
    static void setGravity(const Vector3& gravity);

    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // The nearest hit along the ray (the direction need not be unit length; a zero direction or a
    // non-positive length finds nothing).
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, uint32_t layerMask = kDefaultRaycastLayers);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
                        uint32_t layerMask = kDefaultRaycastLayers);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        uint32_t layerMask = kDefaultRaycastLayers);
    // Every collider the ray passes through (its nearest hit on each), nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = Mathf::Infinity,
                                              uint32_t layerMask = kDefaultRaycastLayers);
    // The first collider a sphere of this radius meets when swept along the ray.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = Mathf::Infinity, uint32_t layerMask = kDefaultRaycastLayers);
    // Every collider touching or inside the sphere, each once, in the order they were created.
    static std::vector<Ref<Collider>> OverlapSphere(const Vector3& center, float radius,
                                                    uint32_t layerMask = kDefaultRaycastLayers);

    // Brings everything changed since the last step or query into the physics world now (queries
    // and steps do this themselves).
    static void SyncTransforms();
};

}  // namespace engine

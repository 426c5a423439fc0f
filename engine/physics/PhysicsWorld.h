#pragma once
// The physics world of one engine World: a Bullet dynamics world kept in step with the scene.
// Create one after the World; it adds itself to the World's subsystems and is what Physics::*
// and the physics components talk to (one at a time).
//
// Each FixedStep(dt):
//   1. brings into the physics world what game code changed: colliders added, removed, switched
//      on or off, re-parented, moved relative to their body, re-layered or re-scaled (the body's
//      compound is re-formed), bodies and static colliders moved, masses and flags changed;
//   2. steps the wheels, then turns the forces of the step, gravity and damping into velocities;
//   3. runs exactly one Bullet step of dt (no sub-steps);
//   4. writes the bodies' poses and velocities back to their Transforms and Rigidbodies;
//   5. delivers OnCollisionEnter / Stay / Exit to the enabled components of each body's object
//      (of the collider's own object for a static collider), in a fixed order. Colliders closer
//      than 1 cm count as touching; a pair stops touching when a collider is switched off too.
// Bodies never sleep. Contacts need a dynamic body on one side: kinematic and static colliders do
// not touch each other. The same scene and the same calls give bit-identical results.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace engine {

class Collider;
class Rigidbody;

class PhysicsWorld final : public Subsystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld* current() { return current_; }

    void FixedStep(float dt) override;

    Vector3 gravity() const { return gravity_; }
    void setGravity(const Vector3& gravity);
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    // Bit n of the result: layer n collides with this layer.
    uint32_t CollisionMask(int layer) const;

    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                 uint32_t layerMask);
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       uint32_t layerMask);
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                    float maxDistance, uint32_t layerMask);
    std::vector<Ref<Collider>> OverlapSphere(const Vector3& center, float radius, uint32_t layerMask);
    void SyncTransforms();

    struct Impl;

private:
    friend class Collider;
    friend class Rigidbody;

    // Called by the components when they are switched on or off or re-parented, and when a
    // collider's geometry or a body's mass properties or kinematic flag change.
    void ColliderChanged(Collider& collider, bool enabled);
    void BodyChanged(Rigidbody& body, bool enabled);
    void ComponentChanged();

    static inline PhysicsWorld* current_ = nullptr;

    World* world_;
    std::unique_ptr<Impl> impl_;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    uint32_t collisionMasks_[32];
};

}  // namespace engine

/*
 * Owns the Bullet world and drives each fixed step. Component changes only register records or
 * raise flags; the next step or SyncTransforms turns them into Bullet objects. A step syncs the
 * scene, adds wheel forces, turns pending forces into velocities, lets Bullet solve, writes the
 * results back and then delivers contacts. Gravity, forces and damping are computed here, not by
 * Bullet, whose own gravity is zero. The layer masks are kept symmetric, so either layer of a pair
 * gives the same answer.
 */
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsState.h"
#include "engine/platform/Assert.h"
#include "engine/platform/Log.h"

namespace engine {
namespace physics {

btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
btTransform ToBt(const Vector3& position, const Quaternion& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

ColliderRecord::ColliderRecord() = default;
ColliderRecord::~ColliderRecord() = default;
BodyRecord::BodyRecord() = default;
BodyRecord::~BodyRecord() = default;

// Drops the contacts of layers that do not collide just before the solver sees them: Bullet
// filters pairs of whole objects, but one compound holds colliders of several layers.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(PhysicsWorld::Impl& impl, btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                  btConstraintSolver* solver, btCollisionConfiguration* configuration)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), impl_(impl) {}

    // Bullet calls this after collision detection has filled the contacts and before it moves the
    // bodies, so a contact dropped here has no effect on the motion.
    void solveConstraints(btContactSolverInfo& info) override {
        impl_.FilterContacts();
        btDiscreteDynamicsWorld::solveConstraints(info);
    }

private:
    PhysicsWorld::Impl& impl_;
};

std::unique_ptr<btOverlapFilterCallback> MakePairFilter(PhysicsWorld::Impl& impl);

}  // namespace physics

using physics::BodyRecord;
using physics::ColliderRecord;
using physics::FromBt;
using physics::ToBt;

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
    // Each Bullet object keeps bare pointers to the ones made before it, so this order matters and
    // the destructor releases them in reverse.
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    pairFilter = physics::MakePairFilter(*this);
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(pairFilter.get());
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics = std::make_unique<physics::DynamicsWorld>(*this, dispatcher.get(), broadphase.get(), solver.get(),
                                                        configuration.get());
    // Gravity and damping are applied by IntegrateVelocities; static objects' bounds are updated
    // when they move.
    rayScratch.reset(physics::NewRayScratch());
    dynamics->setGravity(btVector3(0, 0, 0));
    dynamics->setForceUpdateAllAabbs(false);
}

PhysicsWorld::Impl::~Impl() {
    // Bodies and static objects leave the world while it still exists, since it refers to them by
    // bare pointer.
    for (auto& body : bodies) RemoveBodyFromWorld(*body);
    for (auto& record : colliders) RemoveStaticFromWorld(*record);
    bodies.clear();  // compounds go before the child shapes they hold
    colliders.clear();
    dynamics.reset();
    solver.reset();
    broadphase.reset();
    pairFilter.reset();
    dispatcher.reset();
    configuration.reset();
}

// --- the subsystem -------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : world_(&world) {
    ENGINE_ASSERT(current_ == nullptr, "only one physics world may exist at a time");
    for (uint32_t& mask : collisionMasks_) mask = Physics::kAllLayers;
    impl_ = std::make_unique<Impl>(*this);
    current_ = this;
    world.AddSubsystem(*this);
    // Components switched on before the physics world existed.
    for (Rigidbody* body : world.FindObjectsOfType<Rigidbody>())
        if (body->isActiveAndEnabled()) impl_->AddBody(*body);
    // Only records are made here; shapes and Bullet objects follow at the first sync. A component
    // already registered is skipped by its id.
    for (Collider* collider : world.FindObjectsOfType<Collider>())
        if (collider->isActiveAndEnabled()) impl_->AddCollider(*collider);
}

PhysicsWorld::~PhysicsWorld() {
    // world_ is followed only while it is still the current world, as it may have been destroyed
    // before this object.
    if (World::currentOrNull() == world_) world_->RemoveSubsystem(*this);
    impl_.reset();
    if (current_ == this) current_ = nullptr;
}

void PhysicsWorld::setGravity(const Vector3& gravity) {
    // A NaN here would spread to the velocity of each body that uses gravity. The previous value
    // stays in force.
    if (!gravity.isFinite()) {
        Log::Warning("Physics: gravity ignored: not a finite value");
        return;
    }
    gravity_ = gravity;
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        Log::Warning("Physics: IgnoreLayerCollision(" + std::to_string(layer1) + ", " + std::to_string(layer2) +
                     ") ignored: layers are 0 to 31");
        return;
    }
    // Both rows change so the masks stay symmetric. Ignoring layers 8 and 9 clears bit 9 in row 8
    // and bit 8 in row 9.
    const uint32_t bit1 = 1u << layer1, bit2 = 1u << layer2;
    if (ignore) {
        collisionMasks_[layer1] &= ~bit2;
        collisionMasks_[layer2] &= ~bit1;
    } else {
        collisionMasks_[layer1] |= bit2;
        collisionMasks_[layer2] |= bit1;
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
    // An unknown layer counts as not ignored here, while CollisionMask returns 0 for it, a mask
    // that matches no layer.
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
    return (collisionMasks_[layer1] & (1u << layer2)) == 0;
}

uint32_t PhysicsWorld::CollisionMask(int layer) const {
    return layer >= 0 && layer <= 31 ? collisionMasks_[layer] : 0u;
}

// Disabling leaves the record in place until RebuildMembership finds the component inactive.
// Switching off and on again before a sync therefore keeps the record and its shape.
void PhysicsWorld::ColliderChanged(Collider& collider, bool enabled) {
    if (enabled) impl_->AddCollider(collider);
    impl_->membershipDirty = true;
}

void PhysicsWorld::BodyChanged(Rigidbody& body, bool enabled) {
    if (enabled) impl_->AddBody(body);
    impl_->membershipDirty = true;
}

void PhysicsWorld::ComponentChanged() { impl_->componentsChanged = true; }

void PhysicsWorld::SyncTransforms() { impl_->SyncIfChanged(); }

void PhysicsWorld::FixedStep(float dt) {
    // Written as a negation so that NaN is rejected along with zero and negative steps; the wheel
    // code divides by dt.
    if (!(dt > 0.0f)) return;
    Impl& impl = *impl_;
    impl.SyncIfChanged();
    // All wheels run before any body is integrated: a wheel also pushes the body it stands on, and
    // that force must be pending before IntegrateVelocities uses and clears it.
    for (auto& body : impl.bodies)
        if (body->inWorld && !body->wheels.empty()) impl.StepWheels(*body, dt);
    for (auto& body : impl.bodies)
        if (body->inWorld) impl.IntegrateVelocities(*body, dt);
    // With zero substeps allowed, Bullet takes one step of exactly dt and keeps no leftover time.
    impl.dynamics->stepSimulation(dt, 0, dt);
    for (auto& body : impl.bodies)
        if (body->inWorld) impl.WriteBack(*body);
    // What the step itself moved is already in the Bullet world.
    impl.syncedSceneChanges = Transform::sceneChanges();
    // Queries until the next step see the bodies where they now are.
    impl.dynamics->updateAabbs();
    // Comes last, so scene changes it sets off are counted after syncedSceneChanges was taken and
    // reach Bullet at the next sync.
    impl.DeliverContacts();
}

// --- velocities ----------------------------------------------------------------------------------

void PhysicsWorld::Impl::IntegrateVelocities(BodyRecord& body, float dt) {
    Rigidbody& rb = *body.rigidbody;
    Rigidbody::Pending& p = rb.pending_;
    if (body.kinematic) {
        if (p.moveTarget || p.rotateTarget) {
            // Bullet derives the kinematic body's velocity from this move, so it pushes what it meets.
            const Vector3 position = p.moveTarget ? p.targetPosition : body.position;
            const Quaternion rotation = p.rotateTarget ? p.targetRotation : body.rotation;
            // The interpolation transform is left behind on purpose, unlike in
            // PlaceBodyAtTransform: the gap is what gives the body its velocity.
            body.body->setCenterOfMassTransform(
                ToBt(position + rotation * body.comOffset, rotation * body.principal));
        }
        // Forces do not move a kinematic body; the move targets wait for WriteBack.
        Rigidbody::Pending kept;
        kept.moveTarget = p.moveTarget;
        kept.rotateTarget = p.rotateTarget;
        kept.targetPosition = p.targetPosition;
        kept.targetRotation = p.targetRotation;
        p = kept;
        return;
    }
    const float inverseMass = 1.0f / body.mass;
    Vector3 v = rb.velocity_;
    Vector3 w = rb.angularVelocity_;
    Vector3 acceleration = p.force * inverseMass + p.acceleration;
    if (rb.useGravity_) acceleration += owner.gravity_;
    // Force and acceleration act over dt, impulse and velocityChange at once; only force and
    // impulse depend on mass. With mass 2 and dt 0.02, a force of 10 adds 0.1 and an impulse of 10
    // adds 5.
    v += acceleration * dt + p.impulse * inverseMass + p.velocityChange;

    // Angular impulse through the world inverse inertia: R diag(1/I) R^T.
    const Vector3 angularImpulse = p.torque * dt + p.angularImpulse;
    // Bullet's frame lies along the principal axes, so in its local space the inverse inertia is a
    // plain product per axis.
    const btMatrix3x3& basis = body.body->getWorldTransform().getBasis();
    const btVector3 local = basis.transpose() * ToBt(angularImpulse);
    const btVector3 turned = basis * (local * ToBt(body.inverseInertia));
    w += FromBt(turned) + p.angularAcceleration * dt + p.angularVelocityChange;

    // Dividing instead of subtracting means strong drag slows a body without reversing it: at dt
    // 0.02, drag 1 turns 10 into about 9.8, and drag 100 turns it into about 3.3.
    v /= 1.0f + rb.drag_ * dt;
    w /= 1.0f + rb.angularDrag_ * dt;
    // Pending input lasts for one step; without this, a single force would be applied again in
    // each following step.
    p = Rigidbody::Pending{};

    // The velocity before contacts are solved. WriteBack leaves it alone for dynamic bodies and
    // stores the solved one in the Rigidbody.
    body.stepVelocity = v;
    body.stepAngularVelocity = w;
    body.body->setLinearVelocity(ToBt(v));
    body.body->setAngularVelocity(ToBt(w));
}

}  // namespace engine

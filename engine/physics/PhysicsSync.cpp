// Keeping the Bullet world in step with the scene: which colliders form which body, where bodies
// and static colliders are, and what changed since the last step.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsState.h"
#include "engine/platform/Log.h"

namespace engine {

using physics::BodyRecord;
using physics::ColliderRecord;
using physics::FromBt;
using physics::Same;
using physics::ToBt;

namespace {

// Position, rotation and scale are kept apart, as ColliderRecord stores them, so CheckCompound can
// compare each part with what the last rebuild saw.
struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

// The pose of t in the local space of its ancestor (before the ancestor's own scale), from local
// values only, so nothing has to recompute world matrices.
Pose RelativePose(const Transform& t, const Transform& ancestor) {
    if (&t == &ancestor) return {Vector3::zero(), Quaternion::identity(), Vector3::one()};
    Pose pose{t.localPosition(), t.localRotation(), t.localScale()};
    // Climbs from the parent and stops short of the ancestor, applying scale, then rotation, then
    // offset at each level. A local position of (1, 0, 0) under an unrotated parent with scale 2
    // and position (0, 3, 0) becomes (2, 3, 0).
    for (const Transform* a = t.parent(); a && a != &ancestor; a = a->parent()) {
        pose.position = a->localRotation() * Vector3::Scale(a->localScale(), pose.position) + a->localPosition();
        pose.rotation = a->localRotation() * pose.rotation;
        pose.scale = Vector3::Scale(a->localScale(), pose.scale);
    }
    return pose;
}

}  // namespace

// --- registration --------------------------------------------------------------------------------

void PhysicsWorld::Impl::AddCollider(Collider& collider) {
    if (colliderById.count(collider.instanceId())) return;
    auto record = std::make_unique<ColliderRecord>();
    record->collider = Ref<Collider>(collider);
    record->id = collider.instanceId();
    // The map borrows the record that the vector owns through unique_ptr, so the pointer survives
    // growth of the vector. RebuildMembership erases the id before the record dies.
    colliderById[record->id] = record.get();
    colliders.push_back(std::move(record));
    membershipDirty = true;
}

void PhysicsWorld::Impl::AddBody(Rigidbody& rigidbody) {
    if (bodyById.count(rigidbody.instanceId())) return;
    auto record = std::make_unique<BodyRecord>();
    record->rigidbody = Ref<Rigidbody>(rigidbody);
    record->id = rigidbody.instanceId();
    bodyById[record->id] = record.get();
    bodies.push_back(std::move(record));
    membershipDirty = true;
}

// Returns null for a collider with no rigidbody, which makes it static. An unregistered rigidbody
// is added on the spot, so a call may grow bodies and must not be made while iterating over them.
BodyRecord* PhysicsWorld::Impl::FindOwner(const Collider& collider) {
    Rigidbody* rigidbody = collider.attachedRigidbody();
    if (!rigidbody) return nullptr;
    auto it = bodyById.find(rigidbody->instanceId());
    if (it == bodyById.end()) {
        AddBody(*rigidbody);
        it = bodyById.find(rigidbody->instanceId());
    }
    return it->second;
}

void PhysicsWorld::Impl::RemoveBodyFromWorld(BodyRecord& body) {
    if (!body.inWorld) return;
    dynamics->removeRigidBody(body.body.get());
    body.inWorld = false;
}

void PhysicsWorld::Impl::RemoveStaticFromWorld(ColliderRecord& record) {
    if (!record.inWorld) return;
    dynamics->removeCollisionObject(record.object.get());
    record.inWorld = false;
}

// --- membership ----------------------------------------------------------------------------------

void PhysicsWorld::Impl::RebuildMembership() {
    // Cleared at the start, not the end: FindOwner below may add a body and raise the flag again,
    // and that request has to survive until the next sync.
    membershipDirty = false;

    // Bodies that are gone or switched off leave the world (their compounds with them).
    std::erase_if(bodies, [this](std::unique_ptr<BodyRecord>& body) {
        const Rigidbody* rb = body->rigidbody.get();
        if (rb && rb->isActiveAndEnabled()) return false;
        // Bullet holds a bare pointer to the btRigidBody, which is destroyed with this record, so
        // it has to leave the world first.
        RemoveBodyFromWorld(*body);
        for (auto& record : colliders)
            if (record->body == body.get()) {
                // Wheels are covered too, since they also carry the body pointer. Doing this
                // before the collider pass keeps that pass from following a pointer to a destroyed
                // body. Clearing built makes SyncStatic start afresh if the collider ends up
                // without an owner.
                record->body = nullptr;
                record->built = false;
            }
        bodyById.erase(body->id);
        return true;
    });

    // Colliders that are gone or switched off: their bodies leave the world until re-formed.
    std::erase_if(colliders, [this](std::unique_ptr<ColliderRecord>& record) {
        const Collider* c = record->collider.get();
        if (c && c->isActiveAndEnabled()) return false;
        if (record->body) {
            // The body's compound points at this collider's shape, which dies with the record. The
            // body therefore stays out of the world until RebuildBody has made a compound without
            // it.
            RemoveBodyFromWorld(*record->body);
            record->body->compoundDirty = true;
        }
        RemoveStaticFromWorld(*record);
        colliderById.erase(record->id);
        return true;
    });

    // Owners are looked up for all colliders before the body lists are taken, because FindOwner
    // can append to bodies and previous must match bodies index for index. Entry i belongs to
    // colliders[i].
    std::vector<BodyRecord*> owners;
    owners.reserve(colliders.size());
    for (auto& record : colliders) owners.push_back(FindOwner(*record->collider));

    std::vector<std::vector<ColliderRecord*>> previous;
    previous.reserve(bodies.size());
    for (auto& body : bodies) {
        // The old list may hold addresses of records erased above. It is only compared by address
        // further down and must not be dereferenced.
        previous.push_back(std::move(body->colliders));
        body->colliders.clear();
        body->wheels.clear();
    }
    for (size_t i = 0; i < colliders.size(); ++i) {
        ColliderRecord& record = *colliders[i];
        BodyRecord* body = owners[i];
        // A new owner, or none, invalidates the static object. With built cleared, a collider that
        // later loses its body is rebuilt from its world pose instead of being compared with one
        // relative to the body.
        if (record.body != body) {
            RemoveStaticFromWorld(record);
            record.body = body;
            record.built = false;
        }
        if (!body) continue;
        // Wheels stay out of the compound, as StepWheels handles them with rays. Enabling a wheel
        // on a body thus leaves the collider list equal to the previous one and does not force a
        // rebuild.
        if (record.collider->shape() == ColliderShape::Wheel)
            body->wheels.push_back(&record);
        else
            body->colliders.push_back(&record);
    }
    for (size_t i = 0; i < previous.size(); ++i) {
        BodyRecord& body = *bodies[i];
        // Order counts as well as content. Erasing and refilling both keep the order of colliders,
        // so a change on one body does not disturb the lists of the others.
        if (body.colliders != previous[i]) {
            RemoveBodyFromWorld(body);
            body.compoundDirty = true;
        }
    }
}

// --- per-step checks -----------------------------------------------------------------------------

void PhysicsWorld::Impl::CheckCompound(BodyRecord& body) {
    // Compares the scene with the values RebuildBody cached and only marks the body; Sync does the
    // rebuild. Poses are relative to the body, so moving the whole body by 5 units changes nothing
    // here and is left to SyncBodyPose.
    if (body.compoundDirty) return;
    const Rigidbody& rb = *body.rigidbody;
    const Transform& bodyTransform = rb.transform();
    if (rb.isKinematic() != body.kinematic || !Same(bodyTransform.lossyScale(), body.scale)) {
        body.compoundDirty = true;
        return;
    }
    for (const ColliderRecord* record : body.colliders) {
        const Collider& c = *record->collider;
        const Pose pose = RelativePose(c.transform(), bodyTransform);
        if (!Same(pose.position, record->position) || !Same(pose.rotation, record->rotation) ||
            !Same(pose.scale, record->scale) || c.gameObject().layer() != record->layer ||
            c.geometryVersion() != record->geometryVersion) {
            body.compoundDirty = true;
            return;
        }
    }
}

void PhysicsWorld::Impl::SyncIfChanged() {
    // Mass and geometry versions are looked at only inside Sync, so a change to them goes
    // unnoticed until one of these three conditions holds.
    if (membershipDirty || componentsChanged || Transform::sceneChanges() != syncedSceneChanges) Sync();
}

void PhysicsWorld::Impl::Sync() {
    componentsChanged = false;
    // Has to come first: the loops below follow each record's rigidbody and collider without a
    // null check, and this pass drops records whose component is gone.
    if (membershipDirty) RebuildMembership();
    for (auto& body : bodies) {
        CheckCompound(*body);
        // One branch is enough per body, because RebuildBody also applies mass and pose, and
        // UpdateMass also applies the pose.
        if (body->compoundDirty) {
            RebuildBody(*body);
        } else if (body->massVersion != body->rigidbody->massVersion_) {
            UpdateMass(*body);
        } else {
            SyncBodyPose(*body);
        }
    }
    for (auto& record : colliders)
        if (!record->body) SyncStatic(*record);
    // Taken last, so that a Transform reset by SyncBodyPose during this pass does not trigger
    // another sync.
    syncedSceneChanges = Transform::sceneChanges();
}

// --- bodies --------------------------------------------------------------------------------------

btTransform PhysicsWorld::Impl::ChildTransform(const BodyRecord& body, const ColliderRecord& record) const {
    // Bullet puts a body's origin at its centre of mass and expects diagonal inertia, so children
    // are expressed in the principal frame there. With body scale 2, relative position (1, 0, 0),
    // comOffset (0.5, 0, 0) and no rotations or shape offset, the child lands at (1.5, 0, 0).
    const Vector3 centre = Vector3::Scale(body.scale, record.position) + record.rotation * record.shapeOffset;
    const Quaternion toFrame = Quaternion::Inverse(body.principal);
    return ToBt(toFrame * (centre - body.comOffset), (toFrame * record.rotation).normalized());
}

void PhysicsWorld::Impl::PlaceBodyAtTransform(BodyRecord& body) {
    const Transform& t = body.rigidbody->transform();
    // These hold the Transform's pose, not Bullet's frame, and are what SyncBodyPose compares
    // against. For position (0, 5, 0), comOffset (0, 1, 0) and no rotation, the Bullet frame sits
    // at (0, 6, 0).
    body.position = t.position();
    body.rotation = t.rotation();
    const btTransform frame = ToBt(body.position + body.rotation * body.comOffset, body.rotation * body.principal);
    body.body->setCenterOfMassTransform(frame);
    // Bullet derives a kinematic body's velocity from the gap between its interpolation and world
    // transforms. Closing the gap makes this a teleport without velocity. It must follow the call
    // above, which leaves a kinematic body's interpolation transform at the old pose.
    body.body->setInterpolationWorldTransform(frame);
    // Outside the world the body has no broadphase entry to update; addRigidBody computes the
    // bounds when it goes in.
    if (body.inWorld) dynamics->updateSingleAabb(body.body.get());
}

void PhysicsWorld::Impl::SyncBodyPose(BodyRecord& body) {
    Transform& t = body.rigidbody->transform();
    const Vector3 position = t.position();
    const Quaternion rotation = t.rotation();
    // WriteBack stores the pose it wrote, so a difference here means something else moved the
    // Transform.
    if (Same(position, body.position) && Same(rotation, body.rotation)) return;
    if (!position.isFinite() || !rotation.isFinite()) {
        Log::Warning("Rigidbody on '" + t.gameObject().name() +
                     "': its Transform was given a non-finite pose; the body stays where it was");
        t.SetPositionAndRotation(body.position, body.rotation);
        // Read back instead of kept, since passing through a parent's transform can round the
        // values and the next comparison would then see a move.
        body.position = t.position();
        body.rotation = t.rotation();
        return;
    }
    PlaceBodyAtTransform(body);
}

void PhysicsWorld::Impl::ApplyMassAndFlags(BodyRecord& body) {
    btRigidBody& b = *body.body;
    // Read before setMassProps, which sets Bullet's static flag for mass 0. Writing the flags
    // afterwards removes it again, so a kinematic body ends up kinematic only.
    const int flags =
        b.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (body.kinematic) {
        b.setMassProps(0, btVector3(0, 0, 0));
        // Kinematic, not static: Bullet keeps deriving its velocity from its moves.
        b.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        // An inverse of 0 means the axis does not turn, and Bullet likewise reads an inertia of 0
        // as an inverse of 0. An inverse of 0.25 goes in as 4.
        const Vector3 inertia{body.inverseInertia.x > 0 ? 1.0f / body.inverseInertia.x : 0.0f,
                              body.inverseInertia.y > 0 ? 1.0f / body.inverseInertia.y : 0.0f,
                              body.inverseInertia.z > 0 ? 1.0f / body.inverseInertia.z : 0.0f};
        b.setMassProps(body.mass, ToBt(inertia));
        b.setCollisionFlags(flags);
    }
    // Setting a velocity does not wake a sleeping Bullet body, and IntegrateVelocities relies on
    // the velocity it sets taking effect.
    b.setActivationState(DISABLE_DEACTIVATION);
    body.massVersion = body.rigidbody->massVersion_;
}

// The cheaper path when only mass data changed: shapes and compound are kept and the body stays in
// the world.
void PhysicsWorld::Impl::UpdateMass(BodyRecord& body) {
    const Vector3 oldOffset = body.comOffset;
    const Quaternion oldPrincipal = body.principal;
    ComputeMassProperties(body);
    if (!Same(oldOffset, body.comOffset) || !Same(oldPrincipal, body.principal)) {
        // Child i of the compound is children[i], because RebuildBody fills both together. Passing
        // false puts off the bounds until all children have moved, so they are computed once.
        for (size_t i = 0; i < body.children.size(); ++i)
            body.compound->updateChildTransform(static_cast<int>(i), ChildTransform(body, *body.children[i]), false);
        body.compound->recalculateLocalAabb();
    }
    ApplyMassAndFlags(body);
    // Needed even if the Transform is still: a shifted centre of mass moves Bullet's frame, and
    // setting the frame also refreshes the world inertia that setMassProps leaves stale.
    PlaceBodyAtTransform(body);
}

void PhysicsWorld::Impl::RebuildBody(BodyRecord& body) {
    Rigidbody& rb = *body.rigidbody;
    const Transform& bodyTransform = rb.transform();
    // Shapes and filter group change below, and Bullet keeps cached pairs and contacts for a body
    // in the world; removing it discards them.
    RemoveBodyFromWorld(body);
    body.scale = bodyTransform.lossyScale();
    body.kinematic = rb.isKinematic();
    for (ColliderRecord* record : body.colliders) {
        const Collider& c = *record->collider;
        const Pose pose = RelativePose(c.transform(), bodyTransform);
        record->position = pose.position;
        record->rotation = pose.rotation;
        record->scale = pose.scale;
        record->layer = c.gameObject().layer();
        const Vector3 shapeScale = Vector3::Scale(body.scale, pose.scale);
        // A shape depends on scale and geometry but not on where the collider sits, so moving a
        // child reuses it. A mesh shape built while the collider was static is not a hull and has
        // to be made again.
        if (!Same(shapeScale, record->shapeScale) || record->geometryVersion != c.geometryVersion() ||
            (c.shape() == ColliderShape::Mesh && !record->builtAsHull) || !record->shape)
            BuildShape(*record, shapeScale, true);
    }
    // Must precede the compound, as ChildTransform needs comOffset and principal.
    ComputeMassProperties(body);

    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body.colliders.size()));
    body.children.clear();
    body.layers = 0;
    for (ColliderRecord* record : body.colliders) {
        if (!record->shape) continue;
        compound->addChildShape(ChildTransform(body, *record), record->shape.get());
        // Colliders without a shape are skipped in both lists, keeping the indices equal for
        // UpdateMass. Layers 0 and 8 together give a mask of 257.
        body.children.push_back(record);
        body.layers |= 1u << record->layer;
    }
    if (!body.body) {
        btRigidBody::btRigidBodyConstructionInfo info(body.mass, nullptr, compound.get());
        info.m_friction = 0.6f;
        info.m_restitution = 0.0f;
        body.body = std::make_unique<btRigidBody>(info);
        body.body->setUserPointer(&body);
        body.body->setUserIndex(physics::kBodyObject);
        body.body->setSleepingThresholds(0, 0);
    } else {
        body.body->setCollisionShape(compound.get());
    }
    // The old compound is freed only here, after the body has been pointed at the new one.
    body.compound = std::move(compound);
    ApplyMassAndFlags(body);
    PlaceBodyAtTransform(body);
    // Velocities come from the Rigidbody, so a body rebuilt in motion keeps moving.
    body.body->setLinearVelocity(ToBt(rb.velocity()));
    body.body->setAngularVelocity(ToBt(rb.angularVelocity()));
    // Bullet takes the filter group on insertion, which is why switching isKinematic goes through
    // a full rebuild.
    dynamics->addRigidBody(body.body.get(),
                           body.kinematic ? btBroadphaseProxy::StaticFilter : btBroadphaseProxy::DefaultFilter,
                           btBroadphaseProxy::AllFilter);
    body.inWorld = true;
    body.compoundDirty = false;
}

void PhysicsWorld::Impl::WriteBack(BodyRecord& body) {
    Rigidbody& rb = *body.rigidbody;
    Transform& t = rb.transform();
    Rigidbody::Pending& p = rb.pending_;
    if (body.kinematic) {
        if (p.moveTarget || p.rotateTarget) {
            // A target that was not set falls back to the current value, so moving alone keeps the
            // rotation. IntegrateVelocities saved these targets for this point, and they are
            // cleared once used.
            t.SetPositionAndRotation(p.moveTarget ? p.targetPosition : body.position,
                                     p.rotateTarget ? p.targetRotation : body.rotation);
            body.position = t.position();
            body.rotation = t.rotation();
            p.moveTarget = p.rotateTarget = false;
        }
        // The velocity Bullet derived from the move, for the contacts of this step.
        body.stepVelocity = FromBt(body.body->getLinearVelocity());
        body.stepAngularVelocity = FromBt(body.body->getAngularVelocity());
        return;
    }
    const btTransform& frame = body.body->getWorldTransform();
    const Vector3 framePosition = FromBt(frame.getOrigin());
    const Quaternion frameRotation = FromBt(frame.getRotation());
    const Vector3 v = FromBt(body.body->getLinearVelocity());
    const Vector3 w = FromBt(body.body->getAngularVelocity());
    if (!framePosition.isFinite() || !frameRotation.isFinite() || !v.isFinite() || !w.isFinite()) {
        Log::Warning("Rigidbody on '" + t.gameObject().name() +
                     "': the step gave a non-finite pose or velocity; the body is stopped where it was");
        rb.velocity_ = rb.angularVelocity_ = Vector3::zero();
        body.body->setLinearVelocity(btVector3(0, 0, 0));
        body.body->setAngularVelocity(btVector3(0, 0, 0));
        // The Transform has not been written yet and still holds the pose from before the step, so
        // this undoes the bad move.
        PlaceBodyAtTransform(body);
        return;
    }
    // Undoes PlaceBodyAtTransform: rotation first, then the offset turned by it. A frame at (0, 6,
    // 0) with comOffset (0, 1, 0) and no rotation gives (0, 5, 0). Normalizing stops rounding from
    // building up over steps.
    const Quaternion rotation = (frameRotation * Quaternion::Inverse(body.principal)).normalized();
    t.SetPositionAndRotation(framePosition - rotation * body.comOffset, rotation);
    body.position = t.position();
    body.rotation = t.rotation();
    rb.velocity_ = v;
    rb.angularVelocity_ = w;
}

// --- static colliders ----------------------------------------------------------------------------

void PhysicsWorld::Impl::SyncStatic(ColliderRecord& record) {
    const Collider& c = *record.collider;
    const Transform& t = c.transform();
    const Vector3 position = t.position();
    const Quaternion rotation = t.rotation();
    const bool rebuild = !record.built || !Same(t.lossyScale(), record.scale) ||
                         c.gameObject().layer() != record.layer || c.geometryVersion() != record.geometryVersion;
    if (rebuild) {
        RemoveStaticFromWorld(record);
        // Set before BuildShape, so a collider whose shape cannot be made is not retried on each
        // sync, but only after its scale, layer, geometry or owner changes.
        record.built = true;
        record.scale = t.lossyScale();
        record.layer = c.gameObject().layer();
        // World values here, whereas RebuildBody stores values relative to the body in the same
        // fields.
        record.position = position;
        record.rotation = rotation;
        if (!BuildShape(record, record.scale, false)) return;
        if (!record.object) {
            record.object = std::make_unique<btCollisionObject>();
            record.object->setUserPointer(&record);
            record.object->setUserIndex(physics::kStaticObject);
            record.object->setFriction(0.6f);
            record.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        }
        record.object->setCollisionShape(record.shape.get());
        record.object->setWorldTransform(ToBt(position + rotation * record.shapeOffset, rotation));
        dynamics->addCollisionObject(record.object.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        record.inWorld = true;
        return;
    }
    if (!record.inWorld || (Same(position, record.position) && Same(rotation, record.rotation))) return;
    // The object stays at its last finite pose. Nothing is recorded, so a later finite pose is
    // still seen as a change.
    if (!position.isFinite() || !rotation.isFinite()) return;
    record.position = position;
    record.rotation = rotation;
    record.object->setWorldTransform(ToBt(position + rotation * record.shapeOffset, rotation));
    // Refreshes the broadphase bounds at once, so queries before the next step find the collider
    // in its new place.
    dynamics->updateSingleAabb(record.object.get());
}

}  // namespace engine

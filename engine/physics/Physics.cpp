/*
 * Passes static physics calls on to the current world and resolves the object links of hits and
 * collisions. The world is looked up on every call, so no pointer to it is kept here. Without a
 * world the two setters log a warning, while reads, queries and syncing quietly fall back to a
 * default, an empty result or no action.
 */
#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// Used by the calls that change settings, where a silent loss would be hard to notice. The caller
// must still test the result for null.
PhysicsWorld* Current(const char* what) {
    PhysicsWorld* physics = PhysicsWorld::current();
    if (!physics) Log::Warning(std::string("Physics: ") + what + " ignored: no physics world exists");
    return physics;
}

}  // namespace

// Null when the collider reference is empty, as in a hit that was never filled in.
GameObject* RaycastHit::gameObject() const {
    Collider* c = collider.get();
    return c ? &c->gameObject() : nullptr;
}

Transform* RaycastHit::transform() const {
    Collider* c = collider.get();
    return c ? &c->transform() : nullptr;
}

// Goes through the stored object reference, not the collider's, and gives null when that is empty.
Transform* Collision::transform() const {
    GameObject* o = gameObject.get();
    return o ? &o->transform() : nullptr;
}

Vector3 Physics::gravity() {
    const PhysicsWorld* physics = PhysicsWorld::current();
    return physics ? physics->gravity() : Vector3(0.0f, -9.81f, 0.0f);
}

void Physics::setGravity(const Vector3& gravity) {
    if (PhysicsWorld* physics = Current("gravity")) physics->setGravity(gravity);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (PhysicsWorld* physics = Current("IgnoreLayerCollision")) physics->IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    const PhysicsWorld* physics = PhysicsWorld::current();
    // Without a world the answer is false, meaning that the pair is not ignored.
    return physics && physics->GetIgnoreLayerCollision(layer1, layer2);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask) {
    PhysicsWorld* physics = PhysicsWorld::current();
    // The && stops before the call when there is no world, so hit keeps whatever the caller had in
    // it.
    return physics && physics->Raycast(origin, direction, &hit, maxDistance, layerMask);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask) {
    PhysicsWorld* physics = PhysicsWorld::current();
    // The null hit pointer asks for a plain yes or no.
    return physics && physics->Raycast(origin, direction, nullptr, maxDistance, layerMask);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            uint32_t layerMask) {
    PhysicsWorld* physics = PhysicsWorld::current();
    return physics ? physics->RaycastAll(origin, direction, maxDistance, layerMask) : std::vector<RaycastHit>{};
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, uint32_t layerMask) {
    PhysicsWorld* physics = PhysicsWorld::current();
    return physics && physics->SphereCast(origin, radius, direction, &hit, maxDistance, layerMask);
}

std::vector<Ref<Collider>> Physics::OverlapSphere(const Vector3& center, float radius, uint32_t layerMask) {
    PhysicsWorld* physics = PhysicsWorld::current();
    return physics ? physics->OverlapSphere(center, radius, layerMask) : std::vector<Ref<Collider>>{};
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* physics = PhysicsWorld::current()) physics->SyncTransforms();
}

}  // namespace engine

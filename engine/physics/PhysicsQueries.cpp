// Sphere casts and sphere overlaps against the Bullet world, filtered by layer masks down to the
// single collider of a compound; what all queries share.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsState.h"

namespace engine {

using physics::BodyRecord;
using physics::ColliderRecord;
using physics::FromBt;
using physics::ToBt;

namespace {

// The collider a query result names: a compound's child (its index comes as the "triangle" of
// the shape info), or a static collider, with the triangle of a triangle mesh.
ColliderRecord* ResultCollider(const PhysicsWorld::Impl& impl, const btCollisionObject* object,
                               const btCollisionWorld::LocalShapeInfo* info, int* triangle) {
    *triangle = -1;
    // A static object is a single collider, so the index can only mean a triangle, and it is
    // passed on just for triangle mesh shapes. Other shapes report -1.
    if (object->getUserIndex() == physics::kStaticObject) {
        auto* record = static_cast<ColliderRecord*>(object->getUserPointer());
        if (info && record->shape && record->shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE)
            *triangle = info->m_triangleIndex;
        return record;
    }
    // For a body the index names a child. Without shape info, -1 is passed and ColliderOf answers
    // null, which InMask then rejects.
    return impl.ColliderOf(object, info ? info->m_triangleIndex : -1);
}

// Tests the layer of the single collider. A missing record or a negative layer matches no mask,
// not even one with all bits set.
bool InMask(const ColliderRecord* record, uint32_t mask) {
    return record && record->layer >= 0 && (mask & (1u << record->layer)) != 0;
}

// Holds the world state by reference, so it must not outlive the query it was made for.
struct Filter {
    const PhysicsWorld::Impl& impl;
    uint32_t mask;
    const btCollisionObject* exclude;

    bool Accepts(const btBroadphaseProxy* proxy) const {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // A coarse test on the combined layers of the object. A compound passes if one of its
        // layers is in the mask, so results must still be checked per child with InMask.
        return object != exclude && (impl.LayersOf(object) & mask) != 0;
    }
};

// Keeps the nearest accepted hit of a sweep; collider stays null when there was none.
class ClosestSweep final : public btCollisionWorld::ConvexResultCallback {
public:
    explicit ClosestSweep(const Filter& filter) : filter_(filter) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter_.Accepts(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int triangle = -1;
        ColliderRecord* record = ResultCollider(filter_.impl, r.m_hitCollisionObject, r.m_localShapeInfo, &triangle);
        // A rejected hit must not shorten the sweep. If 0.6 is the best so far and a masked-out
        // child is hit at 0.4, returning 0.6 lets a valid hit at 0.5 still win. On a tie the
        // earlier hit stays.
        if (!InMask(record, filter_.mask) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        // A local normal is a direction, so it is turned by the object's rotation without adding
        // its position.
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Stored without conversion: despite the field's name, Bullet gives this point in world
        // space for sweeps.
        point = r.m_hitPointLocal;
        collider = record;
        triangleIndex = triangle;
        return r.m_hitFraction;
    }

    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
    ColliderRecord* collider = nullptr;
    int triangleIndex = -1;

private:
    Filter filter_;
};

// Gathers the colliders that a query object touches, in the order Bullet reports them; the caller
// sorts them.
class Overlaps final : public btCollisionWorld::ContactResultCallback {
public:
    Overlaps(const Filter& filter, const btCollisionObject* query) : filter_(filter), query_(query) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter_.Accepts(proxy); }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        // A positive distance is a gap. Surfaces that meet at exactly 0 count as touching.
        if (point.getDistance() > 0) return 0;
        // Bullet may hand the query object over as either side, so the other one is found by
        // comparing pointers.
        const bool queryIsA = a->getCollisionObject() == query_;
        const btCollisionObject* other = queryIsA ? b->getCollisionObject() : a->getCollisionObject();
        int triangle = -1;
        // Wraps the child index in the form that sweeps deliver, so ResultCollider serves both
        // kinds of query.
        btCollisionWorld::LocalShapeInfo info{-1, queryIsA ? indexB : indexA};
        ColliderRecord* record = ResultCollider(filter_.impl, other, &info, &triangle);
        // One collider can yield several points, hence the search before adding it.
        if (InMask(record, filter_.mask) && std::find(found.begin(), found.end(), record) == found.end())
            found.push_back(record);
        return 0;
    }

    std::vector<ColliderRecord*> found;

private:
    Filter filter_;
    const btCollisionObject* query_;
};

}  // namespace

namespace physics {

// The ray of a query: unit direction and usable length, or false when it asks for nothing.
bool QueryRay(const Vector3& origin, const Vector3& direction, float maxDistance, Vector3& unit, float& length) {
    unit = direction.normalized();
    // Writing !(maxDistance > 0) also refuses NaN, which a test for <= 0 would let through.
    if (!origin.isFinite() || !unit.isFinite() || unit.sqrMagnitude() == 0.0f || !(maxDistance > 0.0f)) return false;
    // An infinite request becomes 100000 m, which keeps the end point of the cast finite.
    length = std::min(maxDistance, Physics::kMaxQueryDistance);
    return true;
}

void FillHit(RaycastHit& hit, const ColliderRecord& record, const Vector3& point, const Vector3& normal, float distance,
             int triangle) {
    hit.point = point;
    hit.normal = normal.normalized();
    hit.distance = distance;
    hit.collider = record.collider;
    // A static collider has no body record, so the reference is left empty.
    hit.rigidbody = record.body ? record.body->rigidbody : Ref<Rigidbody>();
    hit.triangleIndex = triangle;
}

}  // namespace physics

uint32_t PhysicsWorld::Impl::LayersOf(const btCollisionObject* object) const {
    switch (object->getUserIndex()) {
        case physics::kBodyObject: return static_cast<const BodyRecord*>(object->getUserPointer())->layers;
        case physics::kStaticObject: {
            const auto* record = static_cast<const ColliderRecord*>(object->getUserPointer());
            return record->layer >= 0 ? 1u << record->layer : 0u;
        }
        default: return 0;
    }
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                              float maxDistance, uint32_t layerMask) {
    Vector3 unit;
    float length = 0.0f;
    // Bad input returns before the sync, so it costs no world update. The radius tests refuse
    // zero, negative, NaN and infinite values.
    if (!physics::QueryRay(origin, direction, maxDistance, unit, length) || !(radius > 0.0f) || !std::isfinite(radius))
        return false;
    // Must come before the sweep, or the sweep would test positions from before this frame's
    // changes.
    impl_->SyncIfChanged();
    btSphereShape sphere(radius);
    // Both ends have the same rotation, so the sweep is a pure translation.
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + unit * length));
    ClosestSweep callback(Filter{*impl_, layerMask, nullptr});
    impl_->dynamics->convexSweepTest(&sphere, from, to, callback, 0);
    // Leaves hit untouched when nothing was met.
    if (!callback.collider) return false;
    if (hit)
        physics::FillHit(*hit, *callback.collider, FromBt(callback.point), FromBt(callback.normal),
                         callback.m_closestHitFraction * length, callback.triangleIndex);
    return true;
}

std::vector<Ref<Collider>> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, uint32_t layerMask) {
    std::vector<Ref<Collider>> out;
    if (!center.isFinite() || !(radius > 0.0f) || !std::isfinite(radius)) return out;
    impl_->SyncIfChanged();
    btSphereShape sphere(radius);
    // A temporary object that is never added to the world. It and its shape live on the stack and
    // must last until contactTest returns.
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    Overlaps callback(Filter{*impl_, layerMask, nullptr}, &query);
    impl_->dynamics->contactTest(&query, callback);
    // Sorting by id makes the result independent of the order in which Bullet visits its pairs.
    std::sort(callback.found.begin(), callback.found.end(),
              [](const ColliderRecord* a, const ColliderRecord* b) { return a->id < b->id; });
    out.reserve(callback.found.size());
    for (const ColliderRecord* record : callback.found) out.push_back(record->collider);
    return out;
}

}  // namespace engine

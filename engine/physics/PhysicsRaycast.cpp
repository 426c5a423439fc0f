// Ray casts. The broadphase and each compound's tree give the colliders along the ray; boxes,
// spheres and capsules are then hit exactly with closed-form tests, hulls and triangle meshes
// through Bullet's own ray test. A ray that starts inside a collider does not hit that collider.
#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>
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

namespace physics {

// Buffers reused from cast to cast. The const casts of a PhysicsWorld::Impl share one set, so a
// hit callback must not start another cast on the same Impl: that would clear the candidate list
// while it is being walked.
struct RayScratch {
    std::vector<const btCollisionObject*> candidates;
    btAlignedObjectArray<const btDbvtNode*> stack;
};

RayScratch* NewRayScratch() { return new RayScratch(); }
void RayScratchDeleter::operator()(RayScratch* scratch) const { delete scratch; }

}  // namespace physics

namespace {

// Direction components and face speeds below this are treated as parallel and never divided by.
// HitCapsule compares it with a squared length, so there it means a sideways component of 1e-6.
constexpr btScalar kParallel = btScalar(1e-12);

// Closed-form hits in the shape's own frame: the ray o + t d (d unit), 0 < t <= maxT; the
// outward normal at the entry point.
bool HitBox(const btVector3& o, const btVector3& d, const btVector3& half, btScalar maxT, btScalar& t, btVector3& n) {
    // The ray is inside the box between its latest entry and its earliest exit over the three
    // axes. With half extents 1, o = (-3, 0, 0) and d = (1, 0, 0), x gives t0 = 2 and t1 = 4, y
    // and z are skipped as parallel, and the hit is at t = 2 with normal -x.
    btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (btFabs(d[i]) < kParallel) {
            if (btFabs(o[i]) > half[i]) return false;
            continue;
        }
        btScalar t0 = (-half[i] - o[i]) / d[i], t1 = (half[i] - o[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            axis = i;
        }
        leave = std::min(leave, t1);
    }
    // enter <= 0 covers both a start inside the box and a box behind the origin.
    if (axis < 0 || enter > leave || enter <= 0 || enter > maxT) return false;
    t = enter;
    n.setZero();
    n[axis] = d[axis] > 0 ? -1 : 1;
    return true;
}

bool HitSphere(const btVector3& o, const btVector3& d, btScalar r, btScalar maxT, btScalar& t, btVector3& n) {
    // With d unit, the quadratic is t^2 + 2bt + c = 0 and its nearer root is -b - sqrt(b^2 - c).
    // For r = 1, o = (-3, 0, 0) and d = (1, 0, 0): b = -3, c = 8, disc = 1, so t = 2 with normal
    // (-1, 0, 0).
    const btScalar b = o.dot(d);
    const btScalar c = o.length2() - r * r;
    if (c <= 0) return false;  // starts inside
    const btScalar disc = b * b - c;
    if (disc < 0) return false;
    const btScalar hit = -b - btSqrt(disc);
    if (hit <= 0 || hit > maxT) return false;
    t = hit;
    n = (o + d * hit) / r;
    return true;
}

// Tests the cylinder side, then the two end spheres, and keeps the nearest hit by lowering maxT.
// With axis y, r = 1, halfHeight = 2, o = (-4, 1, 0) and d = (1, 0, 0), the side is hit at t = 3;
// the upper sphere would give t = 4, which is now beyond maxT.
bool HitCapsule(const btVector3& o, const btVector3& d, int axis, btScalar r, btScalar halfHeight, btScalar maxT,
                btScalar& t, btVector3& n) {
    // Inside: closer than r to the core segment.
    btVector3 nearest(0, 0, 0);
    nearest[axis] = btClamped(o[axis], -halfHeight, halfHeight);
    // Without this, a ray starting in the cylinder part but outside an end sphere would hit the
    // half of that sphere hidden inside the capsule.
    if ((o - nearest).length2() <= r * r) return false;
    bool found = false;
    btVector3 po = o, pd = d;
    // Dropping the axis component reduces the side to a circle. pd is no longer unit length, hence
    // the a in the quadratic, but hit is still a distance along d.
    po[axis] = 0;
    pd[axis] = 0;
    const btScalar a = pd.length2();
    if (a > kParallel) {
        const btScalar b = po.dot(pd), c = po.length2() - r * r;
        const btScalar disc = b * b - a * c;
        if (disc >= 0) {
            const btScalar hit = (-b - btSqrt(disc)) / a;
            // The cylinder formula has no ends, so a crossing beyond halfHeight is not on the
            // side; the spheres below decide there.
            if (hit > 0 && hit <= maxT && btFabs(o[axis] + d[axis] * hit) <= halfHeight) {
                t = hit;
                n = (po + pd * hit) / r;
                found = true;
                maxT = hit;
            }
        }
    }
    for (btScalar end : {-halfHeight, halfHeight}) {
        btVector3 centre(0, 0, 0);
        centre[axis] = end;
        btScalar hit;
        btVector3 normal;
        if (HitSphere(o - centre, d, r, maxT, hit, normal)) {
            t = hit;
            n = normal;
            maxT = hit;
            found = true;
        }
    }
    return found;
}

// A hull by its face planes (n . x + d = 0, n outward): the ray enters through the last face it
// crosses inwards, exactly on the hull (its collision margin left out) with that face's normal.
bool HitHull(const btVector3& o, const btVector3& d, const btConvexPolyhedron& hull, btScalar maxT, btScalar& t,
             btVector3& n) {
    // These start as the stretch of ray that is wanted, so a hull behind the origin or beyond maxT
    // ends up with enter > leave.
    btScalar enter = 0, leave = maxT;
    int face = -1;
    for (int i = 0; i < hull.m_faces.size(); ++i) {
        const btScalar* plane = hull.m_faces[i].m_plane;
        const btVector3 normal(plane[0], plane[1], plane[2]);
        // Signed distance of the origin from the face, positive outside; speed is its change per
        // unit along the ray. For the face x = -1 with n = (-1, 0, 0), o = (-3, 0, 0) and d = (1,
        // 0, 0), height is 2, speed is -1 and the crossing is at 2.
        const btScalar height = normal.dot(o) + plane[3];
        const btScalar speed = normal.dot(d);
        if (btFabs(speed) < kParallel) {
            if (height > 0) return false;
            continue;
        }
        const btScalar at = -height / speed;
        if (speed < 0) {
            // The first inward face is noted even when the origin is already past it; enter then
            // stays 0, which the check after the loop rejects unless a later face raises it.
            if (at > enter || face < 0) {
                if (at > enter) enter = at;
                face = i;
            }
        } else {
            leave = std::min(leave, at);
        }
        if (enter > leave) return false;
    }
    // Starting inside means no face was crossed inwards ahead of the origin.
    if (face < 0 || enter <= 0) return false;
    const btScalar* plane = hull.m_faces[face].m_plane;
    t = enter;
    n = btVector3(plane[0], plane[1], plane[2]);
    return true;
}

// Bullet's ray test on one shape (triangle meshes, flat hulls), nearest hit below a fraction.
class SingleRay final : public btCollisionWorld::RayResultCallback {
public:
    // The caller first sets m_closestHitFraction to its current limit. Returning the accepted
    // fraction lets Bullet clip the rest of its search; of two hits at the same fraction the first
    // is kept.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = r.m_hitNormalLocal;
        inWorld = normalInWorldSpace;
        triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return r.m_hitFraction;
    }
    btVector3 normal{0, 0, 0};
    bool inWorld = true;
    int triangle = -1;
};

struct Ray {
    btVector3 from, to, direction, inverse;
    unsigned int signs[3];
    btScalar length;

    Ray(const Vector3& a, const Vector3& b) : from(ToBt(a)), to(ToBt(b)) {
        const btVector3 span = to - from;
        length = span.length();
        direction = length > 0 ? span / length : btVector3(0, 0, 0);
        for (int i = 0; i < 3; ++i) {
            // Bullet's box test multiplies by the inverse, so a zero component becomes a huge
            // finite number rather than infinity. signs tells it which side of a box is met first
            // on that axis.
            inverse[i] = direction[i] == 0 ? BT_LARGE_FLOAT : 1 / direction[i];
            signs[i] = inverse[i] < 0;
        }
    }
};

class Candidates final : public btBroadphaseRayCallback {
public:
    Candidates(const Ray& ray, std::vector<const btCollisionObject*>& out) : out_(out) {
        m_rayDirectionInverse = ray.inverse;
        for (int i = 0; i < 3; ++i) m_signs[i] = ray.signs[i];
        // The inverse is that of a unit direction, so the broadphase measures in world units and
        // its limit is the length, not 1.
        m_lambda_max = ray.length;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        out_.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }

private:
    std::vector<const btCollisionObject*>& out_;
};

// Walks the colliders along a ray; onHit(record, fraction, normal, triangle) returns the fraction
// beyond which nothing more is wanted.
template <class OnHit>
class Tracer {
public:
    Tracer(const PhysicsWorld::Impl& impl, const Ray& ray, uint32_t mask, OnHit& onHit)
        : impl_(impl), ray_(ray), mask_(mask), onHit_(onHit) {}

    // The user index says which record type the user pointer holds, so the casts depend on it. A
    // static object is a single collider at the object's own transform; a body keeps its colliders
    // as children of a compound. Objects with another index are skipped.
    void Object(const btCollisionObject* object) {
        if (object->getUserIndex() == physics::kStaticObject) {
            const auto* record = static_cast<const ColliderRecord*>(object->getUserPointer());
            Shape(*record, object, record->shape.get(), object->getWorldTransform());
            return;
        }
        if (object->getUserIndex() != physics::kBodyObject) return;
        const auto* body = static_cast<const BodyRecord*>(object->getUserPointer());
        const btDbvt* tree = body->compound->getDynamicAabbTree();
        if (!tree || !tree->m_root) return;
        const btTransform& frame = object->getWorldTransform();
        const btVector3 from = frame.invXform(ray_.from);
        const btVector3 to = frame.invXform(ray_.to);
        // The tree's boxes are in the body's frame. A rigid transform keeps lengths, so fractions
        // along this ray equal those along the world ray.
        const Ray local(FromBt(from), FromBt(to));
        Leaves leaves(*this, *body, object);
        // The search length is fixed when the walk starts: a 10 unit ray already cut to 0.4 is
        // followed for 4 units. Hits found during the walk still count, because Shape reads limit_
        // afresh for each leaf.
        tree->rayTestInternal(tree->m_root, from, to, local.inverse, const_cast<unsigned int*>(local.signs),
                              local.length * limit_, btVector3(0, 0, 0), btVector3(0, 0, 0), stack(), leaves);
    }

    btAlignedObjectArray<const btDbvtNode*>& stack() { return impl_.rayScratch->stack; }

private:
    struct Leaves final : btDbvt::ICollide {
        Leaves(Tracer& owner, const BodyRecord& leavesOf, const btCollisionObject* collisionObject)
            : tracer(owner), body(leavesOf), object(collisionObject) {}
        void Process(const btDbvtNode* leaf) override {
            // The leaf holds the child's index in the compound, and the same index finds its
            // record, so body.children must keep the order of the compound's children.
            const int index = leaf->dataAsInt;
            if (index < 0 || static_cast<size_t>(index) >= body.children.size()) return;
            const btCompoundShape& compound = *body.compound;
            tracer.Shape(*body.children[static_cast<size_t>(index)], object, compound.getChildShape(index),
                         object->getWorldTransform() * compound.getChildTransform(index));
        }
        Tracer& tracer;
        const BodyRecord& body;
        const btCollisionObject* object;
    };

    void Shape(const ColliderRecord& record, const btCollisionObject* object, const btCollisionShape* shape,
               const btTransform& pose) {
        // Trace filters by the layers of the whole object, so each collider of a body needs its
        // own check. layer must be below 32 for the shift.
        if (!shape || record.layer < 0 || !(mask_ & (1u << record.layer))) return;
        const btScalar maxT = ray_.length * limit_;
        const btVector3 o = pose.invXform(ray_.from);
        // The transpose of a rotation is its inverse. d stays unit length, so t is a world
        // distance and t / length is the fraction.
        const btVector3 d = pose.getBasis().transpose() * ray_.direction;
        btScalar t = 0;
        btVector3 n(0, 0, 0);
        bool hit = false;
        int triangle = -1;
        switch (shape->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE:
                // A btBoxShape's margin lies inside its size, so the half extents with margin give
                // the real faces.
                hit = HitBox(o, d, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), maxT, t, n);
                break;
            case SPHERE_SHAPE_PROXYTYPE:
                hit = HitSphere(o, d, static_cast<const btSphereShape*>(shape)->getRadius(), maxT, t, n);
                break;
            case CAPSULE_SHAPE_PROXYTYPE: {
                const auto* capsule = static_cast<const btCapsuleShape*>(shape);
                hit = HitCapsule(o, d, capsule->getUpAxis(), capsule->getRadius(), capsule->getHalfHeight(), maxT, t,
                                 n);
                break;
            }
            case CONVEX_HULL_SHAPE_PROXYTYPE:
                // Fewer than four faces cannot enclose a volume, so a flat hull, or one without
                // face data, goes to Bullet's test.
                if (const btConvexPolyhedron* hull = static_cast<const btConvexHullShape*>(shape)->getConvexPolyhedron();
                    hull && hull->m_faces.size() >= 4) {
                    hit = HitHull(o, d, *hull, maxT, t, n);
                    break;
                }
                [[fallthrough]];
            default: {
                SingleRay single;
                single.m_closestHitFraction = limit_;
                btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), ray_.from),
                                                btTransform(btQuaternion::getIdentity(), ray_.to),
                                                const_cast<btCollisionObject*>(object), shape, pose, single);
                if (!single.hasHit() || single.m_closestHitFraction >= limit_) return;
                if (shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) triangle = single.triangle;
                const btVector3 normal = single.inWorld ? single.normal : pose.getBasis() * single.normal;
                limit_ = onHit_(record, single.m_closestHitFraction, FromBt(normal), triangle);
                return;
            }
        }
        if (hit) limit_ = onHit_(record, t / ray_.length, FromBt(pose.getBasis() * n), triangle);
    }

    const PhysicsWorld::Impl& impl_;
    const Ray& ray_;
    uint32_t mask_;
    OnHit& onHit_;
    // Fraction of the ray still wanted. It takes whatever onHit returns, so a nearest-hit search
    // shrinks it and a search for every collider leaves it at 1.
    btScalar limit_ = 1;
};

template <class OnHit>
void Trace(const PhysicsWorld::Impl& impl, const Vector3& from, const Vector3& to, uint32_t mask,
           const btCollisionObject* exclude, OnHit onHit) {
    const Ray ray(from, to);
    // Written this way round so that a NaN length is rejected as well as zero.
    if (!(ray.length > 0)) return;
    physics::RayScratch& scratch = *impl.rayScratch;
    scratch.candidates.clear();
    Candidates candidates(ray, scratch.candidates);
    impl.broadphase->rayTest(ray.from, ray.to, candidates);
    Tracer<OnHit> tracer(impl, ray, mask, onHit);
    // The candidates are not sorted by distance, so the walk cannot stop at the first hit; a near
    // hit just lowers the limit for those that follow.
    for (const btCollisionObject* object : scratch.candidates)
        if (object != exclude && (impl.LayersOf(object) & mask)) tracer.Object(object);
}

}  // namespace

PhysicsWorld::Impl::RayResult PhysicsWorld::Impl::CastRay(const Vector3& from, const Vector3& to, uint32_t layerMask,
                                                          const btCollisionObject* exclude) const {
    RayResult best;
    Trace(*this, from, to, layerMask, exclude,
          [&best](const ColliderRecord& record, btScalar fraction, const Vector3& normal, int triangle) {
              // The closed-form tests accept t equal to the limit, so a tie can arrive here; the
              // strict comparison keeps the collider found first.
              if (!best.hit || fraction < best.fraction)
                  best = {true, fraction, Vector3::zero(), normal, const_cast<ColliderRecord*>(&record), triangle};
              return best.fraction;
          });
    if (best.hit) {
        best.point = Vector3::LerpUnclamped(from, to, best.fraction);
        best.normal = best.normal.normalized();
    }
    return best;
}

std::vector<PhysicsWorld::Impl::RayResult> PhysicsWorld::Impl::CastRayAll(const Vector3& from, const Vector3& to,
                                                                          uint32_t layerMask) const {
    std::vector<RayResult> hits;
    Trace(*this, from, to, layerMask, nullptr,
          [&hits](const ColliderRecord& record, btScalar fraction, const Vector3& normal, int triangle) {
              // One hit per collider: its nearest.
              auto* collider = const_cast<ColliderRecord*>(&record);
              auto it =
                  std::find_if(hits.begin(), hits.end(), [&](const RayResult& h) { return h.collider == collider; });
              const RayResult hit{true, fraction, Vector3::zero(), normal, collider, triangle};
              if (it == hits.end())
                  hits.push_back(hit);
              else if (fraction < it->fraction)
                  *it = hit;
              // Keeps the search at full length, so a near hit does not hide the colliders behind
              // it.
              return btScalar(1);
          });
    for (RayResult& h : hits) {
        h.point = Vector3::LerpUnclamped(from, to, h.fraction);
        h.normal = h.normal.normalized();
    }
    return hits;
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                           uint32_t layerMask) {
    Vector3 unit;
    float length = 0.0f;
    if (!physics::QueryRay(origin, direction, maxDistance, unit, length)) return false;
    // CastRay does not sync by itself, so this has to come before it.
    impl_->SyncIfChanged();
    const Impl::RayResult r = impl_->CastRay(origin, origin + unit * length, layerMask, nullptr);
    if (!r.hit) return false;
    // hit may be null when the caller just wants a yes or no, and a miss leaves it untouched. The
    // distance is fraction times length: 0.25 of a 20 unit ray is 5.
    if (hit) physics::FillHit(*hit, *r.collider, r.point, r.normal, r.fraction * length, r.triangleIndex);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 uint32_t layerMask) {
    std::vector<RaycastHit> out;
    Vector3 unit;
    float length = 0.0f;
    if (!physics::QueryRay(origin, direction, maxDistance, unit, length)) return out;
    impl_->SyncIfChanged();
    std::vector<Impl::RayResult> hits = impl_->CastRayAll(origin, origin + unit * length, layerMask);
    // CastRayAll returns hits in the order found. The stable sort puts the nearest first and keeps
    // that order between equal distances.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const Impl::RayResult& a, const Impl::RayResult& b) { return a.fraction < b.fraction; });
    out.reserve(hits.size());
    for (const Impl::RayResult& h : hits) {
        RaycastHit hit;
        physics::FillHit(hit, *h.collider, h.point, h.normal, h.fraction * length, h.triangleIndex);
        out.push_back(std::move(hit));
    }
    return out;
}

}  // namespace engine

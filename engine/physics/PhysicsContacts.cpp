// Which colliders touch: the layer filter on pairs and on single contact points, and the contact
// callbacks delivered after each step.
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsState.h"

namespace engine {

using physics::BodyRecord;
using physics::ColliderRecord;
using physics::ContactKey;
using physics::ContactMemory;
using physics::Touch;
using physics::TouchRun;
using physics::FromBt;

namespace {

// Contact points closer than this count as touching (m).
constexpr float kContactOffset = 0.01f;

// One side of a pair: a bit mask of its layers, and whether it is a body that is not kinematic.
struct Side {
    uint32_t layers = 0;
    bool dynamic = false;
};

Side SideOf(const btCollisionObject* object) {
    // The user index says which record type the user pointer holds, so it has to be tested before
    // the cast.
    switch (object->getUserIndex()) {
        case physics::kBodyObject: {
            const auto* body = static_cast<const BodyRecord*>(object->getUserPointer());
            return {body->layers, !body->kinematic};
        }
        case physics::kStaticObject: {
            const auto* record = static_cast<const ColliderRecord*>(object->getUserPointer());
            // A negative layer gives an empty mask, which collides with nothing, and avoids
            // shifting by a negative count.
            return {record->layer >= 0 ? 1u << record->layer : 0u, false};
        }
        default: return {};
    }
}

// Broadphase pairs: at least one side dynamic, and some layer of one colliding with some layer of the other.
class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsWorld::Impl& impl) : impl_(impl) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        const Side sa = SideOf(static_cast<const btCollisionObject*>(a->m_clientObject));
        const Side sb = SideOf(static_cast<const btCollisionObject*>(b->m_clientObject));
        // Two static or kinematic sides are dropped here, so such a pair produces no contacts and
        // no callbacks.
        if (!sa.dynamic && !sb.dynamic) return false;
        // Visits the set bits from lowest to highest: for mask 10 (binary 1010), layer 1 is
        // tested, 10 & 9 leaves 8, layer 3 is tested, and 8 & 7 ends the loop. __builtin_ctz is
        // undefined for 0, which the loop condition rules out.
        for (uint32_t layers = sa.layers; layers; layers &= layers - 1) {
            const int layer = __builtin_ctz(layers);
            // One colliding layer pair admits the whole compound, even if its other children are
            // on ignored layers. FilterContacts later removes the points of those children.
            if (impl_.owner.CollisionMask(layer) & sb.layers) return true;
        }
        return false;
    }

private:
    const PhysicsWorld::Impl& impl_;
};

// A callback waiting to be made. It holds its own copy of the collision, so it does not depend on
// the touch buffers once the calls begin.
struct Delivery {
    enum Kind { Enter, Stay, Exit } kind;
    Ref<GameObject> target;
    Collision collision;
};

// The body's or static collider's id, object and velocity at a point.
uint64_t EntityId(const btCollisionObject* object) {
    if (object->getUserIndex() == physics::kBodyObject)
        return static_cast<const BodyRecord*>(object->getUserPointer())->id;
    return static_cast<const ColliderRecord*>(object->getUserPointer())->id;
}

Ref<GameObject> EntityObject(const btCollisionObject* object) {
    if (object->getUserIndex() == physics::kBodyObject) {
        const Rigidbody* rb = static_cast<const BodyRecord*>(object->getUserPointer())->rigidbody.get();
        return rb ? Ref<GameObject>(rb->gameObject()) : Ref<GameObject>();
    }
    const Collider* c = static_cast<const ColliderRecord*>(object->getUserPointer())->collider.get();
    return c ? Ref<GameObject>(c->gameObject()) : Ref<GameObject>();
}

// Uses the velocities recorded for the step, not the ones the solver left behind. The cross
// product adds the spin: turning at (0, 2, 0) rad/s, a point at (1, 0, 0) from the centre gains
// (0, 0, -2) m/s.
Vector3 VelocityAt(const btCollisionObject* object, const Vector3& point) {
    if (object->getUserIndex() != physics::kBodyObject) return Vector3::zero();
    const auto* body = static_cast<const BodyRecord*>(object->getUserPointer());
    const Vector3 centre = FromBt(body->body->getWorldTransform().getOrigin());
    return body->stepVelocity + Vector3::Cross(body->stepAngularVelocity, point - centre);
}

// Whether any component of the object could react to a contact: physics components and the
// Transform do not, so objects made only of those need no callbacks built.
bool HasListeners(const GameObject* object) {
    if (!object) return false;
    for (const auto& c : object->components())
        if (!dynamic_cast<const Transform*>(c.get()) && !dynamic_cast<const Collider*>(c.get()) &&
            !dynamic_cast<const Rigidbody*>(c.get()))
            return true;
    return false;
}

void Deliver(const Delivery& d) {
    GameObject* object = d.target.get();
    // An earlier callback of the same round may have destroyed or deactivated the target.
    if (!object || !object->activeInHierarchy()) return;
    // Index loop: a callback may add components.
    for (size_t i = 0; i < object->components().size(); ++i) {
        // Fetched again on each pass because an added component can reallocate the list. The size
        // is re-read too, so a component added by a callback can still receive this same delivery.
        Component* c = object->components()[i].get();
        if (!c->isActiveAndEnabled() || c->isBeingDestroyed()) continue;
        switch (d.kind) {
            case Delivery::Enter: c->OnCollisionEnter(d.collision); break;
            case Delivery::Stay: c->OnCollisionStay(d.collision); break;
            case Delivery::Exit: c->OnCollisionExit(d.collision); break;
        }
    }
}

}  // namespace

namespace physics {
std::unique_ptr<btOverlapFilterCallback> MakePairFilter(PhysicsWorld::Impl& impl) {
    return std::make_unique<PairFilter>(impl);
}
}  // namespace physics

// For a body, index picks the child of its compound, and children must stay in the same order as
// the compound's shapes. For a static collider the index is ignored. Callers must handle null.
ColliderRecord* PhysicsWorld::Impl::ColliderOf(const btCollisionObject* object, int index) const {
    switch (object->getUserIndex()) {
        case physics::kBodyObject: {
            const auto* body = static_cast<const BodyRecord*>(object->getUserPointer());
            if (index < 0 || static_cast<size_t>(index) >= body->children.size()) return nullptr;
            return body->children[static_cast<size_t>(index)];
        }
        case physics::kStaticObject: return static_cast<ColliderRecord*>(object->getUserPointer());
        default: return nullptr;
    }
}

bool PhysicsWorld::Impl::LayersCollide(int a, int b) const {
    // The sign tests come first so the shift never sees a negative count. If layer a's mask is 5
    // (binary 101), b = 2 collides and b = 1 does not.
    return a >= 0 && b >= 0 && (owner.CollisionMask(a) & (1u << b)) != 0;
}

void PhysicsWorld::Impl::FilterContacts() {
    const int count = dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
        // Runs backwards because Bullet fills a removed slot with the last point. Going down, that
        // point has already been checked; going up, it would be skipped.
        for (int j = manifold->getNumContacts() - 1; j >= 0; --j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            const ColliderRecord* a = ColliderOf(manifold->getBody0(), point.m_index0);
            const ColliderRecord* b = ColliderOf(manifold->getBody1(), point.m_index1);
            if (!a || !b || !LayersCollide(a->layer, b->layer)) manifold->removeContactPoint(j);
        }
    }
}

// Works in three stages: collect touching points into runs, merge the sorted runs with the pairs
// remembered from the previous call to find Enter, Stay and Exit, then make the callbacks. The
// remembered list must be in key order, which holds because it is rebuilt in that order each time.
void PhysicsWorld::Impl::DeliverContacts() {
    // Every touching point, once from each side; the points of one manifold and one side mostly
    // share a key, so they come in runs.
    touches.clear();
    runs.clear();
    const auto addRun = [this](size_t from) {
        for (size_t i = from; i < touches.size(); ++i) {
            // Keys A, A, B become the runs (A, first 0, count 2) and (B, first 2, count 1). A run
            // may continue from the previous manifold when the key is the same.
            if (runs.empty() || runs.back().key != touches[i].key || runs.back().first + runs.back().count != i)
                runs.push_back({touches[i].key, static_cast<uint32_t>(i), 0});
            ++runs.back().count;
        }
    };
    const int count = dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* body0 = manifold->getBody0();
        const btCollisionObject* body1 = manifold->getBody1();
        // One pass per side keeps the points of a side together, which makes longer runs than
        // alternating sides would. The key is the receiving entity's id followed by the other
        // collider's id.
        for (int side = 0; side < 2; ++side) {
            const size_t from = touches.size();
            for (int j = 0; j < manifold->getNumContacts(); ++j) {
                const btManifoldPoint& point = manifold->getContactPoint(j);
                // Small gaps still count: a point 0.005 m apart is kept, one 0.02 m apart is not.
                // This keeps resting contacts from flickering between Exit and Enter.
                if (point.getDistance() > kContactOffset) continue;
                const ColliderRecord* a = ColliderOf(body0, point.m_index0);
                const ColliderRecord* b = ColliderOf(body1, point.m_index1);
                if (!a || !b || !LayersCollide(a->layer, b->layer)) continue;
                // Midway between the two surfaces, so both sides are given the same point.
                const Vector3 at = (FromBt(point.getPositionWorldOnA()) + FromBt(point.getPositionWorldOnB())) * 0.5f;
                const Vector3 normal = FromBt(point.m_normalWorldOnB);  // from B towards A
                if (side == 0)
                    touches.push_back({{EntityId(body0), b->id}, body0, body1, a, b, at, normal, point.getDistance()});
                else
                    touches.push_back({{EntityId(body1), a->id}, body1, body0, b, a, at, -normal, point.getDistance()});
            }
            addRun(from);
        }
    }
    // Key order, so the order never depends on where things sit in memory; runs of one key keep
    // Bullet's order.
    std::stable_sort(runs.begin(), runs.end(), [](const TouchRun& a, const TouchRun& b) { return a.key < b.key; });

    std::vector<Delivery> deliveries;
    std::vector<ContactMemory> next;
    next.reserve(touching.size());
    uint64_t listenerId = 0;
    bool listening = false;
    // Remembers the last answer, so consecutive keys of one entity scan its components once. Id 0
    // marks that nothing is remembered yet.
    const auto listens = [&](const ContactKey& key, const GameObject* target) {
        if (key.first != listenerId || listenerId == 0) {
            listenerId = key.first;
            listening = HasListeners(target);
        }
        return listening;
    };

    // Walks both sorted lists together. With A and B remembered and B and C touching now, A gets
    // Exit, B gets Stay and C gets Enter.
    size_t was = 0;
    for (size_t r = 0; r < runs.size();) {
        const ContactKey key = runs[r].key;
        // Several manifolds can yield the same key; runs r up to end are all merged into one
        // callback.
        size_t end = r;
        while (end < runs.size() && runs[end].key == key) ++end;
        // Remembered keys below the current one have no touching point any more. Their stored
        // collision never received contacts or a velocity, so Exit is sent without them.
        for (; was < touching.size() && touching[was].key < key; ++was)
            if (listens(touching[was].key, touching[was].target.get()))
                deliveries.push_back({Delivery::Exit, touching[was].target, touching[was].collision});
        const bool stays = was < touching.size() && touching[was].key == key;
        const Touch& head = touches[runs[r].first];
        if (stays) {
            // Moves the entry over, keeping the references captured at Enter.
            next.push_back(std::move(touching[was++]));
        } else {
            ContactMemory memory{key, EntityObject(head.self), {}};
            memory.collision.collider = head.theirs->collider;
            if (const Collider* c = head.theirs->collider.get())
                memory.collision.gameObject = Ref<GameObject>(c->gameObject());
            memory.collision.rigidbody = head.theirs->body ? head.theirs->body->rigidbody : Ref<Rigidbody>();
            next.push_back(std::move(memory));
        }
        // Points into next, so it must not be used after another push_back.
        const ContactMemory& memory = next.back();
        // The pair is remembered even when nobody listens. A component added while the objects
        // already touch therefore starts with Stay, not Enter.
        if (listens(key, memory.target.get())) {
            Delivery d{stays ? Delivery::Stay : Delivery::Enter, memory.target, memory.collision};
            // Other side minus this side: a body moving at 5 m/s into a static collider gets 5 m/s
            // pointing against its own motion.
            d.collision.relativeVelocity = VelocityAt(head.other, head.point) - VelocityAt(head.self, head.point);
            for (size_t i = r; i < end; ++i)
                for (uint32_t t = runs[i].first; t < runs[i].first + runs[i].count; ++t) {
                    const Touch& touch = touches[t];
                    d.collision.contacts.push_back(
                        {touch.point, touch.normal, touch.separation, touch.mine->collider, touch.theirs->collider});
                }
            deliveries.push_back(std::move(d));
        }
        r = end;
    }
    // Whatever remains sorts after the last touching key, so it has ended as well.
    for (; was < touching.size(); ++was)
        if (listens(touching[was].key, touching[was].target.get()))
            deliveries.push_back({Delivery::Exit, touching[was].target, touching[was].collision});
    // Replaced before the first callback runs, so the bookkeeping is complete whatever the
    // callbacks do to the scene.
    touching = std::move(next);

    for (const Delivery& d : deliveries) Deliver(d);
}

}  // namespace engine

// Which colliders touch: the layer filter on pairs and on single contact points, and the contact
// callbacks delivered after each step.
#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsState.h"

namespace engine {

using physics::BodyRecord;
using physics::ColliderRecord;
using physics::ContactKey;
using physics::ContactMemory;
using physics::FromBt;

namespace {

// Contact points closer than this count as touching (m).
constexpr float kContactOffset = 0.01f;

struct Side {
    uint32_t layers = 0;
    bool dynamic = false;
};

Side SideOf(const btCollisionObject* object) {
    switch (object->getUserIndex()) {
        case physics::kBodyObject: {
            const auto* body = static_cast<const BodyRecord*>(object->getUserPointer());
            return {body->layers, !body->kinematic};
        }
        case physics::kStaticObject: {
            const auto* record = static_cast<const ColliderRecord*>(object->getUserPointer());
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
        if (!sa.dynamic && !sb.dynamic) return false;
        for (uint32_t layers = sa.layers; layers; layers &= layers - 1) {
            const int layer = __builtin_ctz(layers);
            if (impl_.owner.CollisionMask(layer) & sb.layers) return true;
        }
        return false;
    }

private:
    const PhysicsWorld::Impl& impl_;
};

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

Vector3 VelocityAt(const btCollisionObject* object, const Vector3& point) {
    if (object->getUserIndex() != physics::kBodyObject) return Vector3::zero();
    const auto* body = static_cast<const BodyRecord*>(object->getUserPointer());
    const Vector3 centre = FromBt(body->body->getWorldTransform().getOrigin());
    return body->stepVelocity + Vector3::Cross(body->stepAngularVelocity, point - centre);
}

void Deliver(const Delivery& d) {
    GameObject* object = d.target.get();
    if (!object || !object->activeInHierarchy()) return;
    // Index loop: a callback may add components.
    for (size_t i = 0; i < object->components().size(); ++i) {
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

ColliderRecord* PhysicsWorld::Impl::ColliderOf(const btCollisionObject* object, int index) const {
    switch (object->getUserIndex()) {
        case physics::kBodyObject: {
            const auto* body = static_cast<const BodyRecord*>(object->getUserPointer());
            return index >= 0 && static_cast<size_t>(index) < body->children.size() ? body->children[static_cast<size_t>(index)]
                                                                                   : nullptr;
        }
        case physics::kStaticObject: return static_cast<ColliderRecord*>(object->getUserPointer());
        default: return nullptr;
    }
}

bool PhysicsWorld::Impl::LayersCollide(int a, int b) const {
    return a >= 0 && b >= 0 && (owner.CollisionMask(a) & (1u << b)) != 0;
}

void PhysicsWorld::Impl::FilterContacts() {
    const int count = dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
        for (int j = manifold->getNumContacts() - 1; j >= 0; --j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            const ColliderRecord* a = ColliderOf(manifold->getBody0(), point.m_index0);
            const ColliderRecord* b = ColliderOf(manifold->getBody1(), point.m_index1);
            if (!a || !b || !LayersCollide(a->layer, b->layer)) manifold->removeContactPoint(j);
        }
    }
}

void PhysicsWorld::Impl::DeliverContacts() {
    struct Now {
        Ref<GameObject> target;
        Collision collision;
    };
    std::map<ContactKey, Now> now;
    const auto add = [&now](const btCollisionObject* self, const ColliderRecord& mine, const btCollisionObject* other,
                            const ColliderRecord& theirs, const Vector3& point, const Vector3& normal, float separation) {
        auto [it, inserted] = now.try_emplace(ContactKey{EntityId(self), theirs.id});
        Collision& collision = it->second.collision;
        if (inserted) {
            it->second.target = EntityObject(self);
            collision.collider = theirs.collider;
            if (const Collider* c = theirs.collider.get()) collision.gameObject = Ref<GameObject>(c->gameObject());
            collision.rigidbody = theirs.body ? theirs.body->rigidbody : Ref<Rigidbody>();
            collision.relativeVelocity = VelocityAt(other, point) - VelocityAt(self, point);
        }
        collision.contacts.push_back({point, normal, separation, mine.collider, theirs.collider});
    };

    const int count = dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* body0 = manifold->getBody0();
        const btCollisionObject* body1 = manifold->getBody1();
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            if (point.getDistance() > kContactOffset) continue;
            const ColliderRecord* a = ColliderOf(body0, point.m_index0);
            const ColliderRecord* b = ColliderOf(body1, point.m_index1);
            if (!a || !b || !LayersCollide(a->layer, b->layer)) continue;
            const Vector3 at = (FromBt(point.getPositionWorldOnA()) + FromBt(point.getPositionWorldOnB())) * 0.5f;
            const Vector3 normal = FromBt(point.m_normalWorldOnB);  // from B towards A
            add(body0, *a, body1, *b, at, normal, point.getDistance());
            add(body1, *b, body0, *a, at, -normal, point.getDistance());
        }
    }

    // Enter, stay and exit in key order, so the order never depends on where things sit in memory.
    std::vector<Delivery> deliveries;
    std::map<ContactKey, ContactMemory> next;
    auto was = touching.begin();
    for (auto& [key, entry] : now) {
        for (; was != touching.end() && was->first < key; ++was)
            deliveries.push_back({Delivery::Exit, was->second.target, was->second.collision});
        const bool stays = was != touching.end() && was->first == key;
        if (stays) ++was;
        Collision memory = entry.collision;
        memory.contacts.clear();
        memory.relativeVelocity = Vector3::zero();
        next.emplace(key, ContactMemory{entry.target, std::move(memory)});
        deliveries.push_back({stays ? Delivery::Stay : Delivery::Enter, entry.target, std::move(entry.collision)});
    }
    for (; was != touching.end(); ++was) deliveries.push_back({Delivery::Exit, was->second.target, was->second.collision});
    touching = std::move(next);

    for (const Delivery& d : deliveries) Deliver(d);
}

}  // namespace engine

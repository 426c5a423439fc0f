#pragma once
// The physics world's own records of bodies and colliders, shared by the engine/physics sources.
// Bullet types are only named here; the sources that use them include Bullet themselves.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btQuaternion;
class btRigidBody;
class btSequentialImpulseConstraintSolver;
class btStridingMeshInterface;
class btTransform;
class btVector3;
struct btOverlapFilterCallback;

namespace engine {

class Collider;
class Rigidbody;
class Transform;
class WheelCollider;

namespace physics {

btVector3 ToBt(const Vector3& v);
btQuaternion ToBt(const Quaternion& q);
btTransform ToBt(const Vector3& position, const Quaternion& rotation);
Vector3 FromBt(const btVector3& v);
Quaternion FromBt(const btQuaternion& q);

// Exact comparison: any change at all counts.
inline bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool Same(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// A Bullet collision object's user index says what its user pointer names.
constexpr int kBodyObject = 1;    // a BodyRecord
constexpr int kStaticObject = 2;  // a ColliderRecord

struct BodyRecord;

struct ColliderRecord {
    ColliderRecord();
    ~ColliderRecord();
    ColliderRecord(const ColliderRecord&) = delete;
    ColliderRecord& operator=(const ColliderRecord&) = delete;

    Ref<Collider> collider;
    uint64_t id = 0;                // the collider's instance id
    BodyRecord* body = nullptr;     // the compound it is part of; null for a static collider

    // Bullet shape, built for shapeScale and geometryVersion (null: nothing to collide with).
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btStridingMeshInterface> mesh;
    std::vector<float> meshVertices;
    std::vector<int> meshIndices;
    Vector3 shapeScale{0.0f, 0.0f, 0.0f};
    uint32_t geometryVersion = ~0u;
    bool builtAsHull = false;
    float volume = 0.0f;            // m^3 of the shape as built
    Vector3 shapeOffset;            // the shape's centre in the collider's frame, scaled (m)

    // A static collider's own collision object.
    std::unique_ptr<btCollisionObject> object;
    bool inWorld = false;
    bool built = false;  // the static object has been made for the collider's current role

    // The pose it was synced with: relative to the body object (before the body's scale) for a
    // body's collider, in the world for a static one; and its object's layer.
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    int layer = -1;
};

struct BodyRecord {
    BodyRecord();
    ~BodyRecord();
    BodyRecord(const BodyRecord&) = delete;
    BodyRecord& operator=(const BodyRecord&) = delete;

    Ref<Rigidbody> rigidbody;
    uint64_t id = 0;

    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderRecord*> colliders;  // every collider of the body, in registration order
    std::vector<ColliderRecord*> children;   // by compound child index
    std::vector<ColliderRecord*> wheels;
    uint32_t layers = 0;                     // bit n: some collider of the compound is on layer n
    bool inWorld = false;
    bool kinematic = false;
    bool compoundDirty = true;
    uint32_t massVersion = ~0u;

    // The object's lossy scale the compound was built for, and the pose of its Transform as last
    // seen by (or written from) the physics world.
    Vector3 scale{1.0f, 1.0f, 1.0f};
    Vector3 position;
    Quaternion rotation;
    // The Bullet body frame relative to the object: centre of mass (scaled, object axes) and the
    // principal axes of inertia; and the inverse principal moments.
    Vector3 comOffset;
    Quaternion principal;
    Vector3 inverseInertia;
    float mass = 1.0f;
    // Velocities entering the last step, for the relative velocity of contacts.
    Vector3 stepVelocity;
    Vector3 stepAngularVelocity;
};

// One side of a contact pair as delivered: this body (or static collider), one collider of the other.
using ContactKey = std::pair<uint64_t, uint64_t>;

// A pair in contact after the last step, with what an exit would tell.
struct ContactMemory {
    ContactKey key;
    Ref<GameObject> target;
    Collision collision;  // the other side; contacts left empty
};

// One contact point seen from one side, gathered after a step.
struct Touch {
    ContactKey key;
    const btCollisionObject* self;
    const btCollisionObject* other;
    const ColliderRecord* mine;
    const ColliderRecord* theirs;
    Vector3 point;
    Vector3 normal;
    float separation;
};

// Query helpers: the unit direction and usable length of a query ray (false when it asks for
// nothing), and a hit as the scene sees it.
bool QueryRay(const Vector3& origin, const Vector3& direction, float maxDistance, Vector3& unit, float& length);
void FillHit(RaycastHit& hit, const ColliderRecord& record, const Vector3& point, const Vector3& normal, float distance,
             int triangle);

// Work space of the ray casts (PhysicsRaycast.cpp).
struct RayScratch;
RayScratch* NewRayScratch();
struct RayScratchDeleter {
    void operator()(RayScratch* scratch) const;
};

// Consecutive touches of one key.
struct TouchRun {
    ContactKey key;
    uint32_t first;
    uint32_t count;
};

}  // namespace physics

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& owner);
    ~Impl();

    // --- registration and sync (PhysicsSync.cpp) ---
    void AddCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    // Brings everything game code changed into the Bullet world: membership, compounds, poses,
    // scales, layers, masses and flags. SyncIfChanged does nothing when nothing changed since.
    void Sync();
    void SyncIfChanged();
    void RebuildMembership();
    void SyncBodyPose(physics::BodyRecord& body);
    void SyncStatic(physics::ColliderRecord& record);
    void CheckCompound(physics::BodyRecord& body);
    void RebuildBody(physics::BodyRecord& body);
    // Mass, centre of mass or inertia changed, the colliders did not.
    void UpdateMass(physics::BodyRecord& body);
    void ApplyMassAndFlags(physics::BodyRecord& body);
    void PlaceBodyAtTransform(physics::BodyRecord& body);
    btTransform ChildTransform(const physics::BodyRecord& body, const physics::ColliderRecord& record) const;
    void WriteBack(physics::BodyRecord& body);
    void RemoveBodyFromWorld(physics::BodyRecord& body);
    void RemoveStaticFromWorld(physics::ColliderRecord& record);
    physics::BodyRecord* FindOwner(const Collider& collider);

    // --- shapes and mass (PhysicsShapes.cpp) ---
    // Builds record.shape for the collider's current geometry at this scale; false when the
    // collider gives nothing to collide with.
    bool BuildShape(physics::ColliderRecord& record, const Vector3& scale, bool forBody);
    void ComputeMassProperties(physics::BodyRecord& body);

    // --- stepping (PhysicsWorld.cpp) ---
    void IntegrateVelocities(physics::BodyRecord& body, float dt);
    void StepWheels(physics::BodyRecord& body, float dt);  // PhysicsWheels.cpp

    // --- ray casts (PhysicsRaycast.cpp) ---
    struct RayResult {
        bool hit = false;
        float fraction = 1.0f;
        Vector3 point;
        Vector3 normal;
        physics::ColliderRecord* collider = nullptr;
        int triangleIndex = -1;
    };
    // The nearest collider on a layer of layerMask between from and to, leaving out one object.
    RayResult CastRay(const Vector3& from, const Vector3& to, uint32_t layerMask,
                      const btCollisionObject* exclude) const;
    // Every collider on the way, each with its nearest hit, in no particular order.
    std::vector<RayResult> CastRayAll(const Vector3& from, const Vector3& to, uint32_t layerMask) const;
    // Bit n: the object holds a collider on layer n (PhysicsQueries.cpp).
    uint32_t LayersOf(const btCollisionObject* object) const;

    // --- contacts (PhysicsContacts.cpp) ---
    // Drops contact points between colliders whose layers do not collide (before the solver).
    void FilterContacts();
    void DeliverContacts();
    physics::ColliderRecord* ColliderOf(const btCollisionObject* object, int index) const;
    bool LayersCollide(int a, int b) const;

    PhysicsWorld& owner;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btOverlapFilterCallback> pairFilter;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;  // drops filtered contacts before solving

    std::vector<std::unique_ptr<physics::ColliderRecord>> colliders;  // registration order
    std::vector<std::unique_ptr<physics::BodyRecord>> bodies;         // registration order
    std::unordered_map<uint64_t, physics::ColliderRecord*> colliderById;
    std::unordered_map<uint64_t, physics::BodyRecord*> bodyById;
    bool membershipDirty = true;   // a collider or body was switched on or off or re-parented
    bool componentsChanged = true; // a collider's geometry or a body's mass or flags changed
    uint64_t syncedSceneChanges = ~0ull;  // Transform::sceneChanges() when last in step
    std::vector<physics::ContactMemory> touching;  // pairs in contact after the last step, by key
    std::vector<physics::Touch> touches;           // work space of DeliverContacts
    std::vector<physics::TouchRun> runs;
    std::unique_ptr<physics::RayScratch, physics::RayScratchDeleter> rayScratch;
};

}  // namespace engine

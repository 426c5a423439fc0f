#pragma once
// What a contact callback (OnCollisionEnter / Stay / Exit) receives. The physics world builds one
// per pair of "this body (or static collider)" and "one collider of the other side", so a vehicle
// made of many part colliders learns which of its parts touched what.
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point;                // world position of the contact
    Vector3 normal;               // unit normal pointing from the other collider towards this one
    float separation = 0.0f;      // m; negative while the two overlap
    Ref<Collider> thisCollider;   // the collider of this body that touches
    Ref<Collider> otherCollider;  // the collider it touches
};

struct Collision {
    Ref<Collider> collider;      // the other collider
    Ref<GameObject> gameObject;  // the other collider's object
    Ref<Rigidbody> rigidbody;    // the other collider's body; empty for a static collider
    // m/s: velocity of the other side minus velocity of this side, both taken at the first contact
    // point just before the step that produced the contact (so the impact speed, not the speed
    // after the solver stopped the bodies). Zero in OnCollisionExit.
    Vector3 relativeVelocity;
    std::vector<ContactPoint> contacts;  // empty in OnCollisionExit

    Transform* transform() const;
};

}  // namespace engine

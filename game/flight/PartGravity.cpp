#include "game/flight/PartGravity.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/flight/PartBehaviours.h"
#include "game/flight/StagingParts.h"
#include "game/vehicle/Part.h"

namespace orvanta {

void PartGravity::CacheParts() {
    parts.clear();
    for (engine::Transform* child : transform().children())
        if (Part* part = child->gameObject().GetComponent<Part>()) parts.emplace_back(part);
}

void PartGravity::CenterOfMass() {
    totalMass = 0.0f;
    totalVolume = 0.0f;
    engine::Vector3 weighted;
    for (const auto& ref : parts) {
        const Part* part = ref.get();
        if (!part) continue;
        totalMass += part->actualMass;
        totalVolume += part->actualVolume;
        weighted += part->transform().localPosition() * part->actualMass;
    }
    engine::Rigidbody* body = rb.get();
    if (!body || !(totalMass > 0.0f)) return;
    body->setMass(totalMass);
    body->setCenterOfMass(weighted / totalMass);
}

void PartGravity::CalculateMomentOfInertia() {
    float mass = 0.0f;
    engine::Vector3 weighted;
    for (const auto& ref : parts)
        if (const Part* part = ref.get()) {
            mass += part->actualMass;
            weighted += part->transform().localPosition() * part->actualMass;
        }
    engine::Rigidbody* body = rb.get();
    if (!body || !(mass > 0.0f)) return;
    const engine::Vector3 centre = weighted / mass;
    float ixx = 0.0f, iyy = 0.0f, izz = 0.0f;
    for (const auto& ref : parts) {
        const Part* part = ref.get();
        if (!part) continue;
        const float m = part->actualMass;
        const float r = (part->Width + part->Height + part->Depth) / 6.0f;
        const float own = 0.4f * m * r * r;
        const engine::Vector3 d = part->transform().localPosition() - centre;
        ixx += own + m * (d.y * d.y + d.z * d.z);
        iyy += own + m * (d.x * d.x + d.z * d.z);
        izz += own + m * (d.x * d.x + d.y * d.y);
    }
    body->setInertiaTensor({ixx, iyy, izz});
    body->setInertiaTensorRotation(engine::Quaternion::identity());
}

void PartGravity::FindMainPart() {
    engine::Transform* best = nullptr;
    for (engine::Transform* child : transform().children())
        if (child->gameObject().GetComponent<CommandPart>() &&
            (!best || child->localPosition().y > best->localPosition().y))
            best = child;
    mainPart = best;
}

void PartGravity::FindMainDockingPort() {
    engine::Transform* last = nullptr;
    for (engine::Transform* child : transform().children())
        if (child->gameObject().GetComponent<DockingPort>()) last = child;
    mainDockingPort = last;
}

void PartGravity::MoveRootKeepingChildren(const engine::Vector3& newPosition, const engine::Quaternion& newRotation) {
    struct Pose {
        engine::Transform* child;
        engine::Vector3 position;
        engine::Quaternion rotation;
    };
    std::vector<Pose> poses;
    poses.reserve(transform().children().size());
    for (engine::Transform* child : transform().children()) poses.push_back({child, child->position(), child->rotation()});
    transform().SetPositionAndRotation(newPosition, newRotation);
    for (const Pose& pose : poses) pose.child->SetPositionAndRotation(pose.position, pose.rotation);
}

void PartGravity::AdjustRotationToMainPart() {
    engine::Transform* main = mainPart.get();
    if (!main || main->parent() != &transform()) return;
    MoveRootKeepingChildren(transform().position(), main->rotation());
}

void PartGravity::CenterObject(engine::Transform& child) {
    if (child.parent() != &transform()) return;
    fixVelocity = totalVelocity;
    physicsVelocity = engine::DoubleVector3::zero();
    if (engine::Rigidbody* body = rb.get()) {
        body->setVelocity(engine::Vector3::zero());
        body->setIsKinematic(true);
    }
    MoveRootKeepingChildren(child.position(), child.rotation());
}

PartGravity::Extent PartGravity::VerticalExtent() const {
    Extent extent{-100.0f, 100.0f};
    for (const auto& ref : parts)
        if (const Part* part = ref.get()) {
            const float y = part->transform().localPosition().y;
            const float h = part->Height;
            extent.top = std::max({extent.top, y + h, y - h});
            extent.bottom = std::min({extent.bottom, y + h, y - h});
        }
    return extent;
}

void PartGravity::SetSpacecraftHeight() {
    const Extent extent = VerticalExtent();
    spacecraftHeight = extent.top - extent.bottom;
}

void PartGravity::AdjustPosition() {
    const Extent extent = VerticalExtent();
    float sumX = 0.0f, sumZ = 0.0f;
    for (const auto& ref : parts)
        if (const Part* part = ref.get()) {
            sumX += part->transform().localPosition().x;
            sumZ += part->transform().localPosition().z;
        }
    spacecraftHeight = extent.top - extent.bottom;
    const int n = transform().childCount();
    if (n == 0) return;
    const engine::Vector3 offset{sumX / static_cast<float>(n), (extent.top + extent.bottom) / 2.0f,
                                 sumZ / static_cast<float>(n)};
    for (engine::Transform* child : transform().children()) child->setLocalPosition(child->localPosition() - offset);
    const engine::Vector3 turned = transform().rotation() * offset;
    transform().setPosition(transform().position() + turned);
    position += engine::DoubleVector3(turned);
}

}  // namespace orvanta

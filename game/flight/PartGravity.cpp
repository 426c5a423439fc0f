/*
 * Flies one vehicle under rigid physics: it measures altitude, mass and inertia, announces
 * atmosphere and orbit events, and turns contacts into landings, lost parts or a lost vehicle.
 * Update refreshes the altitude each frame, and the collision checks and the physics step then
 * work from that value. Mass, inertia and extent are computed from the cached parts list, so the
 * list must be rebuilt whenever parts leave or join. Once requestedDestroy is set, the collision,
 * physics and heating callbacks return early, because the object may still receive calls after its
 * destruction is requested. The last functions move the root among its parts without moving the
 * parts in the scene.
 */
#include "game/flight/PartGravity.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "game/flight/Aerodynamics.h"
#include "game/flight/ControlState.h"
#include "game/flight/PartBehaviours.h"
#include "game/flight/RocketManagement.h"
#include "game/flight/StagingParts.h"
#include "game/orbits/CelestialBody.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/Utility.h"

namespace orvanta {

namespace {

constexpr const char* kLanded = "Landed";
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kProbeLift = 50.0f;  // m above the root the ground probes start from

CelestialBody* NearestBody() { return RocketManagement::NearestBody(); }

bool OnGround(const engine::GameObject* object) {
    return object && (object->layer() == PartGravity::kGroundLayer || object->layer() == PartGravity::kTerrainLayer);
}

// The part a contact collider belongs to: its parent, or up to four levels further up.
Part* TouchingPart(const engine::Collider* collider, const engine::Transform& root) {
    if (!collider) return nullptr;
    engine::Transform* t = collider->transform().parent();
    // Looks at five transforms at most and stops before the vehicle's root, so a Part on the root
    // itself is not found.
    for (int level = 0; t && t != &root && level < 5; ++level, t = t->parent())
        if (Part* part = t->gameObject().GetComponent<Part>()) return part;
    return nullptr;
}

}  // namespace

// Compares ids rather than pointers; with nothing focused the answer is false.
bool PartGravity::IsFocused() const {
    const PartGravity* focused = RocketManagement::FocusedBody();
    return focused && focused->id == id;
}

// Either sign is enough: hasLanded comes from ground contact and is cleared by speed in Update,
// while state is a label that Update gives to a slow, unfocused vehicle.
bool PartGravity::Landed() const { return state == kLanded || hasLanded; }

// Altitude is height above the ocean radius, not above the terrain. It is taken from the centre of
// mass, or from the root if there is no rigidbody. With no body near, the old values stay.
void PartGravity::MeasureAltitude() {
    const CelestialBody* body = NearestBody();
    if (!body) return;
    engine::Rigidbody* body_ = rb.get();
    const engine::Vector3 centre = body_ ? body_->worldCenterOfMass() : transform().position();
    Distance = static_cast<float>((engine::DoubleVector3(centre) - RocketManagement::NearestPlanetScenePosition()).magnitude());
    Altitude = Distance - static_cast<float>(body->OceanRadius);
}

void PartGravity::Start() {
    celestialBody = NearestBody();
    if (engine::GameObject* boom = world().Find("SonicBoom")) SonicBoom = boom->GetComponent<engine::Renderer>();
    // Must come before MeasureAltitude, which otherwise falls back to the root's position.
    rb = gameObject().GetComponent<engine::Rigidbody>();
    if (engine::GameObject* universe = world().Find("Orvanta_Universe")) Universe = universe;
    if (engine::GameObject* sun = world().Find("the Sun")) sunTransform = &sun->transform();
    MeasureAltitude();
    Aerodynamics::UpdateReentryMaterial(*this);
    FindMainDockingPort();
    const CelestialBody* body = celestialBody.get();
    // Seeded from the starting altitude so that a vehicle that begins in air does not announce an
    // atmosphere entry on its first physics step.
    inAtmosphereLastFrame = body && Altitude < body->AtmosphereHeight && body->HasAtmosphere;
}

void PartGravity::Update() {
    // A landed vehicle has nothing to update while time is paused or sped up.
    if (RocketManagement::SimulationTime != 1.0f && Landed()) return;
    const double speed = totalVelocity.magnitude();
    if (!IsFocused() && hasLanded && speed < 2.0) state = kLanded;
    celestialBody = NearestBody();
    // Halves every frame, so an effect that is not renewed fades quickly: 1, 0.5, 0.25.
    parachuteEffect /= 2.0f;
    Aerodynamics::UpdateMachCone(*this);
    CalculateMomentOfInertia();
    if (IsFocused()) ThrottlePower = RocketControllerState::ThrottlePower;
    const CelestialBody* body = celestialBody.get();
    if (!body) return;
    // Under RCS control the mass and centre of mass keep their last computed values.
    if (RocketControllerState::ControlMode != RocketControllerState::ControlModes::RCS) CenterOfMass();
    if (speed > 2.0) {
        hasLanded = false;
        // Counts frames, not seconds: a count of 150 is 2.5 s at 60 frames per second.
        hasNotLandedTimer += 1.0f;
    }
    // Follows CenterOfMass because the altitude is measured from the centre of mass that call may
    // have moved.
    MeasureAltitude();

    // Infinity means that no ground was found within reach of the probe.
    Height = kInfinity;
    const engine::Vector3 radial = position.normalized().toVector3();
    if (Altitude > 1.0f && Altitude < kProbeBand && radial != engine::Vector3::zero()) {
        engine::RaycastHit hit;
        // The ray starts 50 m above the root, so it can meet terrain even when the root has sunk
        // below it. Its length reaches down to about sea level. A hit at 62 m gives a Height of 12
        // m, and a hit at 45 m gives -5 m.
        if (engine::Physics::Raycast(transform().position() + radial * kProbeLift, -radial, hit, Altitude + kProbeLift,
                                     kTerrainMask))
            Height = hit.distance - kProbeLift;
    }
    // Runs last because it relies on the Altitude measured above.
    if (RocketManagement::safeForPhysics) CollisionCheck();
}

void PartGravity::CollisionCheck() {
    if (requestedDestroy || Altitude > kProbeBand) return;
    // Far below the surface the vehicle is removed without an explosion. The loss is reported only
    // if it was the focused one, and the other vehicles stay.
    if (Altitude <= kVoidAltitude) {
        if (IsFocused()) {
            CallLossReport("void");
        }
        requestedDestroy = true;
        world().Destroy(gameObject());
        return;
    }
    const double speed = totalVelocity.magnitude();
    engine::RaycastHit hit;
    // The ray covers the distance flown in one frame, 4 m at 200 m/s and 0.02 s, so a fast vehicle
    // cannot jump through the terrain between two contacts.
    if (speed > 100.0 &&
        engine::Physics::Raycast(transform().position(), totalVelocity.toVector3(), hit,
                                 static_cast<float>(speed) * engine::Time::deltaTime(), kTerrainMask)) {
        Explode(hit.point);
        DestroyThis("soil");
        return;
    }
    const engine::Vector3 radial = position.normalized().toVector3();
    // The ray starts 50 m above the root and is 48 m long, so a hit means the terrain lies more
    // than 2 m above the root: the vehicle is underground.
    if (radial != engine::Vector3::zero() &&
        engine::Physics::Raycast(transform().position() + radial * kProbeLift, -radial, hit, kProbeLift - 2.0f,
                                 kTerrainMask)) {
        Explode(hit.point);
        DestroyThis("soil");
    }
}

void PartGravity::FixedUpdate() {
    CelestialBody* body = NearestBody();
    // Written as a negated comparison, so a rate that is not a number also stops the step, as do
    // pause and slow motion.
    if (!body || !RocketManagement::safeForPhysics || !(RocketManagement::SimulationTime >= 1.0f)) return;
    celestialBody = body;
    Aerodynamics::UpdateMachCone(*this);
    const bool airborne = Altitude < body->AtmosphereHeight && body->HasAtmosphere;
    // Runs from 1 at the ocean radius to 0 at the top of the air. With an ocean radius of 600, an
    // atmosphere of 100 and a distance of 650, it is (100 + 600 - 650) / 100 = 0.5. The clamp
    // holds it at 1 below sea level.
    AT = airborne ? std::clamp(static_cast<float>((body->AtmosphereHeight + body->OceanRadius - position.magnitude()) /
                                                  body->AtmosphereHeight),
                               0.0f, 1.0f)
                  : 0.0f;
    // Cleared before the aerodynamics run, so a pressure from an earlier step does not linger.
    externalPressure = 0.0f;
    // Air and water act on the vehicle only at the normal rate of time and under the engine's physics.
    const engine::Rigidbody* body_ = rb.get();
    if (airborne && RocketManagement::SimulationTime == 1.0f &&
        RocketManagement::PhysicsRegime == RocketManagement::PhysicsRegimeTypes::Rigid && body_ &&
        !body_->isKinematic() && totalVelocity.magnitude() > 0.0)
        Aerodynamics::RocketFluidDynamics(*this);
    // A vehicle marked for destruction must not announce events or earn accomplishments.
    if (requestedDestroy) return;
    const FlightSceneHooks& scene = RocketManagement::sceneHooks;
    // Compares with the previous step, so each crossing is announced once.
    if (airborne && !inAtmosphereLastFrame) {
        scene.FadeText("fadetext.enteredtheatmosphere");
        inAtmosphereLastFrame = true;
    } else if (!airborne && inAtmosphereLastFrame) {
        scene.FadeText("fadetext.lefttheatmosphere");
        accomplishments->push_back("reach_space");
        inAtmosphereLastFrame = false;
        // The aerodynamics no longer run outside the air, so the last drag would otherwise remain.
        Drag = engine::Vector3::zero();
    }
    // Both apsides are measured from the body's centre, hence the added ocean radius. The orbit
    // must clear the air at its lowest point and stay inside the body's influence at its highest.
    if (OE.Periapsis > body->OceanRadius + body->AtmosphereHeight && OE.Apoapsis < body->GravityInfluenceDistance) {
        // Announced on entering such an orbit; leaving it re-arms the message.
        if (!inStableOrbitLastFrame) {
            scene.FadeText("fadetext.stableorbit");
            accomplishments->push_back("stable_orbit");
        }
        inStableOrbitLastFrame = true;
    } else {
        inStableOrbitLastFrame = false;
    }
    // Stored last, so during the next step it still holds this step's velocity.
    lastVelocity = totalVelocity;
}

void PartGravity::LateUpdate() {
    if (!NearestBody() || !RocketManagement::safeForPhysics || !(RocketManagement::SimulationTime >= 1.0f) ||
        requestedDestroy)
        return;
    Aerodynamics::Temperature(*this, engine::Time::deltaTime());
}

void PartGravity::OnCollisionEnter(const engine::Collision& collision) {
    if (requestedDestroy || RocketManagement::SimulationTime != 1.0f) return;
    const engine::GameObject* other = collision.gameObject.get();
    if (!other) return;
    float impact = 0.0f;
    const bool ground = OnGround(other);
    if (ground) {
        impact = collision.relativeVelocity.magnitude();
    } else {
        const engine::Rigidbody* otherBody = collision.rigidbody.get();
        const PartGravity* otherVehicle = otherBody ? otherBody->gameObject().GetComponent<PartGravity>() : nullptr;
        if (!otherVehicle) return;
        // Two vehicles are compared by their own total velocities, while ground hits use the
        // contact's relative velocity.
        impact = static_cast<float>((totalVelocity - otherVehicle->totalVelocity).magnitude());
    }
    const int partCount = transform().childCount();
    // In this range the vehicle survives as a whole and each touching part is judged on its own.
    if (impact > 0.3f && impact < 80.0f && partCount >= 2) {
        for (const engine::ContactPoint& contact : collision.contacts) {
            // An earlier contact may have cost the vehicle its last part or its only command part.
            if (requestedDestroy) break;
            Part* part = TouchingPart(contact.thisCollider.get(), transform());
            // One part can appear in several contacts. TinyCollision detaches it at the first, so
            // the parent check skips the rest.
            if (!part || part->gameObject().isBeingDestroyed() || part->transform().parent() != &transform()) continue;
            // A resistance of 1 withstands 20 m/s; a hit at 30 m/s gives 1.5 and destroys the
            // part.
            if (impact / 20.0f > part->collisionResistance) TinyCollision(*part, ground ? "soil" : "spacecraft", contact.point);
        }
    } else if (ground && (impact >= 100.0f || (impact > 20.0f && partCount < 2))) {
        Explode(collision.contacts.empty() ? transform().position() : collision.contacts.front().point);
        DestroyThis("soil");
        return;
    }
    if (ground) GroundContact(impact);
}

void PartGravity::OnCollisionStay(const engine::Collision& collision) {
    if (requestedDestroy || RocketManagement::SimulationTime != 1.0f) return;
    // Continued contact keeps the landed flag set and the flight counter at zero.
    if (OnGround(collision.gameObject.get())) GroundContact(collision.relativeVelocity.magnitude());
}

void PartGravity::GroundContact(float touchdownSpeed) {
    // More than 150 frames above 2 m/s must have passed since the last contact, so a bounce or a
    // slide is not reported as a new landing. The counter is read here before it is reset below.
    if (hasNotLandedTimer > 150.0f && IsFocused()) {
        const engine::GameObject* planet = RocketManagement::NearestPlanet.get();
        const std::string name = planet ? planet->name() : std::string();
        engine::Log::Info("PartGravity: \"" + gameObject().name() + "\" touched down at " + std::to_string(touchdownSpeed) +
                          " m/s on " + name + " with " + std::to_string(transform().childCount()) +
                          " parts: landed after a flight");
        RocketManagement::sceneHooks.FadeText2("mission.landed", "planets." + name + ".displayname");
        accomplishments->push_back("land_" + name);
    }
    hasLanded = true;
    hasNotLandedTimer = 0.0f;
}

void PartGravity::Explode(const engine::Vector3& at) const {
    if (RocketManagement::controlHooks.explosion) RocketManagement::controlHooks.explosion(at);
}

void PartGravity::CallLossReport(const std::string& cause) const {
    const FlightWorldHooks& worldHooks = RocketManagement::worldHooks;
    if (RocketManagement::sceneHooks.lossReport) RocketManagement::sceneHooks.lossReport(cause);
    RocketManagement::allowGoToRocketsPlanner = false;
    // The save comes before the removal of this vehicle's id.
    worldHooks.SaveWorld(-1);
    worldHooks.RemoveIDFromWorld(id);
}

void PartGravity::TinyCollision(Part& PartThatCollided, const std::string& cause, const engine::Vector3& pos) {
    if (requestedDestroy) return;
    if (RocketManagement::controlHooks.smallExplosion)
        RocketManagement::controlHooks.smallExplosion(PartThatCollided.transform().position());
    // Both this count and wasMain are taken before the part is disconnected and detached.
    const size_t connections = PartThatCollided.id_connected.size();
    const Part* main = mainPart.get() ? mainPart->gameObject().GetComponent<Part>() : nullptr;
    const bool wasMain = main && main->id == PartThatCollided.id;
    engine::GameObject& lost = PartThatCollided.gameObject();
    SpaceCraftUtility::idDisconnectAll(lost);
    RocketManagement::sceneHooks.FadeText2(PartThatCollided.displayName, "fadetext.destroyed");
    // Detached at once, so the child count, the main-part search and CacheParts below no longer
    // see it.
    lost.transform().SetParent(nullptr, true);
    world().Destroy(lost);

    if (transform().childCount() == 0) {
        DestroyThis(cause);
        return;
    }
    // Another command part takes over; without one the whole vehicle is lost.
    if (wasMain) {
        FindMainPart();
        if (!mainPart.get()) {
            Explode(pos);
            DestroyThis(cause);
            return;
        }
    }
    // Must precede AdjustPosition, which reads the parts list.
    CacheParts();
    // A part with a single connection is an end piece, and losing it cannot split the vehicle.
    // With two or more, the remaining parts may have come apart.
    if (connections > 1 && RocketManagement::worldHooks.rearrangeSpacecraft)
        RocketManagement::worldHooks.rearrangeSpacecraft(gameObject());
    if (transform().childCount() > 0) AdjustPosition();
}

void PartGravity::DestroyThis(const std::string& cause) {
    const engine::GameObject* focused = RocketManagement::RocketFocused.get();
    engine::Log::Info("Destroying this " + (focused ? focused->name() : std::string()));
    // Losing the focused vehicle ends the flight: the container's sound is muted, the loss is
    // reported, the focus is cleared and every vehicle in the same container goes too. Any other
    // vehicle removes only itself.
    if (IsFocused()) {
        if (engine::Transform* container = transform().parent())
            if (auto* sound = container->gameObject().GetComponent<engine::AudioSource>()) sound->mute = true;
        CallLossReport(cause);
        RocketManagement::RocketFocused = nullptr;
        if (engine::Transform* container = transform().parent())
            for (engine::Transform* vehicle : container->children())
                if (PartGravity* other = vehicle->gameObject().GetComponent<PartGravity>()) {
                    // Set on each neighbour so that its own callbacks stop before it is gone.
                    other->requestedDestroy = true;
                    world().Destroy(vehicle->gameObject());
                }
    }
    requestedDestroy = true;
    world().Destroy(gameObject());
}

// Takes direct children only. Call it after any change of children, since mass, inertia and extent
// are computed from this list.
void PartGravity::CacheParts() {
    parts.clear();
    for (engine::Transform* child : transform().children())
        if (Part* part = child->gameObject().GetComponent<Part>()) parts.emplace_back(part);
}

// The centre is the average of the local positions weighted by mass: masses of 2 at y = 0 and 1 at
// y = 3 give y = 1. Without mass the rigidbody keeps its old values, which avoids a division by
// zero.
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

// Sums mass and centre for itself, because Update calls it before CenterOfMass, which may be
// skipped.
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
        // Each part counts as a solid sphere whose radius is half its mean dimension, and the
        // lines below add its mass times the squared distance from each axis. A part of mass 10
        // measuring 1, 4 and 1 has radius 1 and own inertia 4; 2 m up the y axis it adds 44 to x
        // and z but 4 to y.
        const float own = 0.4f * m * r * r;
        const engine::Vector3 d = part->transform().localPosition() - centre;
        ixx += own + m * (d.y * d.y + d.z * d.z);
        iyy += own + m * (d.x * d.x + d.z * d.z);
        izz += own + m * (d.x * d.x + d.y * d.y);
    }
    body->setInertiaTensor({ixx, iyy, izz});
    // The tensor is expressed along the root's axes, so it needs no rotation of its own.
    body->setInertiaTensorRotation(engine::Quaternion::identity());
}

// Picks the command part highest along the vehicle's y axis; on a tie the first child stays. With
// none, mainPart becomes null, which TinyCollision takes as the loss of the vehicle.
void PartGravity::FindMainPart() {
    engine::Transform* best = nullptr;
    for (engine::Transform* child : transform().children())
        if (child->gameObject().GetComponent<CommandPart>() &&
            (!best || child->localPosition().y > best->localPosition().y))
            best = child;
    mainPart = best;
}

// With several ports the last child wins; with none the reference is cleared.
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
    // Scene poses are recorded first because moving the root carries the children along; they are
    // put back afterwards.
    std::vector<Pose> poses;
    poses.reserve(transform().children().size());
    for (engine::Transform* child : transform().children()) poses.push_back({child, child->position(), child->rotation()});
    transform().SetPositionAndRotation(newPosition, newRotation);
    for (const Pose& pose : poses) pose.child->SetPositionAndRotation(pose.position, pose.rotation);
}

void PartGravity::AdjustRotationToMainPart() {
    engine::Transform* main = mainPart.get();
    // A main part that has moved to another vehicle must not turn this one.
    if (!main || main->parent() != &transform()) return;
    MoveRootKeepingChildren(transform().position(), main->rotation());
}

void PartGravity::CenterObject(engine::Transform& child) {
    if (child.parent() != &transform()) return;
    // The whole motion goes into the frame's velocity, which between two physics steps already
    // holds the last step's gravity (totalVelocity, read before it, does not).
    physicsVelocity = engine::DoubleVector3::zero();
    // The velocity is handed over to fixVelocity before the rigidbody is stopped and made
    // kinematic; in the other order it would be lost.
    if (engine::Rigidbody* body = rb.get()) {
        fixVelocity += engine::DoubleVector3(body->velocity());
        body->setVelocity(engine::Vector3::zero());
        body->setIsKinematic(true);
    }
    // The root ends up at the child's pose while the parts stay where they are in the scene.
    MoveRootKeepingChildren(child.position(), child.rotation());
}

PartGravity::Extent PartGravity::VerticalExtent() const {
    // The limits start reversed so that the first part near the root replaces both. A part counts
    // as reaching its Height above and below its origin: y = 3 with Height 1 spans 2 to 4.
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

// Puts the root at the mean x and z of the parts and at the middle of their vertical extent. The
// sums come from the parts list but are divided by the child count, so the list must be current.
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
    // Parts at x = 0 and x = 2 give an offset of 1: they move to -1 and 1 while the root moves by
    // 1, so nothing shifts in the scene.
    for (engine::Transform* child : transform().children()) child->setLocalPosition(child->localPosition() - offset);
    // The offset is in the vehicle's own frame and must be turned before it can move the root in
    // the scene.
    const engine::Vector3 turned = transform().rotation() * offset;
    transform().setPosition(transform().position() + turned);
    // The same shift keeps the position relative to the body in step with the root.
    position += engine::DoubleVector3(turned);
}

}  // namespace orvanta

/*
 * Moves the vehicles under this component's transform once per physics step, in one of two
 * regimes: at a time factor of exactly 1 the engine's rigid bodies move them, at other factors
 * their positions come from orbital elements or plain integration. FixedUpdate checks the
 * preconditions and hands over to Physics, which switches regime when needed and calls the
 * matching handler. Both keep each vehicle's position and velocity relative to the nearest body in
 * double precision, and shift the universe so that the focused vehicle stays near the scene's
 * origin. Update, once per frame, removes empty vehicles, applies the chosen time factor and looks
 * for a change of nearest body. Awake has to run first, as it resets the state that all instances
 * share.
 */
#include "game/flight/RocketManagement.h"

#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Log.h"
#include "engine/physics/Rigidbody.h"
#include "game/flight/ManeuverPlan.h"
#include "game/flight/PartGravity.h"
#include "game/flight/StagingParts.h"
#include "game/orbits/CelestialBody.h"
#include "game/orbits/KeplerMath.h"
#include "game/orbits/PlanetManager.h"
#include "game/vehicle/Part.h"

namespace orvanta {

using engine::DoubleVector3;
using engine::GameObject;
using engine::Vector3;

namespace {

constexpr float kStartDelay = 2.0f;  // s after the scene opens before anything is simulated
constexpr float kGroundCheckPeriod = 0.1f;  // s between looks for the ground after that
constexpr float kGroundWait = 10.0f;        // s it is waited for at most
constexpr const char* kLanded = "Landed";

// The state vector in the order the orbit maths takes it: y and z exchanged.
DoubleVector3 StateOrder(const DoubleVector3& v) { return {v.x, v.z, v.y}; }

// The remainder keeps the sign of its component, so subtracting it rounds toward zero: with a step
// of 100, -250 leaves -50 and the whole part is -200.
Vector3 FloatRemainder(const Vector3& v, float step) {
    return {std::fmod(v.x, step), std::fmod(v.y, step), std::fmod(v.z, step)};
}

CelestialBody* BodyOf(const GameObject* object) { return object ? object->GetComponent<CelestialBody>() : nullptr; }

}  // namespace

// Simulated seconds in one physics step: 0.02 s at a factor of 10 gives 0.2 s, and a paused game
// gives 0.
float RocketManagement::StepSeconds() { return engine::Time::fixedDeltaTime() * SimulationTime; }

// With no driver alive, the frame's length follows from the engine's step count. With one, it is
// the sum Advance collected, which can be shorter because AdaptiveStep may cut a step. A sum that
// belongs to an earlier frame counts as 0, since no step has advanced in this one.
float RocketManagement::FrameSeconds() {
    if (drivers_ == 0) return static_cast<float>(engine::Time::fixedStepsThisFrame()) * StepSeconds();
    return frameOfSeconds_ == engine::Time::frameCount() ? frameSeconds_ : 0.0f;
}

// Both regime handlers call this once per step, before they move the vehicles. The sum starts
// again at the first step of a new frame, so two steps of 0.02 s in one frame add up to 0.04 s.
void RocketManagement::Advance(float seconds) {
    lastStepSeconds_ = seconds;
    ManeuverPlan::Advance(seconds);
    if (frameOfSeconds_ != engine::Time::frameCount()) {
        frameOfSeconds_ = engine::Time::frameCount();
        frameSeconds_ = 0.0f;
    }
    frameSeconds_ += seconds;
}

PartGravity* RocketManagement::FocusedBody() {
    GameObject* focused = RocketFocused.get();
    return focused ? focused->GetComponent<PartGravity>() : nullptr;
}

CelestialBody* RocketManagement::NearestBody() { return BodyOf(NearestPlanet.get()); }

// Position and velocity must be relative to the given body, as its gravitational parameter is the
// one used.
OrbitalElements RocketManagement::ElementsAround(const DoubleVector3& position, const DoubleVector3& velocity,
                                                 const CelestialBody& body) {
    return KeplerMath::FindKeplarianOrbitalElements(StateOrder(position), StateOrder(velocity), body.mu(),
                                                    body.gameObject().name());
}

// universePosition_ is the precise copy and the transform its rounded image. They are compared as
// floats, so 1234567.01 against a transform at 1234567.0 counts as equal and the decimals survive.
// The copy is replaced when the transform was really moved from elsewhere.
void RocketManagement::SyncUniverse() {
    const GameObject* planet = NearestPlanet.get();
    const engine::Transform* universe = planet ? planet->transform().parent() : nullptr;
    if (universe && universe->position() != universePosition_.toVector3())
        universePosition_ = DoubleVector3(universe->position());
}

// The precise position is stored even when the transform is not written. Moves too small to change
// the rounded value therefore add up here until they do, instead of being lost step by step.
void RocketManagement::PlaceUniverse(const DoubleVector3& position) {
    universePosition_ = position;
    const GameObject* planet = NearestPlanet.get();
    // Written only when it moves: a universe put where it stands would still re-place every
    // ground collider under it.
    if (engine::Transform* universe = planet ? planet->transform().parent() : nullptr)
        if (universe->position() != position.toVector3()) universe->setPosition(position.toVector3());
}

// The planet's local position is added without rotation or scale, so the result holds for a
// universe that has neither. Without a nearest planet the result is zero.
DoubleVector3 RocketManagement::NearestPlanetScenePosition() {
    const GameObject* planet = NearestPlanet.get();
    if (!planet) return DoubleVector3::zero();
    if (!planet->transform().parent()) return DoubleVector3(planet->transform().position());
    SyncUniverse();
    return universePosition_ + DoubleVector3(planet->transform().localPosition());
}

// Decides whether orbital elements may carry the vehicle. Slow vehicles and nearly parabolic
// orbits, with an eccentricity from 0.99 to 1.01, are integrated instead, and so is an
// eccentricity that is not a number, because both comparisons then fail.
bool RocketManagement::OnRails(const PartGravity& vehicle) {
    const double e = vehicle.OE.Eccentricity;
    return vehicle.totalVelocity.magnitude() > 5.0 && (e < 0.99 || e > 1.01);
}

// Both time factors stay 0 until Start's callback opens the flight, and the frame number -1
// matches no real frame, so FrameSeconds gives 0 until the first Advance. The driver count is
// raised here and lowered in OnDestroy; the two must stay paired, because FrameSeconds chooses its
// source by it.
void RocketManagement::Awake() {
    if (GameObject* universe = world().Find(PlanetManager::kUniverseName)) Universe = &universe->transform();
    Planets.clear();
    for (GameObject* planet : world().FindGameObjectsWithTag(CelestialBody::kTag)) Planets.emplace_back(planet);
    safeForPhysics = false;
    SimulationTime = actualSimulationTime = 0.0f;
    allowGoToRocketsPlanner = true;
    PhysicsRegime = PhysicsRegimeTypes::Internal;
    lastStepSeconds_ = frameSeconds_ = 0.0f;
    frameOfSeconds_ = -1;
    ++drivers_;
}

void RocketManagement::OnDestroy() { --drivers_; }

void RocketManagement::Start() {
    // Nothing is simulated for the first 2 s, and then not before the ground under a landed
    // vehicle has its collider: the terrain is refined a little every frame, so at a low frame
    // rate it may not be there yet. After kGroundWait more seconds the flight starts anyway.
    InvokeRepeating(
        [this] {
            if (safeForPhysics) return;
            // Calls are counted, not measured time: each adds 0.1 s, so the limit of 10 s is
            // reached after about a hundred calls.
            waitedForGround_ += kGroundCheckPeriod;
            if (!GroundUnderFocusedReady()) {
                if (waitedForGround_ < kGroundWait) return;
                engine::Log::Warning("Flight: the ground under the landed vehicle has no collider after " +
                                     std::to_string(kStartDelay + kGroundWait) + " s; the flight starts without it");
            }
            safeForPhysics = true;
            // A factor of 1 asks for the rigid regime while Awake left the internal one set, so
            // the first step after this goes through TransitionToRigidPhysics.
            SimulationTime = actualSimulationTime = 1.0f;
        },
        kStartDelay, kGroundCheckPeriod);
}

// Also true when there is nothing to wait for: no focused vehicle, one that is not landed, or one
// without a usable up direction.
bool RocketManagement::GroundUnderFocusedReady() {
    const PartGravity* focused = FocusedBody();
    if (!focused || focused->state != kLanded) return true;
    const engine::Vector3 radial = focused->position.normalized().toVector3();
    if (radial == engine::Vector3::zero()) return true;
    constexpr float kLift = 50.0f, kReach = 300.0f;  // m above the root the probe starts, m it looks down
    engine::RaycastHit hit;
    // The ray starts 50 m above the root and is 350 m long, so it finds terrain down to 300 m
    // below the root. Starting above keeps a root slightly under the surface from missing it.
    return engine::Physics::Raycast(focused->transform().position() + radial * kLift, -radial, hit, kLift + kReach,
                                    PartGravity::kTerrainMask);
}

void RocketManagement::RefreshPlanets() {
    if (engine::Transform* universe = Universe.get())
        if (auto* manager = universe->gameObject().GetComponent<PlanetManager>()) manager->RefreshAllPositions();
}

// --- time warp ----------------------------------------------------------------------------------

bool RocketManagement::AllowChangeInSimulationTime() const {
    const PartGravity* focused = FocusedBody();
    const CelestialBody* body = NearestBody();
    if (!focused || !body) return false;
    // The height is counted from the body's centre: with an ocean radius of 6,000 km and 100 km of
    // air, warp opens beyond 6,100 km. A landed vehicle may warp inside the air too, since the
    // internal regime holds it still.
    return focused->position.magnitude() > body->OceanRadius + body->AtmosphereHeight || focused->state == kLanded;
}

bool RocketManagement::AllowChangeInSimulationTimeHigher() const {
    const PartGravity* focused = FocusedBody();
    const CelestialBody* body = NearestBody();
    // Stricter than the test above, with no exception for landed vehicles: 100 km of air asks for
    // more than 200 km of altitude.
    return focused && body && focused->Altitude > 2.0f * body->AtmosphereHeight;
}

void RocketManagement::CheckSimulationTime() {
    if (AllowChangeInSimulationTime()) return;
    smD.value = 0;
    actualSimulationTime = 1.0f;
}

namespace {
void TakeFactorFrom(const RocketManagement::TimeWarpSelector& selector) {
    // An index outside 0 to 6 leaves the current factor as it was.
    if (selector.value >= 0 && selector.value < 7) RocketManagement::actualSimulationTime = RocketManagement::kWarpLevels[selector.value];
}
}  // namespace

// The sign of add counts, not its size. Going up from level 6 wraps to 0, while going down stops
// at 0. When warp is not allowed the selector stays put and its factor is taken again.
// SimulationTime follows at the next Update.
void RocketManagement::ChangeSimulationTime(int add) {
    if (AllowChangeInSimulationTime()) {
        if (add > 0) smD.value = smD.value >= 6 ? 0 : smD.value + 1;
        if (add < 0) smD.value = smD.value <= 0 ? 0 : smD.value - 1;
    }
    TakeFactorFrom(smD);
}

// Works without the permission test, as slowing down needs none, and writes SimulationTime at once
// instead of leaving that to Update.
void RocketManagement::DecreaseSimulationTime() {
    smD.value = smD.value <= 0 ? 0 : smD.value - 1;
    TakeFactorFrom(smD);
    SimulationTime = actualSimulationTime;
}

// --- every physics step -------------------------------------------------------------------------

void RocketManagement::FixedUpdate() {
    // Cleared first, so a step that returns early reads as 0 seconds; Advance fills it in
    // otherwise.
    lastStepSeconds_ = 0.0f;
    if (!RocketFocused.get() || !safeForPhysics || !NearestPlanet.get()) return;
    if (AllowChangeInSimulationTime()) {
        smD.shown = true;
    } else {
        smD.value = 0;
        // SimulationTime is untouched here, so this step still runs at the old factor; the next
        // Update copies the new one.
        actualSimulationTime = 1.0f;
        smD.shown = false;
    }
    Physics();
}

void RocketManagement::Physics() {
    // The exact comparison works because the factor is assigned, not calculated. A pause has the
    // factor 0, so it also selects the internal regime, which then runs with steps of zero length.
    const PhysicsRegimeTypes wanted = SimulationTime == 1.0f ? PhysicsRegimeTypes::Rigid : PhysicsRegimeTypes::Internal;
    if (wanted != PhysicsRegime) {
        if (wanted == PhysicsRegimeTypes::Rigid) {
            TransitionToRigidPhysics();
        } else {
            TransitionToInternalPhysics();
        }
    }
    // Tests the regime in force, not the wanted one: a transition that lacks a focused vehicle or
    // a body returns without switching.
    if (PhysicsRegime == PhysicsRegimeTypes::Rigid) {
        RigidPhysicsHandler();
    } else {
        InternalPhysicsHandler();
    }
    if (engine::Transform* universe = Universe.get())
        if (auto* manager = universe->gameObject().GetComponent<PlanetManager>()) manager->PlanetAntiKraken();
}

// Gathers each vehicle's whole velocity in fixVelocity, makes its rigid body kinematic and derives
// its orbit, so that InternalPhysicsHandler can start from position, velocity and elements alone.
void RocketManagement::TransitionToInternalPhysics() {
    if (PhysicsRegime == PhysicsRegimeTypes::Internal) return;
    GameObject* focused = RocketFocused.get();
    const CelestialBody* body = NearestBody();
    if (!focused || !body) return;
    // The focused vehicle from the planet's centre, in double precision: the universe's position
    // as the rigid regime keeps it, not as the transform rounds it.
    const Vector3 r = focused->transform().position();
    const DoubleVector3 planetScene = NearestPlanetScenePosition();
    const DoubleVector3 focusedFromPlanet = DoubleVector3(r) - planetScene;
    for (engine::Transform* child : transform().children()) {
        PartGravity* vehicle = child->gameObject().GetComponent<PartGravity>();
        if (!vehicle) continue;
        // The offset between two vehicles in the scene is small enough for floats; the large
        // distance to the planet is added in double precision.
        vehicle->position = focusedFromPlanet + DoubleVector3(child->position() - r);
        engine::Rigidbody* rb = vehicle->rb.get();
        if (AtRest(*vehicle)) {
            vehicle->fixVelocity = DoubleVector3::zero();  // the last step's gravity never moved it
        } else if (rb) {
            vehicle->fixVelocity += DoubleVector3(rb->velocity());
        }
        vehicle->totalVelocity = vehicle->fixVelocity;
        vehicle->physicsVelocity = DoubleVector3::zero();
        if (rb) {
            rb->setVelocity(Vector3::zero());
            rb->setIsKinematic(true);
        }
        vehicle->OE = ElementsAround(vehicle->position, vehicle->totalVelocity, *body);
    }
    RefreshPlanets();
    PhysicsRegime = PhysicsRegimeTypes::Internal;
}

// The reverse switch puts the focused vehicle exactly at the scene's origin and the others around
// it. The rigid bodies start at zero velocity because the whole velocity is still in fixVelocity;
// the first RigidPhysicsHandler step splits it between the two.
void RocketManagement::TransitionToRigidPhysics() {
    if (PhysicsRegime == PhysicsRegimeTypes::Rigid) return;
    const PartGravity* focused = FocusedBody();
    if (!focused) return;
    const DoubleVector3 origin = focused->position;
    PlaceUniverse(-origin);
    for (engine::Transform* child : transform().children()) {
        PartGravity* vehicle = child->gameObject().GetComponent<PartGravity>();
        if (!vehicle) continue;
        child->setPosition((vehicle->position - origin).toVector3());
        vehicle->totalVelocity = vehicle->fixVelocity;
        vehicle->physicsVelocity = DoubleVector3::zero();
        if (engine::Rigidbody* rb = vehicle->rb.get()) {
            rb->setVelocity(Vector3::zero());
            rb->setIsKinematic(false);
        }
    }
    RefreshPlanets();
    PhysicsRegime = PhysicsRegimeTypes::Rigid;
}

bool RocketManagement::AtRest(const PartGravity& vehicle) {
    const engine::Rigidbody* rb = vehicle.rb.get();
    return rb && vehicle.hasLanded && !rb->isKinematic() && rb->velocity().magnitude() < kRestSpeed &&
           rb->angularVelocity().magnitude() < kRestTurn &&
           (vehicle.fixVelocity - KeplerMath::GravitationalAcceleration(vehicle.position, NearestBody() ? NearestBody()->M : 0.0f) *
                                      static_cast<double>(engine::Time::fixedDeltaTime()))
                   .magnitude() < kRestSpeed;
}

void RocketManagement::RigidPhysicsHandler() {
    GameObject* focusedObject = RocketFocused.get();
    PartGravity* focused = FocusedBody();
    const CelestialBody* body = NearestBody();
    if (!focusedObject || !focused || !body) return;
    const double dt = static_cast<double>(engine::Time::fixedDeltaTime()) * SimulationTime;
    Advance(StepSeconds());

    // A vehicle that rested last step took no gravity: a push since then that did not beat its
    // weight (an engine at low power on the pad) is held by the ground, not left to lift it.
    for (engine::Transform* child : transform().children()) {
        PartGravity* vehicle = child->gameObject().GetComponent<PartGravity>();
        engine::Rigidbody* rb = vehicle ? vehicle->rb.get() : nullptr;
        if (!rb || !vehicle->restingLastStep) continue;
        vehicle->restingLastStep = false;
        const Vector3 v = rb->velocity();
        const DoubleVector3 g = KeplerMath::GravitationalAcceleration(vehicle->position, body->M);
        // A negative product means motion against gravity. With 9.81 m/s² and 0.02 s the threshold
        // is 0.196 m/s: a push of 5 m/s² leaves 0.1 m/s and is taken back along with its distance,
        // while 12 m/s² leaves 0.24 m/s and lifts off.
        if (DoubleVector3::Dot(DoubleVector3(v), g) < 0.0 && v.magnitude() < g.magnitude() * dt) {
            child->setPosition(child->position() - v * static_cast<float>(dt));
            rb->setVelocity(Vector3::zero());
        }
    }

    const double atmosphere = body->AtmosphereHeight;
    // The part of a vehicle's velocity its moving frame carries from this step on: its whole
    // velocity cut to whole steps of 200 m/s above the air, none inside it.
    auto frameVelocity = [atmosphere](const PartGravity& vehicle, const DoubleVector3& total) {
        // On one axis, 7,650 m/s above the air becomes 7,600 m/s for the frame and 50 m/s for the
        // rigid body, so the engine has only the small remainder to integrate.
        return vehicle.Altitude > atmosphere ? DoubleVector3::Truncate(total, kFrameVelocityStep) : DoubleVector3::zero();
    };
    // F: the focused vehicle's frame velocity as this step splits it. The universe moves by it, so
    // the focused vehicle itself moves only by the engine's integration and the re-basing; a
    // vehicle resting in the air (F zero) and its ground are not moved at all, and keep their
    // resting contacts.
    const bool focusedAtRest = AtRest(*focused);
    const DoubleVector3 f =
        focusedAtRest ? DoubleVector3::zero()
                      : frameVelocity(*focused, focused->fixVelocity +
                                                    DoubleVector3(focused->rb.get() ? focused->rb->velocity() : Vector3::zero()));
    const Vector3 s = focusedObject->transform().position();
    // k is the scene position in whole re-basing distances, and zero close to the origin. If the
    // distance were 1,000 m, a vehicle at 2,345 m would give k = 2,000 and end up at 345 m.
    const Vector3 k = s - FloatRemainder(s, static_cast<float>(kRebaseDistance));
    const DoubleVector3 kd(k);

    SyncUniverse();
    // The universe moves back by k + f * dt and each simulated vehicle by its own share below, so
    // relative to the planet a vehicle gains fixVelocity * dt. At f = 7,600 m/s and 0.02 s the
    // universe moves 152 m, while the focused vehicle moves by -k alone.
    PlaceUniverse(universePosition_ - (kd + f * dt));
    const DoubleVector3 planetScene = NearestPlanetScenePosition();
    const double scale = body->transform().localScale().x;

    // Where the focused vehicle stands after this step's move (only the re-basing moves it), so
    // a landed vehicle held still keeps its place whatever the order of the vehicles.
    const Vector3 focusedAfter = s - k;
    // Copied because the loop overwrites focused->position, and vehicles handled after it must be
    // placed from the same value as those before it.
    const DoubleVector3 focusedPosition = focused->position;

    for (engine::Transform* child : transform().children()) {
        PartGravity* vehicle = child->gameObject().GetComponent<PartGravity>();
        if (!vehicle) continue;
        engine::Rigidbody* rb = vehicle->rb.get();
        // Landed vehicles far from the focused one are not simulated: they keep their stored
        // position and are only placed in the scene relative to the focused vehicle.
        if (vehicle != focused && vehicle->state == kLanded &&
            DoubleVector3::Distance(vehicle->position, focusedPosition) > kLandedNeighbourDistance) {
            if (rb) rb->setIsKinematic(true);
            vehicle->fixVelocity = vehicle->totalVelocity = DoubleVector3::zero();
            child->setPosition(focusedAfter + (vehicle->position - focusedPosition).toVector3());
            continue;
        }
        // Wakes a body that the branch above had made kinematic, once the focused vehicle has come
        // near enough.
        if (rb) rb->setIsKinematic(false);
        if (rb && (vehicle == focused ? focusedAtRest : AtRest(*vehicle))) {
            // At rest on the ground: the ground holds its weight, so neither gravity nor the
            // contact solver's leftovers reach the rigid body, which would rock it on its pad.
            // A push (thrust, a contact) that moves it faster wakes it again.
            vehicle->fixVelocity = DoubleVector3::zero();
            rb->setVelocity(Vector3::zero());
            if (rb->angularVelocity() != Vector3::zero()) rb->setAngularVelocity(Vector3::zero());
            vehicle->restingLastStep = true;
        }
        // fixVelocity still holds the gravity added at the end of the last step, so this sum is
        // where gravity takes effect. With 7,600.2 m/s there and 50 m/s in the body the total is
        // 7,650.2; above the air the new split is 7,600 and 50.2.
        vehicle->totalVelocity = vehicle->fixVelocity + DoubleVector3(rb ? rb->velocity() : Vector3::zero());
        vehicle->fixVelocity = frameVelocity(*vehicle, vehicle->totalVelocity);
        vehicle->physicsVelocity = vehicle->totalVelocity - vehicle->fixVelocity;
        if (rb) rb->setVelocity(vehicle->physicsVelocity.toVector3());
        // Only a real move is written: a body put where it stands would lose its resting contacts.
        const Vector3 move = ((vehicle->fixVelocity - f) * dt).toVector3() - k;
        if (move != Vector3::zero()) child->setPosition(child->position() + move);
        // Measured after both the universe and the vehicle have moved; mixing old and new places
        // would add a false offset of a whole step. The scale turns scene units into the body's
        // metres.
        vehicle->position = (DoubleVector3(child->position()) - planetScene) / scale;
        vehicle->OE = ElementsAround(vehicle->position, vehicle->totalVelocity, *body);
        // Added after the split, so that the next step hands it to the rigid body. AtRest relies
        // on finding exactly this share.
        vehicle->fixVelocity += KeplerMath::GravitationalAcceleration(vehicle->position, body->M) * dt;
    }
}

// Shortens a step that would carry the focused vehicle deep across a boundary. It tries the times
// h, h/2, h/4 and so on, and a hit sets the step to half the tried time. If 100 s hits and the
// shorter times are clear, the step is 50 s; if 50 s hits too, it is 25 s. The first nine times
// are tried regardless, which can catch a pass that is already over at h.
float RocketManagement::AdaptiveStep(const PartGravity& focused, const CelestialBody& body, float h) {
    if (!(SimulationTime > 10.0f) || focused.state == kLanded || !OnRails(focused)) return h;
    const float mu = body.mu();
    // The margins of 10 m here and 50 m for the spheres of influence let a step end just past the
    // boundary. Without them the vehicle could creep toward it without crossing, and the tests
    // that stop the warp or change the nearest body would not pass.
    const double limit = body.OceanRadius + body.AtmosphereHeight - 10.0;
    const double outer = static_cast<double>(body.GravityInfluenceDistance) + 50.0;
    float step = h;
    float c = h;
    for (int i = 0; i < 18; ++i) {
        OrbitalElements trial = focused.OE;
        KeplerMath::OrbitalElementsAfterTime(trial, mu, c);
        const DoubleVector3 x = KeplerMath::PositionFromOrbitalElements(trial);
        bool nearChild = false;
        for (const engine::Ref<GameObject>& childObject : body.childBodies) {
            const CelestialBody* child = BodyOf(childObject.get());
            if (!child) continue;
            OrbitalElements childTrial = child->OE;
            // The child body is moved to the same future moment as the vehicle, since it travels
            // along its own orbit during a long step.
            KeplerMath::OrbitalElementsAfterTime(childTrial, mu, c);
            if (DoubleVector3::Distance(x, KeplerMath::PositionFromOrbitalElements(childTrial)) <
                static_cast<double>(child->GravityInfluenceDistance) - 50.0)
                nearChild = true;
        }
        const double r = x.magnitude();
        if (r < limit || nearChild || r > outer) {
            step = c / 2.0f;
        } else if (i > 8) {
            break;
        }
        c /= 2.0f;
    }
    return step;
}

// Landed vehicles stay fixed to the body, those on rails follow their elements, and the rest are
// integrated. All use the same possibly shortened step, so that they remain at one common time.
void RocketManagement::InternalPhysicsHandler() {
    PartGravity* focused = FocusedBody();
    const CelestialBody* body = NearestBody();
    if (!focused || !body) return;
    const float h = StepSeconds();
    const float step = AdaptiveStep(*focused, *body, h);
    Advance(step);
    const float mu = body->mu();

    for (engine::Transform* child : transform().children()) {
        PartGravity* vehicle = child->gameObject().GetComponent<PartGravity>();
        if (!vehicle) continue;
        if (engine::Rigidbody* rb = vehicle->rb.get()) rb->setIsKinematic(true);
        if (vehicle->state == kLanded) {
            vehicle->fixVelocity = vehicle->totalVelocity = DoubleVector3::zero();
        } else if (OnRails(*vehicle)) {
            // On rails the elements are advanced first, and position and velocity are then derived
            // from them, so integration errors do not build up over long steps.
            KeplerMath::OrbitalElementsAfterTime(vehicle->OE, mu, step);
            const DoubleVector3 p =
                KeplerMath::safeReplaceVector3(KeplerMath::PositionFromOrbitalElements(vehicle->OE), vehicle->position);
            const DoubleVector3 v =
                KeplerMath::safeReplaceVector3(KeplerMath::VelocityFromOE(p, vehicle->OE, mu), vehicle->fixVelocity);
            vehicle->position = p;
            vehicle->fixVelocity = vehicle->totalVelocity = v;
        } else {
            // Semi-implicit Euler; the elements follow the new state.
            const DoubleVector3 a = KeplerMath::GravitationalAcceleration(vehicle->position, body->M);
            vehicle->fixVelocity += a * static_cast<double>(step);
            // Uses the velocity just updated: from 3 m/s with -10 m/s² over 0.1 s it falls to 2
            // m/s, and the move is 0.2 m.
            vehicle->position += vehicle->fixVelocity * static_cast<double>(step);
            vehicle->totalVelocity = vehicle->fixVelocity;
            vehicle->OE = ElementsAround(vehicle->position, vehicle->totalVelocity, *body);
        }
    }

    // Read after the loop, so the scene is centred on the focused vehicle's new position.
    const DoubleVector3 origin = focused->position;
    PlaceUniverse(-origin);
    for (engine::Transform* child : transform().children())
        if (const PartGravity* vehicle = child->gameObject().GetComponent<PartGravity>())
            child->setPosition((vehicle->position - origin).toVector3());
}

// --- every frame --------------------------------------------------------------------------------

void RocketManagement::Update() {
    // Vehicles left without parts.
    std::vector<GameObject*> empty;
    // Empty vehicles are collected first, so none is destroyed during the walk over the children.
    // Those already being destroyed are passed over, which keeps them from being handled twice.
    for (engine::Transform* child : transform().children()) {
        GameObject& object = child->gameObject();
        if (child->childCount() == 0 && object.GetComponent<PartGravity>() && !object.isBeingDestroyed())
            empty.push_back(&object);
    }
    for (GameObject* object : empty) {
        if (object == RocketFocused.get()) {
            worldHooks.SaveWorld(-1);
            // The id is read from the vehicle, so this has to come before its destruction.
            worldHooks.RemoveIDFromWorld(object->GetComponent<PartGravity>()->id);
            RocketFocused = nullptr;
        }
        world().Destroy(*object);
    }

    GameObject* focusedObject = RocketFocused.get();
    if (focusedObject && focusedObject->isBeingDestroyed()) focusedObject = nullptr;
    if (!focusedObject && allowGoToRocketsPlanner && sceneHooks.goToRocketsPlanner) sceneHooks.goToRocketsPlanner();
    PartGravity* focused = focusedObject ? focusedObject->GetComponent<PartGravity>() : nullptr;
    if (!focused || !safeForPhysics) return;

    if (GameObject* button = MissionSuccessfulButton.get()) {
        const GameObject* planet = NearestPlanet.get();
        // A vehicle within 1 m of sea level and slower than 3 m/s counts as resting too, which
        // covers one floating without ground contact.
        const bool resting = focused->hasLanded ||
                             (std::fabs(focused->Altitude) < 1.0f && focused->totalVelocity.magnitude() < 3.0);
        button->SetActive(planet && planet->name() == "Earth" && sceneHooks.PlayTime() > 30.0f && resting);
    }
    // Comes before the copy below, so a warp that is no longer allowed ends in this same frame. A
    // pause zeroes SimulationTime alone; actualSimulationTime keeps the chosen factor for
    // afterwards.
    CheckSimulationTime();
    SimulationTime = sceneHooks.GamePaused() ? 0.0f : actualSimulationTime;
    if (SimulationTime == 1.0f || (focused->state != kLanded && !focused->hasLanded)) CheckNearestPlanet();
}

void RocketManagement::CheckNearestPlanet() {
    NearestPlanetTimer += engine::Time::deltaTime();
    // The wait is in real seconds: 11 s at a factor of 1, 2 s at 10 and 1.1 s at 100. A factor of
    // 0 makes it infinite. The timer is cleared after a change of body, not after a fruitless
    // search, so the wait spaces out changes and the search otherwise runs on every call.
    if (NearestPlanetTimer < 10.0f / SimulationTime + 1.0f) return;
    GameObject* original = NearestPlanet.get();
    PartGravity* focused = FocusedBody();
    if (!original || !focused) return;

    GameObject* nearest = original;
    const DoubleVector3 r = focused->position;
    for (const engine::Ref<GameObject>& candidate : Planets) {
        GameObject* q = candidate.get();
        if (!q || q == original) continue;
        const CelestialBody* n = BodyOf(nearest);
        const CelestialBody* qBody = BodyOf(q);
        if (!n || !qBody) continue;
        // Leaving works toward the parent, when the vehicle is outside the current body's sphere
        // of influence; entering works toward a child whose sphere contains it.
        if (n->parentBody.get() == q && r.magnitude() > n->GravityInfluenceDistance) {
            nearest = q;
        } else if (qBody->parentBody.get() == nearest &&
                   (r - qBody->localPosition).magnitude() < qBody->GravityInfluenceDistance) {
            nearest = q;
        }
    }
    if (nearest == original) return;

    // Must come before NearestPlanet changes, because the transition measures positions from the
    // old planet. It also brings the rigid velocities into fixVelocity, which is shifted below.
    if (PhysicsRegime == PhysicsRegimeTypes::Rigid) TransitionToInternalPhysics();
    const CelestialBody* from = BodyOf(original);
    const CelestialBody* to = BodyOf(nearest);
    DoubleVector3 dp, dv;
    // The shift turns coordinates around the old body into coordinates around the new one. On one
    // axis, a vehicle at 350,000 km with the child at 384,000 km becomes -34,000 km from the
    // child; going back to the parent adds the 384,000 km again.
    if (to->parentBody.get() == original) {
        dp = -to->localPosition;
        dv = -to->localVelocity;
    } else if (from->parentBody.get() == nearest) {
        dp = from->localPosition;
        dv = from->localVelocity;
    }
    NearestPlanet = nearest;
    for (engine::Transform* child : transform().children()) {
        PartGravity* vehicle = child->gameObject().GetComponent<PartGravity>();
        if (!vehicle) continue;
        vehicle->fixVelocity += dv;
        vehicle->totalVelocity = vehicle->fixVelocity;
        // Set to the shifted velocity, so the change of reference does not show up as a difference
        // between the two.
        vehicle->lastVelocity = vehicle->totalVelocity;
        vehicle->position += dp;
        vehicle->OE = ElementsAround(vehicle->position, vehicle->totalVelocity, *to);
    }
    RefreshPlanets();
    sceneHooks.FadeText2("fadetext.enteredsphereofinfluence", "planets." + nearest->name() + ".displayname");
    NearestPlanetTimer = 0.0f;
}

// --- the end of a flight, and the focus ---------------------------------------------------------

void RocketManagement::EndMissionSuccessfully() {
    // Cleared before the focus goes, otherwise Update would find no focused vehicle and open the
    // planner.
    allowGoToRocketsPlanner = false;
    if (sceneHooks.missionSuccessfulWindow) sceneHooks.missionSuccessfulWindow();
    worldHooks.SaveWorld(-1);
    if (GameObject* focused = RocketFocused.get()) {
        if (const PartGravity* vehicle = focused->GetComponent<PartGravity>()) worldHooks.RemoveIDFromWorld(vehicle->id);
        world().Destroy(*focused);
    }
    RocketFocused = nullptr;
    safeForPhysics = false;
}

// Looks first for a vehicle with a command part, then for one with at least some part other than a
// fairing. The last match in the list wins, as later ones overwrite found. Without a match the
// focus stays unchanged.
void RocketManagement::TryTransferControl() {
    auto vehicleOf = [](GameObject* part) -> GameObject* {
        engine::Transform* parent = part->transform().parent();
        // A part belongs to a vehicle when its direct parent carries a PartGravity; parents that
        // are being destroyed do not count.
        if (!parent || parent->gameObject().isBeingDestroyed()) return nullptr;
        return parent->gameObject().GetComponent<PartGravity>() ? &parent->gameObject() : nullptr;
    };
    const std::vector<GameObject*> parts = world().FindGameObjectsWithTag(kPartTag);
    GameObject* found = nullptr;
    for (GameObject* part : parts)
        if (part->GetComponent<CommandPart>() && !part->isBeingDestroyed())
            if (GameObject* vehicle = vehicleOf(part)) found = vehicle;
    if (!found)
        for (GameObject* part : parts)
            if (!part->GetComponent<Fairing>() && !part->isBeingDestroyed())
                if (GameObject* vehicle = vehicleOf(part)) found = vehicle;
    if (!found) return;
    RocketFocused = found;
    sceneHooks.FadeText("fadetext.transferredcontrol");
}

}  // namespace orvanta

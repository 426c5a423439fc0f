/*
 * Keeps the spacecraft records in step with the flight. Each FixedUpdate first moves at most one
 * hidden record along its orbit, then goes through the list: it adds the step to the timers,
 * builds hidden records that have come near, copies the state of full vehicles into their records
 * and drops entries whose vehicle is gone. After that the planned burn is mirrored and distant
 * vehicles are turned back into records. The three lists share one index, so entries must be added
 * and removed in all of them together, and FixedUpdate does nothing until BecomeSafeToLoad has
 * run.
 */
#include "game/world/HiddenSpacecraftsManager.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/flight/ControlState.h"
#include "game/flight/ManeuverPlan.h"
#include "game/flight/PartGravity.h"
#include "game/flight/RocketManagement.h"
#include "game/flight/StagingParts.h"
#include "game/orbits/CelestialBody.h"
#include "game/orbits/KeplerMath.h"
#include "game/vehicle/Part.h"
#include "game/world/SavedManeuvers.h"
#include "game/world/SpaceCraftUtility.h"
#include "game/world/SpacecraftBuilder.h"

namespace orvanta {

using engine::DoubleVector3;
using engine::GameObject;

namespace {

// Whether a record, `lag` seconds out of date, can be nearer than `distance` to the vehicle: it
// stands within that distance plus twice the way both could have gone since.
bool MayBeWithin(const SpaceCrafts& record, float lag, const PartGravity& vehicle, double distance) {
    // The factor 2 leaves room for speeds that changed since. With a lag of 0.5 s and two speeds
    // of 2000 m/s the reach is 2 * 0.5 * 4000 = 4000 m, so a record 6000 m away still passes the
    // 2800 m test and is brought up to date before the exact check.
    const double reach = 2.0 * static_cast<double>(lag) * (record.velocity.magnitude() + vehicle.totalVelocity.magnitude());
    return DoubleVector3::Distance(record.position, vehicle.position) < distance + reach;
}

bool Moving(const std::string& state) { return state == "Orbit" || state == "Suborbit" || state == "Escape"; }

// Swaps y and z, the axis order in which Physics hands position and velocity to
// FindKeplarianOrbitalElements; the results are stored without another swap.
DoubleVector3 StateOrder(const DoubleVector3& v) { return {v.x, v.z, v.y}; }

bool HasCommandPart(const GameObject& vehicle) {
    for (const engine::Transform* child : vehicle.transform().children())
        if (child->gameObject().GetComponent<CommandPart>()) return true;
    return false;
}

}  // namespace

void HiddenSpacecraftsManager::Add(const SpaceCrafts& record, bool active) {
    AllSpacecrafts.push_back(record);
    AllSpacecraftsPhysicsTimer.push_back(0.0f);
    isActive.push_back(active);
}

void HiddenSpacecraftsManager::Start() {
    Invoke([this] { BecomeSafeToLoad(); }, kStartDelay);
}

void HiddenSpacecraftsManager::BecomeSafeToLoad() {
    // The lists can only grow here: a record added without its timer and flag gets 0 and false,
    // and existing entries keep their values.
    AllSpacecraftsPhysicsTimer.resize(std::max(AllSpacecraftsPhysicsTimer.size(), AllSpacecrafts.size()), 0.0f);
    isActive.resize(std::max(isActive.size(), AllSpacecrafts.size()), false);
    safeToLoad = true;
}

void HiddenSpacecraftsManager::RemoveAt(int number) {
    const auto i = static_cast<std::ptrdiff_t>(number);
    AllSpacecrafts.erase(AllSpacecrafts.begin() + i);
    AllSpacecraftsPhysicsTimer.erase(AllSpacecraftsPhysicsTimer.begin() + i);
    isActive.erase(isActive.begin() + i);
}

void HiddenSpacecraftsManager::SpendTimer(size_t i) {
    CountDownNode(AllSpacecrafts[i], static_cast<double>(AllSpacecraftsPhysicsTimer[i]));
    AllSpacecraftsPhysicsTimer[i] = 0.0f;
}

// On a change of focus the plan is loaded and nothing is written back, so the old spacecraft's
// burn does not land in the new record. In later steps the copy runs the other way, from the plan
// to the record.
void HiddenSpacecraftsManager::FollowPlan(int32_t focusedId) {
    auto record = std::find_if(AllSpacecrafts.begin(), AllSpacecrafts.end(),
                               [&](const SpaceCrafts& r) { return r.id == focusedId; });
    if (focusedId != planOwner) {
        planOwner = focusedId;
        if (record != AllSpacecrafts.end()) {
            PlanFromRecord(*record);
        } else {
            ManeuverPlan::Clear();
        }
        return;
    }
    if (record != AllSpacecrafts.end()) record->maneuver = PlanToRecord();
}

void HiddenSpacecraftsManager::ActivateSpacecraft(int number) {
    const auto i = static_cast<size_t>(number);
    if (isActive[i]) return;
    // The flag is set only when the build succeeds; after a failure the record stays hidden and is
    // tried again while it is in range.
    if (SpacecraftBuilder::LoadFullSpacecraft(AllSpacecrafts[i], false)) isActive[i] = true;
}

void HiddenSpacecraftsManager::DeactivateSpacecraft(GameObject& vehicle) {
    RocketManagement::worldHooks.SaveWorld(-1);
    if (HasCommandPart(vehicle)) {
        const SpaceCrafts record = SpaceCraftToData(vehicle);
        auto same = std::find_if(AllSpacecrafts.begin(), AllSpacecrafts.end(),
                                 [&](const SpaceCrafts& r) { return r.id == record.id; });
        if (same != AllSpacecrafts.end()) {
            const auto i = static_cast<size_t>(same - AllSpacecrafts.begin());
            // The node is taken out before the record is overwritten and put back after, so the
            // stored burn survives the new data.
            const std::optional<SavedManeuver> node = same->maneuver;
            *same = record;
            same->maneuver = node;
            AllSpacecraftsPhysicsTimer[i] = 0.0f;
            isActive[i] = false;
        } else {
            Add(record, false);
        }
    }
    world().Destroy(vehicle);
    // Detached at once so that later walks over this object's children do not meet it.
    vehicle.transform().SetParent(nullptr, true);
}

bool HiddenSpacecraftsManager::Physics(int number) {
    const auto i = static_cast<size_t>(number);
    SpaceCrafts& record = AllSpacecrafts[i];
    const GameObject* planet = referencePlanet.get();
    const float dt = AllSpacecraftsPhysicsTimer[i];
    // A record around another planet returns with its timer untouched; the time keeps adding up
    // and is covered in one step when that planet becomes the reference.
    if (dt == 0.0f || !planet || record.reference_planet != planet->name()) return true;
    const CelestialBody* body = planet->GetComponent<CelestialBody>();
    if (!body || record.state == "Landed") {
        SpendTimer(i);
        return true;
    }
    // One Kepler step over the whole span, however short: a step of simple gravity over the
    // round robin's tenths of a second would drift by metres every few seconds. The simple step
    // remains for a state the orbit maths gives no finite answer for.
    OrbitalElements elements = KeplerMath::FindKeplarianOrbitalElements(
        StateOrder(record.position), StateOrder(record.velocity), body->mu(), planet->name());
    KeplerMath::OrbitalElementsAfterTime(elements, body->mu(), dt);
    const DoubleVector3 position = KeplerMath::PositionFromOrbitalElements(elements);
    const DoubleVector3 velocity = KeplerMath::VelocityFromOE(position, elements, body->mu());
    if (position.isFinite() && velocity.isFinite()) {
        record.position = position;
        record.velocity = velocity;
    } else if (dt < kEulerSpan) {
        record.velocity += KeplerMath::GravitationalAcceleration(record.position, body->M) * static_cast<double>(dt);
        record.position += record.velocity * static_cast<double>(dt);
    }
    // With an OceanRadius of 600000 m a moving record is removed once it is less than 599900 m
    // from the centre.
    if (Moving(record.state) && record.position.magnitude() < body->OceanRadius - 100.0) {
        // RemoveAt erases the element that record refers to, so the docking target is compared
        // first.
        if (RocketControllerState::DockingToID == record.id) RocketManagement::controlHooks.UnsetTarget(true);
        RemoveAt(number);
        if (currentNumber >= static_cast<int>(AllSpacecrafts.size())) currentNumber = 0;
        return false;
    }
    SpendTimer(i);
    return true;
}

void HiddenSpacecraftsManager::FixedUpdate() {
    GameObject* focusedObject = RocketManagement::RocketFocused.get();
    const PartGravity* focused = RocketManagement::FocusedBody();
    GameObject* planet = RocketManagement::NearestPlanet.get();
    if (!safeToLoad || !focusedObject || !focused || !planet) return;
    referencePlanet = planet;

    // One turn per step: with ten records and steps of 0.02 s, a hidden one is advanced about
    // every 0.2 s.
    if (currentNumber < static_cast<int>(AllSpacecrafts.size()) && !isActive[static_cast<size_t>(currentNumber)])
        Physics(currentNumber);
    ++currentNumber;
    if (currentNumber >= static_cast<int>(AllSpacecrafts.size())) currentNumber = 0;

    const float step = RocketManagement::LastStepSeconds();
    const int32_t target = RocketControllerState::DockingToID;
    for (int i = 0; i < static_cast<int>(AllSpacecrafts.size()); ++i) {
        const auto k = static_cast<size_t>(i);
        AllSpacecraftsPhysicsTimer[k] += step;
        if (AllSpacecrafts[k].reference_planet == planet->name() && !isActive[k] &&
            MayBeWithin(AllSpacecrafts[k], AllSpacecraftsPhysicsTimer[k], *focused, kActivateDistance)) {
            // A record waiting for its turn may be far from where it stands now: brought up to
            // date first, so it is rebuilt where it really is, or not at all.
            if (!Physics(i)) {
                // The next record has moved into slot i, so the index steps back to keep it from
                // being skipped.
                --i;
                continue;
            }
            if (DoubleVector3::Distance(AllSpacecrafts[k].position, focused->position) < kActivateDistance) ActivateSpacecraft(i);
        }
        SpaceCrafts& record = AllSpacecrafts[k];
        if (isActive[k]) {
            const PartGravity* vehicle = nullptr;
            for (const engine::Transform* child : transform().children()) {
                const PartGravity* candidate = child->gameObject().GetComponent<PartGravity>();
                if (candidate && candidate->id == record.id && !child->gameObject().isBeingDestroyed()) vehicle = candidate;
            }
            if (vehicle) {
                record.position = vehicle->position;
                record.velocity = vehicle->totalVelocity;
                SpendTimer(k);
            } else {
                if (target == record.id) RocketManagement::controlHooks.UnsetTarget(false);
                RemoveAt(i);
                --i;
                continue;
            }
        } else if (target != 0 && target == record.id) {
            // The docking target does not wait for its turn; while hidden it is advanced in every
            // step so that its state stays current.
            if (!Physics(i)) --i;
        }
    }
    if (currentNumber >= static_cast<int>(AllSpacecrafts.size())) currentNumber = 0;
    FollowPlan(focused->id);

    // Collected first, because DeactivateSpacecraft detaches the vehicle and would change the
    // child list during the loop. The gap between 2800 m and 3000 m leaves a craft at 2900 m as it
    // is, instead of switching it back and forth.
    std::vector<GameObject*> far;
    const engine::Vector3 centre = focusedObject->transform().position();
    for (engine::Transform* child : transform().children()) {
        GameObject& object = child->gameObject();
        if (&object == focusedObject || object.isBeingDestroyed() || !object.GetComponent<PartGravity>()) continue;
        if (engine::Vector3::Distance(child->position(), centre) > static_cast<float>(kDeactivateDistance))
            far.push_back(&object);
    }
    for (GameObject* vehicle : far) DeactivateSpacecraft(*vehicle);
}

}  // namespace orvanta

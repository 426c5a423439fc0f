/*
 * Runs the acting parts of a vehicle: parachutes, docking ports, thruster blocks, retractable
 * mechanisms, wheels and lamps. Parachutes, mechanisms and lamps compare their Part's currentState
 * with the state they last acted on and react to a difference; a docking port undocks on state 2;
 * thrusters and driven wheels read the shared RocketControllerState instead. Canopy pull and
 * thrust are applied in FixedUpdate to the body of the part's parent, which docking and undocking
 * can change. Messages, camera shake and vehicle splitting go out through the RocketManagement
 * hooks.
 */
#include "game/flight/PartBehaviours.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/platform/Log.h"
#include "engine/render/Light.h"
#include "game/flight/ControlState.h"
#include "game/flight/PartGravity.h"
#include "game/flight/RocketManagement.h"
#include "game/flight/RocketSoundEffectManager.h"
#include "game/orbits/CelestialBody.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/PartHooks.h"
#include "game/vehicle/Utility.h"
#include "game/vehicle/pipeManager.h"

namespace orvanta {

namespace {

bool InFlight() { return !PartHooks::InAssemblyBuilding(); }

// The vehicle body of the root a part hangs under, or null.
PartGravity* VehicleOf(const engine::Component& part) {
    // A part is a direct child of its vehicle's root, so one step up is enough. A part without a
    // parent, or under a root without PartGravity, gives null.
    engine::Transform* root = part.transform().parent();
    return root ? root->gameObject().GetComponent<PartGravity>() : nullptr;
}

bool FocusedVehicle(const PartGravity* vehicle) { return vehicle && vehicle->IsFocused(); }

void Play(engine::Component& owner, engine::Ref<engine::AudioSource>& audio) {
    if (!audio.get()) audio = owner.GetComponent<engine::AudioSource>();
    if (engine::AudioSource* source = audio.get()) source->Play();
}

void PlaySound(engine::Component& owner) {
    if (auto* source = owner.GetComponent<engine::AudioSource>()) source->Play();
}

constexpr const char* kPropellantRCS = "N2H4";

}  // namespace

// ---------------------------------------------------------------------------------------------
// Parachute

bool Parachute::Deployed() const {
    // State 1 alone does not mean an open canopy: a cut by speed leaves currentState at 1 and only
    // clears the cloth's reference.
    const Part* part = vab.get();
    return part && part->currentState == 1 && ParachuteCloth.get() && !ParachuteCloth->isBeingDestroyed();
}

// Takes over the state the part comes with, without message or sound: state 1 starts fully open,
// state 2 with the cover off and the canopy removed. ParachuteState is set here so that the first
// Update sees no difference and does not deploy or cut again.
void Parachute::Start() {
    vab = GetComponent<Part>();
    Part* part = vab.get();
    if (!part) return;
    ParachuteState = part->currentState;
    if (!InFlight()) return;
    if (ParachuteState == 1) {
        if (engine::GameObject* cover = phatch.get()) cover->SetActive(false);
        if (engine::GameObject* canopy = ParachuteCloth.get()) {
            canopy->SetActive(true);
            canopy->transform().setLocalScale(engine::Vector3::one());
        }
        opened_percentage = 1.0f;
    } else if (ParachuteState == 2) {
        if (engine::GameObject* cover = phatch.get()) cover->SetActive(false);
        if (engine::GameObject* canopy = ParachuteCloth.get()) world().Destroy(*canopy);
        ParachuteCloth = nullptr;
    }
}

void Parachute::Update() {
    Part* part = vab.get();
    if (!part || !InFlight()) return;
    pg = VehicleOf(*this);
    if (part->currentState != ParachuteState) {
        if (part->currentState == 1) DeployParachute();
        else if (part->currentState == 2 && ParachuteCloth.get()) DestroyParachute();
        // Read after DeployParachute, which puts currentState back to 0 on a refusal; the next
        // staging to 1 is then a new difference and tries again.
        ParachuteState = part->currentState;
    }
    if (!Deployed()) {
        opened_percentage = 0.0f;
        return;
    }
    ParachuteDirection();
    // ParachuteDirection may have cut the canopy just now; without this second test the scale
    // below would be set through a null reference.
    if (!Deployed()) {
        opened_percentage = 0.0f;
        return;
    }
    const PartGravity* vehicle = pg.get();
    const float dt = engine::Time::deltaTime();
    const bool low = vehicle && (vehicle->Altitude < kLowOpening || vehicle->Height < kLowOpening);
    const bool fast = vehicle && vehicle->totalVelocity.magnitude() > 200.0;
    if (low) {
        opened_percentage += 0.2f * dt;
    } else {
        // Up to 10 % in any case; beyond only in a fast fall.
        const float before = opened_percentage;
        opened_percentage += 0.1f * dt;
        // A slower fall holds at 10 % but does not close what is already open: with dt 0.02, 0.099
        // steps to 0.101 and is set to 0.1, while 0.3 steps to 0.302 and goes back to 0.3.
        if (!fast && opened_percentage > 0.1f) opened_percentage = std::max(before, 0.1f);
    }
    opened_percentage = std::min(opened_percentage, 1.0f);
    ParachuteCloth->transform().setLocalScale({opened_percentage, opened_percentage, 1.0f});
}

void Parachute::DeployParachute() {
    Part* part = vab.get();
    const PartGravity* vehicle = pg.get();
    const CelestialBody* body = RocketManagement::NearestBody();
    const engine::GameObject* planet = RocketManagement::NearestPlanet.get();
    const std::string name = planet ? planet->name() : std::string();
    const float altitude = vehicle ? vehicle->Altitude : 0.0f;
    const FlightSceneHooks& scene = RocketManagement::sceneHooks;
    // Where the canopy is, for the log: the height above the body and the speed.
    const std::string where = "at " + std::to_string(static_cast<int>(std::lround(altitude))) + " m above " +
                              (name.empty() ? std::string("no body") : name) + ", " +
                              std::to_string(static_cast<int>(std::lround(vehicle ? vehicle->totalVelocity.magnitude() : 0.0))) +
                              " m/s";
    std::string refusal;
    // The first match gives the message. At 4000 m Earth and Venus refuse (above 3000) while Mars
    // allows it (not above 6000); at 7000 m Mars refuses too. Another body with an atmosphere
    // allows opening up to 15000 m. Without a vehicle the altitude counts as 0.
    if (altitude > 15000.0f || !body || !body->HasAtmosphere) {
        refusal = "no air to open in (fadetext.cantdeployparachutevacuum)";
        scene.FadeText("fadetext.cantdeployparachutevacuum");
    } else if (altitude > 3000.0f && (name == "Earth" || name == "Venus")) {
        refusal = "too high, it opens below 3 km (fadetext.cantdeployparachuteabove 3km)";
        scene.FadeText2("fadetext.cantdeployparachuteabove", " 3km");
    } else if (altitude > 6000.0f && name == "Mars") {
        refusal = "too high, it opens below 6 km (fadetext.cantdeployparachuteabove 6km)";
        scene.FadeText2("fadetext.cantdeployparachuteabove", " 6km");
    }
    if (!refusal.empty()) {
        engine::Log::Info("Parachute: \"" + gameObject().name() + "\" not opened " + where + ": " + refusal +
                          "; it stays in the stage list");
        if (part) {
            // The part goes back to state 0 before the controller looks for the next stage, so
            // that the parachute can be staged again later.
            part->currentState = 0;
            part->neverActivated = true;
        }
        if (RocketManagement::controlHooks.findNextStage) RocketManagement::controlHooks.findNextStage();
        return;
    }
    if (engine::GameObject* cover = phatch.get()) cover->SetActive(false);
    if (engine::GameObject* canopy = ParachuteCloth.get()) canopy->SetActive(true);
    PlaySound(*this);
    scene.FadeText("fadetext.parachutedeployed");
    engine::Log::Info("Parachute: \"" + gameObject().name() + "\" opened " + where);
}

void Parachute::ParachuteDirection() {
    const PartGravity* vehicle = pg.get();
    engine::GameObject* canopy = ParachuteCloth.get();
    if (!vehicle || !canopy) return;
    const engine::Vector3 v = vehicle->totalVelocity.toVector3();
    const float speed = v.magnitude();
    // The canopy's forward axis points against the motion. The threshold avoids dividing by a
    // speed of zero.
    if (speed > 0.00001f) canopy->transform().setRotation(engine::Quaternion::LookRotation(-v / speed));
    // Cut below 1 m/s, as after a landing, and above 400 m/s. The turn comes first, so that
    // DestroyParachute gives its effect the canopy's latest direction.
    if (speed < 1.0f || speed > 400.0f) DestroyParachute();
}

// Serves both the cut by state 2 and the cut by speed. The rotation is copied before the canopy is
// destroyed, and the reference is cleared at once, so that Deployed is false from here on and the
// next physics step no longer pulls.
void Parachute::DestroyParachute() {
    engine::GameObject* canopy = ParachuteCloth.get();
    if (engine::GameObject* effect = DestroyParticles.get()) {
        if (canopy) effect->transform().setRotation(canopy->transform().rotation());
        effect->SetActive(true);
    }
    if (canopy) world().Destroy(*canopy);
    ParachuteCloth = nullptr;
    opened_percentage = 0.0f;
    RocketManagement::sceneHooks.FadeText("fadetext.parachutecut");
}

void Parachute::FixedUpdate() {
    if (!InFlight() || !Deployed()) return;
    PartGravity* vehicle = pg.get() ? pg.get() : VehicleOf(*this);
    engine::Rigidbody* rb = vehicle ? vehicle->rb.get() : nullptr;
    if (!rb) return;
    pg = vehicle;
    ParachutePhysics();
}

void Parachute::ParachutePhysics() {
    PartGravity* vehicle = pg.get();
    engine::Rigidbody* rb = vehicle ? vehicle->rb.get() : nullptr;
    if (!rb) return;
    const float speed = static_cast<float>(vehicle->totalVelocity.magnitude());
    // Only the direction of the drag is used; the size grows with the square of the speed and in
    // proportion to the opening. At 100 m/s and 10 % open it is 100 x 100 x 0.1 = 1000 times
    // DragCoefficient, at 50 m/s a quarter of that.
    const engine::Vector3 force = vehicle->Drag.normalized() * (speed * speed * DragCoefficient * opened_percentage);
    rb->AddForceAtPosition(force, transform().position());
    RocketManagement::controlHooks.CameraShake(std::min(force.magnitude() / 48000.0f, 5.0f));
    vehicle->parachuteEffect += 1.0f;
}

// ---------------------------------------------------------------------------------------------
// Docking port

void DockingPort::Start() {
    vab = GetComponent<Part>();
    if (!audio.get()) audio = GetComponent<engine::AudioSource>();
    dockTimeCounter = 0.0f;
}

engine::Vector3 DockingPort::Facing() const { return transform().TransformDirection(disconnectDirection); }

void DockingPort::Update() {
    Part* part = vab.get();
    if (!part || !InFlight()) return;
    // Counts from Start and from the last undocking. Until it passes kSearchDelay the port does
    // not search, which keeps two ports that have just parted, and are still close, from docking
    // again at once.
    dockTimeCounter += engine::Time::deltaTime();
    if (part->currentState == 2) Undock();
    // Only a port of the focused vehicle searches, so the focused vehicle is the one that takes in
    // the other.
    if (dockTimeCounter > kSearchDelay && FocusedVehicle(VehicleOf(*this))) CheckOtherSpacecrafts();
}

void DockingPort::CheckOtherSpacecrafts() {
    engine::Transform* root = transform().parent();
    engine::Transform* container = root ? root->parent() : nullptr;
    if (!container) return;
    const engine::Vector3 here = transform().position();
    const engine::Vector3 facing = Facing();
    // A copy, since Dock changes the scene's tree. The search also ends at the first match, as the
    // other vehicle's list of parts may have been emptied by then.
    const std::vector<engine::Transform*> vehicles = container->children();
    for (engine::Transform* other : vehicles) {
        if (other == root || other->gameObject().isBeingDestroyed() || !other->gameObject().GetComponent<PartGravity>())
            continue;
        for (engine::Transform* part : other->children()) {
            if (part->gameObject().name() != "Docking Port") continue;
            DockingPort* port = part->gameObject().GetComponent<DockingPort>();
            if (!port) continue;
            // Both ports must be near and face one another: for unit directions the dot product is
            // -1 when they are exactly opposed and rises as they tilt.
            if (engine::Vector3::Distance(here, part->position()) < kDockingDistance &&
                engine::Vector3::Dot(facing, port->Facing()) < kFacingDot) {
                Dock(other->gameObject(), *port);
                return;
            }
        }
    }
}

// Merges the other vehicle into this one: first the ids, then the link between the ports, the
// position and the parts, and last the old root is destroyed. The port must hang under a root,
// which Update has checked through VehicleOf. The early return comes before anything is changed.
void DockingPort::Dock(engine::GameObject& otherSpacecraft, DockingPort& otherDockingPort) {
    engine::Transform& root = *transform().parent();
    PartGravity* vehicle = root.gameObject().GetComponent<PartGravity>();
    const PartGravity* other = otherSpacecraft.GetComponent<PartGravity>();
    Part* ownPart = vab.get() ? vab.get() : GetComponent<Part>();
    Part* otherPart = otherDockingPort.GetComponent<Part>();
    if (!vehicle || !ownPart || !otherPart) return;

    // The other vehicle's ids move above every id of this one; its pipes follow them.
    int32_t offset = 1000;
    for (engine::Transform* child : root.children())
        if (const Part* part = child->gameObject().GetComponent<Part>(); part && offset < part->id) offset = part->id + 1;
    const std::vector<engine::Transform*> moving = otherSpacecraft.transform().children();
    for (engine::Transform* child : moving) {
        Part* part = child->gameObject().GetComponent<Part>();
        if (!part) continue;
        part->id += offset;
        // A part's own id and its links shift by the same amount, so links inside the other
        // vehicle still match: with offset 1000, part 3 linked to 4 becomes 1003 linked to 1004.
        // In the pipe lists below an entry of 0 is left at 0.
        for (int32_t& id : part->id_connected) id += offset;
        if (pipeManager* node = child->gameObject().GetComponent<pipeManager>())
            for (PipeLinks* links : {&node->originPipeEnd_id, &node->endPipeOrigin_id})
                for (size_t i = 0; i < links->ToList().size(); ++i)
                    if (const int32_t id = links->Get(static_cast<int32_t>(i)); id != 0)
                        links->Set(static_cast<int32_t>(i), id + offset);
    }
    // Linked only after the shift: otherPart->id is now the new id, and this port's id, if added
    // earlier, would have been shifted with the rest.
    ownPart->id_connected.push_back(otherPart->id);
    otherPart->id_connected.push_back(ownPart->id);

    // This vehicle moves so that its port stands just off the other one.
    const engine::Vector3 target = otherDockingPort.transform().position() + otherDockingPort.Facing() * kDockedGap;
    const engine::Vector3 shift = target - transform().position();
    root.setPosition(root.position() + shift);
    // The scene transform and the double-precision position move by the same shift; changing one
    // alone would put the two out of step.
    vehicle->position += engine::DoubleVector3(shift);

    // The parts must leave the old root before it is destroyed below, or they would go with it.
    for (engine::Transform* child : moving) child->SetParent(&root, true);
    // Counts only between vehicles of different launches; rejoining sections of one launch adds
    // nothing.
    if (other && other->launch_id != vehicle->launch_id) vehicle->accomplishments->push_back("dock");
    world().Destroy(otherSpacecraft);
    if (engine::Transform* container = root.parent())
        for (engine::Transform* each : container->children())
            if (PartGravity* body = each->gameObject().GetComponent<PartGravity>(); body && !each->gameObject().isBeingDestroyed())
                body->CacheParts();
    RocketManagement::sceneHooks.FadeText("fadetext.docked");
    ownPart->currentState = 1;
    otherPart->currentState = 1;
    Play(*this, audio);
    RocketManagement::controlHooks.CameraShake(2.0f);
}

void DockingPort::Undock() {
    Part* ownPart = vab.get();
    engine::Transform* root = transform().parent();
    if (!ownPart || !root) return;
    RocketManagement::sceneHooks.FadeText("fadetext.undocked");
    // A copy, so that cutting links does not disturb the walk. Only neighbours that carry a
    // DockingPort are let go; links to other parts stay.
    const std::vector<int32_t> attached = ownPart->id_connected;
    for (auto it = attached.rbegin(); it != attached.rend(); ++it) {
        engine::GameObject* other = Utility::idFindInsideSC(*it, *root);
        DockingPort* port = other ? other->GetComponent<DockingPort>() : nullptr;
        if (!port) continue;
        Utility::idDisconnect(gameObject(), *other);
        if (Part* part = other->GetComponent<Part>()) part->currentState = 0;
        port->dockTimeCounter = 0.0f;
    }
    // Runs once the links are cut, since the split follows the attachment graph. With this slot
    // empty the parts stay under one root.
    if (RocketManagement::worldHooks.rearrangeSpacecraft) RocketManagement::worldHooks.rearrangeSpacecraft(root->gameObject());
    Play(*this, audio);
    RocketManagement::controlHooks.CameraShake(2.0f);
    // Ends the request: left at 2, the state would make Update undock again in the next frame.
    ownPart->currentState = 0;
    dockTimeCounter = 0.0f;
}

// ---------------------------------------------------------------------------------------------
// Reaction control

void RCS::FindFuelSources() {
    // Any node of the vehicle holding this propellant counts, whether or not a pipe leads to the
    // thruster. While none is found, FixedUpdate searches again in each step that has a command.
    FuelSources.clear();
    engine::Transform* root = transform().parent();
    if (!root) return;
    for (engine::Transform* child : root->children())
        if (pipeManager* node = child->gameObject().GetComponent<pipeManager>();
            node && node->fluidContent.chemical_formula == kPropellantRCS)
            FuelSources.emplace_back(node);
}

namespace {

// The translation command along a thruster block's forward and right axes, while the focused
// vehicle is in docking control; nothing otherwise.
std::optional<engine::Vector2> TranslationOf(const RCS& rcs, const PartGravity* vehicle) {
    // A null vehicle counts as not focused, so a caller that gets a command can use its vehicle
    // without another test, as FixedUpdate does.
    if (!InFlight() || !FocusedVehicle(vehicle) ||
        RocketControllerState::ControlMode != RocketControllerState::ControlModes::RCS)
        return std::nullopt;
    const engine::Vector3 m = RocketControllerState::MovingDir;
    return engine::Vector2(engine::Vector3::Dot(rcs.transform().forward(), m), engine::Vector3::Dot(rcs.transform().right(), m));
}

}  // namespace

void RCS::Update() {
    engine::Transform* plumes[] = {Gas1.get(), Gas2.get(), Gas3.get(), Gas4.get()};
    const std::optional<engine::Vector2> command = TranslationOf(*this, VehicleOf(*this));
    const float f = command ? command->x : 0.0f, r = command ? command->y : 0.0f;
    // One scale per plume, in the order Gas1 to Gas4. With f = 0.6 and r = 0 only Gas2 is above
    // zero and shows, at 0.6; the plume with -0.6 is hidden. Without a command all four are
    // hidden.
    const float scales[] = {-f, f, -r, r};
    for (int i = 0; i < 4; ++i)
        if (engine::Transform* plume = plumes[i]) {
            plume->setLocalScale(engine::Vector3::one() * scales[i]);
            plume->gameObject().SetActive(scales[i] > 0.0f);
        }
}

void RCS::FixedUpdate() {
    const PartGravity* vehicle = VehicleOf(*this);
    const std::optional<engine::Vector2> command = TranslationOf(*this, vehicle);
    if (!command) return;
    const float f = command->x, r = command->y;
    if (FuelSources.empty()) FindFuelSources();
    // Each source is asked for the whole demand, as an engine asks its tanks.
    float delivered = 0.0f;
    for (const auto& ref : FuelSources)
        if (pipeManager* node = ref.get()) delivered += node->Use(kPropellantRCS, std::abs(f) + std::abs(r) * flowRate);
    // With several sources the sum can pass 1; the clamp keeps that from raising the push.
    const float t = std::clamp(delivered, 0.0f, 1.0f);
    // The hiss is the flight's thruster sound, which dies away unless a thruster keeps raising it.
    if (!audio.get())
        if (RocketSoundEffectManager* sounds = RocketSoundEffectManager::Current()) audio = sounds->RCSSound;
    if (engine::AudioSource* sound = audio.get()) sound->setVolume(sound->volume() + t);
    if (engine::Rigidbody* rb = vehicle->rb.get())
        rb->AddForce((transform().forward() * f + transform().right() * r) * (t * Thrust));
}

// ---------------------------------------------------------------------------------------------
// Retractable mechanism

float Retract::GetAxisValue(const engine::Vector3& vector, int32_t axis) {
    // 0 is x, 1 is y and any other number is z. SetAxisValue below follows the same rule, so a
    // value goes back to the axis it was read from.
    return axis == 0 ? vector.x : axis == 1 ? vector.y : vector.z;
}

namespace {

void SetAxisValue(engine::Vector3& vector, int32_t axis, float value) {
    (axis == 0 ? vector.x : axis == 1 ? vector.y : vector.z) = value;
}

}  // namespace

void Retract::Aim(bool extended) {
    targetAngles = extended ? extendAngles : normalAngles;
    targetPos = extended ? extendPos : normalPos;
    targetScales = extended ? extendScales : normalScales;
}

void Retract::Awake() {
    Aim(false);
    if (PartHooks::InAssemblyBuilding()) transitionTime = 0.25f;
    refAngles.assign(targetAngles.size(), 0.0f);
    refPos.assign(targetPos.size(), 0.0f);
    refScales.assign(targetScales.size(), 0.0f);
    elapsedTimes.assign(retractObjects.size(), 0.0f);
}

void Retract::Start() {
    vab = GetComponent<Part>();
    const Part* part = vab.get();
    if (!part) return;
    if (part->currentState == 1 && !opened) {
        opened = true;
        Aim(true);
    } else if (part->currentState == 0 && opened) {
        opened = false;
        Aim(false);
    }
    // Puts the objects straight into the target pose, so a part that Start has just aimed at the
    // extended pose does not unfold in view.
    ApplyInitialTransforms();
}

void Retract::ApplyInitialTransforms() {
    for (size_t i = 0; i < retractObjects.size(); ++i) {
        engine::Transform* object = retractObjects[i].get();
        if (!object) continue;
        if (changeRotation && i < targetAngles.size()) {
            const float a = targetAngles[i];
            object->setLocalEulerAngles(localEulerAnglesAxis == 0   ? engine::Vector3{a, 180.0f, 0.0f}
                                        : localEulerAnglesAxis == 1 ? engine::Vector3{0.0f, a, 0.0f}
                                                                    : engine::Vector3{0.0f, 180.0f, a});
        }
        if (changePosition && i < targetPos.size()) {
            engine::Vector3 p = object->localPosition();
            SetAxisValue(p, positionAxis, targetPos[i]);
            object->setLocalPosition(p);
        }
        if (changeScale && i < targetScales.size()) {
            engine::Vector3 s = object->localScale();
            SetAxisValue(s, scaleAxis, targetScales[i]);
            object->setLocalScale(s);
        }
    }
}

void Retract::OpenPart() {
    if (InFlight()) PlaySound(*this);
    opened = true;
    Aim(true);
    // Restarting the clocks does not move the objects: the blend in Update goes on from where they
    // are, so a reversal halfway brings no jump.
    std::fill(elapsedTimes.begin(), elapsedTimes.end(), 0.0f);
}

void Retract::RetractPart() {
    if (InFlight()) PlaySound(*this);
    opened = false;
    Aim(false);
    std::fill(elapsedTimes.begin(), elapsedTimes.end(), 0.0f);
}

void Retract::Update() {
    if (!vab.get()) vab = GetComponent<Part>();
    const Part* part = vab.get();
    if (!part) return;
    if (part->currentState == 1 && !opened) OpenPart();
    else if (part->currentState == 0 && opened) RetractPart();
    if (elapsedTimes.size() < retractObjects.size()) elapsedTimes.resize(retractObjects.size(), 0.0f);
    const float dt = engine::Time::deltaTime();
    for (size_t i = 0; i < retractObjects.size(); ++i) {
        engine::Transform* object = retractObjects[i].get();
        if (!object) continue;
        elapsedTimes[i] = std::min(elapsedTimes[i] + dt, transitionTime);
        // The blend starts from the present value in each frame, not from a stored start. With
        // transitionTime 0.25 and dt 0.05, k runs 0.2, 0.4, 0.6, 0.8, 1, and a value going from 0
        // to 100 passes 20, 52, 80.8, 96.16 and 100. At k = 1 the object is held on its target; a
        // transition time of 0 jumps there.
        const float k = transitionTime > 0.0f ? std::clamp(elapsedTimes[i] / transitionTime, 0.0f, 1.0f) : 1.0f;
        if (changeRotation && i < targetAngles.size()) {
            engine::Vector3 euler = object->localEulerAngles();
            const float c = GetAxisValue(euler, localEulerAnglesAxis);
            // Takes the shorter way round: from 350 to 10, Repeat(-340) gives 20 and the object
            // turns on by 20; from 10 to 350 it gives 340, which becomes -20.
            float delta = engine::Mathf::Repeat(targetAngles[i] - c, 360.0f);
            if (delta > 180.0f) delta -= 360.0f;
            const float now = c + k * delta;
            if (localEulerAnglesAxis == 0) euler = {now, 180.0f, euler.z};
            else SetAxisValue(euler, localEulerAnglesAxis, now);
            object->setLocalEulerAngles(euler);
        }
        if (changePosition && i < targetPos.size()) {
            engine::Vector3 p = object->localPosition();
            const float c = GetAxisValue(p, positionAxis);
            SetAxisValue(p, positionAxis, c + k * (targetPos[i] - c));
            object->setLocalPosition(p);
        }
        if (changeScale && i < targetScales.size()) {
            engine::Vector3 s = object->localScale();
            const float c = GetAxisValue(s, scaleAxis);
            SetAxisValue(s, scaleAxis, c + k * (targetScales[i] - c));
            object->setLocalScale(s);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Wheels

namespace {

engine::WheelCollider* WheelColliderOf(const engine::Transform& part) {
    return part.childCount() > 0 ? part.GetChild(0).gameObject().GetComponent<engine::WheelCollider>() : nullptr;
}

// The wheel collider does the rolling: the part's mesh collider stays off in flight (the part
// switches its collider back on in every frame, before this).
void MeshColliderOff(const engine::Transform& part) {
    if (part.childCount() == 0) return;
    if (auto* mesh = part.GetChild(0).gameObject().GetComponent<engine::MeshCollider>()) mesh->setEnabled(false);
}

}  // namespace

void Wheel::Start() {
    if (InFlight()) MeshColliderOff(transform());
}

void Wheel::Update() {
    if (!InFlight()) return;
    MeshColliderOff(transform());
    engine::WheelCollider* collider = WheelColliderOf(transform());
    if (!collider) return;
    if (RocketControllerState::ControlMode == RocketControllerState::ControlModes::Driving) {
        collider->setMotorTorque(Torque * RocketControllerState::JoystickGyro.y);
        collider->setSteerAngle(maxSteerAngle * RocketControllerState::JoystickGyro.x);
    } else {
        // Replaces the last torque given while driving, which would otherwise stay set on the
        // collider.
        collider->setMotorTorque(0.0f);
    }
    ApplyLocalPositionToVisuals(*collider);
}

void Wheel::ApplyLocalPositionToVisuals(const engine::WheelCollider& collider) {
    engine::Transform* visual = visualWheel.get();
    if (!visual) return;
    engine::Vector3 position;
    engine::Quaternion rotation;
    collider.GetWorldPose(position, rotation);
    visual->SetPositionAndRotation(position, rotation);
}

void StaticWheel::Update() {
    const PartGravity* vehicle = VehicleOf(*this);
    engine::Transform* mesh = wheelMesh.get();
    if (!InFlight() || !vehicle || !mesh) return;
    // Only the speed along the part's forward axis turns the wheel: sliding sideways gives 0, and
    // moving backwards turns it the other way.
    rotationVelocity = engine::Vector3::Dot(vehicle->totalVelocity.toVector3(), transform().forward());
    mesh->Rotate(engine::Vector3::right(), rotationVelocity * engine::Time::deltaTime() * rotationSpeed);
}

// ---------------------------------------------------------------------------------------------
// Lamp

void Lamp::Awake() {
    // Both values start from the light's own intensity, so nothing fades until a state change sets
    // a new target.
    if (const engine::Light* light = lampLight.get()) targetIntensity = currentIntensity = light->intensity;
}

void Lamp::Start() {
    part = GetComponent<Part>();
    FollowState();
}

void Lamp::Update() {
    FollowState();
    engine::Light* light = lampLight.get();
    if (!light) return;
    currentIntensity = engine::Mathf::SmoothDamp(currentIntensity, targetIntensity, intensityVelocity, transitionTime,
                                                 engine::Time::deltaTime());
    light->intensity = currentIntensity;
    // SmoothDamp only nears its target, so 0.01 counts as dark. The test of the target keeps a
    // lamp that has just been lit, and is still near 0, from being switched off again.
    if (currentIntensity <= 0.01f && targetIntensity == 0.0f) light->setEnabled(false);
}

void Lamp::FollowState() {
    const Part* p = part.get();
    if (!p) return;
    if (p->currentState == 1 && !isOn) TurnOnLamp();
    else if (p->currentState == 0 && isOn) TurnOffLamp();
}

void Lamp::TurnOnLamp() {
    isOn = true;
    targetIntensity = 1.0f;
    if (engine::Light* light = lampLight.get()) light->setEnabled(true);
}

void Lamp::TurnOffLamp() {
    isOn = false;
    targetIntensity = 0.0f;
}

}  // namespace orvanta

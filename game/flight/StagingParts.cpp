/*
 * Splits vehicles at separators and fairings, shapes the interstage shroud, applies the command
 * part's steering torque and picks the parts that fire next. Separators and fairings cache their
 * Part in Start and poll its currentState in Update. When it is 1, Separate detaches neighbours by
 * id, lets the world hook divide the vehicle, and then triggers sound, camera shake, the search
 * for the next stage and a message. A split can move a part to another vehicle, so the vehicle is
 * looked up again from the parent afterwards. The stage choice works on plain candidate data, and
 * the vehicle version maps the resulting indices back to objects.
 */
#include "game/flight/StagingParts.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/flight/ControlState.h"
#include "game/flight/PartGravity.h"
#include "game/flight/RocketManagement.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/PartHooks.h"
#include "game/vehicle/Utility.h"

namespace orvanta {
namespace {

constexpr float kRingHeight = 0.2f;

// Another part's origin in the separator's frame, and whether it stands on the separator's axis
// above it.
struct Above {
    engine::Vector3 p;
    bool onAxis;
};
Above Locate(const engine::Transform& separator, const engine::Transform& other) {
    const engine::Vector3 p = separator.InverseTransformPoint(other.position());
    // The sideways limit is on |x| + |z|, not on the true distance: offsets of 0.06 and 0.05 add
    // up to 0.11 and count as off the axis.
    return {p, p.y > 0.0f && std::fabs(p.x) + std::fabs(p.z) < 0.1f};
}

constexpr float kShake = 5.0f;
constexpr float kHalvesGone = 250.0f;  // m: the fairing part goes when its first half is this far out

// The vehicle a part belongs to now (a split may have moved it to another).
engine::GameObject* VehicleRoot(const engine::Component& part) {
    engine::Transform* root = part.transform().parent();
    return root ? &root->gameObject() : nullptr;
}

// The ids a part is attached to, from the last to the first, copied: the loop body detaches.
std::vector<int32_t> LastToFirst(const Part& part) { return {part.id_connected.rbegin(), part.id_connected.rend()}; }

// Splits the vehicle where it fell apart; the vehicles it became, the given one first.
std::vector<engine::GameObject*> Split(engine::GameObject& vehicle) {
    const FlightWorldHooks& hooks = RocketManagement::worldHooks;
    // Without the hook the vehicle stays whole. Returning it as the only piece lets callers loop
    // over the result in either case.
    if (!hooks.rearrangeSpacecraft) return {&vehicle};
    return hooks.rearrangeSpacecraft(vehicle);
}

void Effects(const engine::Ref<engine::AudioSource>& audio, std::string_view message) {
    if (engine::AudioSource* source = audio.get()) source->Play();
    RocketManagement::controlHooks.CameraShake(kShake);
    RocketManagement::controlHooks.FindNextStage();
    RocketManagement::sceneHooks.FadeTextCheckMark(message);
}

}  // namespace

void StageSeparator::Start() {
    vab = GetComponent<Part>();
    audio = GetComponent<engine::AudioSource>();
    alreadySeparated = vab && vab->currentState == 1;
    AdaptFairing();
}

void StageSeparator::Update() {
    if (PartHooks::InAssemblyBuilding() || alreadySeparated) return;
    if (vab && vab->currentState == 1) Separate();
}

void StageSeparator::Separate() {
    // Falls back to a direct lookup, so separating also works when Start has not cached the part
    // yet.
    Part* self = vab ? vab.get() : GetComponent<Part>();
    engine::GameObject* vehicle = VehicleRoot(*this);
    if (!self || !vehicle) return;
    for (const int32_t id : LastToFirst(*self)) {
        engine::GameObject* other = Utility::idFindInsideSC(id, vehicle->transform());
        if (!other) continue;
        if (Releases(other->transform())) Utility::idDisconnect(gameObject(), *other);
    }
    // The direction is stored in the separator's frame, but the pieces are moved by world
    // position, so it is rotated first.
    const engine::Vector3 away = transform().rotation() * disconnectDirection;
    for (engine::GameObject* piece : Split(*vehicle))
        if (piece && piece != VehicleRoot(*this)) piece->transform().setPosition(piece->transform().position() + away * 0.01f);
    Effects(audio, "fadetext.stageseparated");
    // Only the vehicle that still holds the separator is pushed, against the release direction.
    // With the default impulse and a totalMass of 4000 the change is 10000 / (4000 + 1000) = 2
    // m/s. The added 1000 limits the kick on a very light remainder to about 10 m/s.
    if (engine::GameObject* kept = VehicleRoot(*this))
        if (PartGravity* body = kept->GetComponent<PartGravity>())
            body->fixVelocity += engine::DoubleVector3(-away) *
                                 (static_cast<double>(DisconnectImpulse) / (static_cast<double>(body->totalMass) + 1000.0));
    // Set last: the early return above leaves it false, so Update tries again in the next frame.
    alreadySeparated = true;
    setEnabled(false);
}

bool StageSeparator::Releases(const engine::Transform& other) const {
    // Only the sign of the dot product matters. With the default direction, a part seen at (0.5,
    // 2, 0) is released and one at (2, -0.1, 0) stays. A part exactly level with the separator
    // gives 0 and stays too.
    const engine::Vector3 seen = transform().InverseTransformPoint(other.position()).normalized();
    return engine::Vector3::Dot(seen, disconnectDirection) > 0.0f;
}

void Fairing::Start() {
    vab = GetComponent<Part>();
    audio = GetComponent<engine::AudioSource>();
    alreadySeparated = vab && vab->currentState == 1;
}

void Fairing::Update() {
    Part* self = vab.get();
    if (PartHooks::InAssemblyBuilding() || !self || self->currentState != 1) return;
    if (!alreadySeparated) Separate(false);
    // The drift does not depend on who opened the fairing: a piece opened by its neighbour, or
    // loaded in state 1, skips Separate above and still moves its halves from here on.
    if (transform().childCount() < 2) return;
    engine::Transform& halves = transform().GetChild(1);
    if (halves.childCount() < 2) return;
    // At 2 m/s, a 0.02 s frame and a SimulationTime of 1, each half moves 0.04 m, so the opening
    // widens by 0.08 m per frame.
    const float step = DisconnectVelocity * engine::Time::deltaTime() * RocketManagement::SimulationTime;
    engine::Transform& first = halves.GetChild(0);
    engine::Transform& second = halves.GetChild(1);
    first.setLocalPosition(first.localPosition() + engine::Vector3{0.0f, 0.0f, step});
    second.setLocalPosition(second.localPosition() - engine::Vector3{0.0f, 0.0f, step});
    if (first.localPosition().z > kHalvesGone) world().Destroy(gameObject());
}

void Fairing::Separate(bool inducedSeparation) {
    Part* self = vab ? vab.get() : GetComponent<Part>();
    engine::GameObject* vehicle = VehicleRoot(*this);
    if (!self || !vehicle) return;
    alreadySeparated = true;  // before the joined pieces, which come back to this one
    if (transform().childCount() > 0)
        if (engine::Collider* collider = transform().GetChild(0).gameObject().GetComponent<engine::Collider>())
            collider->setEnabled(false);
    for (const int32_t id : LastToFirst(*self)) {
        // Looked up again on every pass, because opening a joined piece splits the vehicle and may
        // move this part under another root. An id no longer found there is skipped.
        engine::GameObject* root = VehicleRoot(*this);
        engine::GameObject* other = root ? Utility::idFindInsideSC(id, root->transform()) : nullptr;
        if (!other) continue;
        Fairing* piece = other->GetComponent<Fairing>();
        if (!piece) {
            Utility::idDisconnect(gameObject(), *other);
            continue;
        }
        Part* otherPart = other->GetComponent<Part>();
        // These tests end the recursion. If A opens B, B finds A already in state 1 with
        // alreadySeparated set and leaves it alone.
        if (otherPart && otherPart->currentState == 0 && !piece->alreadySeparated) {
            otherPart->currentState = 1;
            // Keeps the opened piece from naming a later stage in NextStageIndices, which looks
            // for parts never activated.
            otherPart->neverActivated = false;
            if (!piece->vab) piece->vab = otherPart;
            piece->Separate(true);
        }
    }
    if (engine::GameObject* root = VehicleRoot(*this)) Split(*root);
    Effects(audio, "fadetext.fairingseparated");
    if (!inducedSeparation)
        if (engine::GameObject* root = VehicleRoot(*this))
            if (engine::Rigidbody* body = root->GetComponent<engine::Rigidbody>()) body->setAngularDrag(1000.0f);
}

void CommandPart::FixedUpdate() {
    if (PartHooks::InAssemblyBuilding() ||
        RocketControllerState::ControlMode == RocketControllerState::ControlModes::RCS)
        return;
    engine::GameObject* root = VehicleRoot(*this);
    if (!root || root != RocketManagement::RocketFocused.get()) return;
    PartGravity* body = root->GetComponent<PartGravity>();
    engine::Rigidbody* rb = body ? body->rb.get() : nullptr;
    if (!rb) return;
    // With the default values the torque grows with mass up to 400,000 kg, where 25 N*m per kg
    // reaches the 10,000,000 N*m limit. A mass of 2000 kg gives 50,000 N*m.
    const float T = Strength(body->totalMass);
    if (RocketControllerState::PointingMode == RocketControllerState::PointingModes::Off) {
        // Normalizing drops how far the stick is pushed and keeps its direction: (0.3, 0.4)
        // becomes (0.6, 0.8), giving 0.8 T about local x and -0.6 T about local z. YawGyro is not
        // normalized and scales its torque directly.
        const engine::Vector2 j = RocketControllerState::JoystickGyro.normalized();
        rb->AddRelativeTorque({T * j.y, T * RocketControllerState::YawGyro, -T * j.x});
    } else if (body->totalVelocity.magnitude() > 8.0) {
        const engine::Vector3 u = root->transform().up();
        // The cross product is zero when the vehicle's up axis lies along or against the pointing
        // direction and largest at right angles, so the torque fades near alignment.
        rb->AddTorque(engine::Vector3::Cross(RocketControllerState::PointingRocketDirection, u) * (2.0f * T));
    }
}

void StageSeparator::AdaptFairing() {
    engine::GameObject* shroud = DecouplerFairing.get();
    const engine::Transform* vehicle = transform().parent();
    Part* self = vab ? vab.get() : GetComponent<Part>();
    if (!shroud || !vehicle || !self) return;

    if (transform().childCount() > 0) {
        engine::Transform& ring = transform().GetChild(0);
        ring.setLocalScale({self->Width, kRingHeight, self->Width});
        ring.setLocalPosition(engine::Vector3::zero());
    }
    engine::MeshFilter* filter = shroud->GetComponent<engine::MeshFilter>();
    // The old shroud is cleared before any decision, so every return below leaves the separator
    // without one instead of with an outdated shape.
    if (filter) filter->setSharedMesh(nullptr);
    if (PartHooks::InAssemblyBuilding() && !self->isPartOfMainRocket) return;

    // A part that sits right on top, at least as wide, closes the end itself.
    for (const int32_t id : self->id_connected) {
        const engine::GameObject* other = Utility::idFindInsideSC(id, *vehicle);
        const Part* part = other ? other->GetComponent<Part>() : nullptr;
        if (!part || !part->allowCoverEnd) continue;
        const Above above = Locate(transform(), other->transform());
        // Height acts as half a part's length here: a separator of 0.1 and a part of 1.0 touch
        // when their origins are 1.1 apart. A narrower part does not end the search.
        if (above.onAxis && std::fabs(above.p.y - self->Height - part->Height) < 0.1f && part->Width >= self->Width)
            return;
    }

    // Otherwise the shroud reaches up to the nearest part on the axis that can close it.
    const Part* target = nullptr;
    float targetY = 0.0f;
    float bestGap = 0.0f;
    for (const engine::Transform* child : vehicle->children()) {
        const Part* part = child->gameObject().GetComponent<Part>();
        if (!part || part == self || !part->allowCoverEnd) continue;
        if (PartHooks::InAssemblyBuilding() && !part->isPartOfMainRocket) continue;
        const Above above = Locate(transform(), *child);
        if (!above.onAxis) continue;
        const float gap = std::fabs(above.p.y - part->Height - self->Height);
        // The lower bound leaves out parts that already touch, the upper one parts too far off to
        // bridge. On equal gaps the first child found wins.
        if (gap > 0.1f && gap < 100.0f && (!target || gap < bestGap)) {
            target = part;
            targetY = above.p.y;
            bestGap = gap;
        }
    }
    if (!target || !DecouplerFairingBaseMesh || !filter) return;

    // Distance from the separator's top face to the target's bottom face: a target at 5.0 with
    // Height 1.0 over a separator of 0.1 gives 3.9.
    const float reach = targetY - target->Height - self->Height;
    const engine::Mesh& base = *DecouplerFairingBaseMesh;
    std::vector<engine::Vector3> vertices;
    vertices.reserve(base.vertices().size());
    for (const engine::Vector3& v : base.vertices()) {
        // The comparison is exact, so the template's bottom ring must lie at precisely 0 to take
        // the separator's width. Other vertices take the target's width, and one at y = 2 ends at
        // the full reach, which tapers the shroud between unequal parts.
        if (v.y == 0.0f) {
            vertices.push_back({v.x * self->Width, 0.0f, v.z * self->Width});
        } else {
            vertices.push_back({v.x * target->Width, v.y * reach * 0.5f, v.z * target->Width});
        }
    }
    // A new mesh is filled so that the template stays unchanged for later rebuilds. Vertices keep
    // their order and number, which is why the template's triangles, normals and texture
    // coordinates can be reused.
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "interstage";
    mesh->setVertices(std::move(vertices));
    mesh->setNormals(base.normals());
    mesh->setUv(base.uv());
    mesh->setTriangles(base.triangles());
    filter->setSharedMesh(std::move(mesh));
}

void StageSeparator::OnPainted(int32_t color) {
    if (StageTexture && color >= 0 && static_cast<size_t>(color) < StageMaterials.size())
        StageTexture->setSharedMaterial(StageMaterials[static_cast<size_t>(color)]);
}

bool Fairing::OnResized(Part& part) {
    part.SimpleAdaptFairing();
    return true;
}

void UpdateFairings(const engine::GameObject& root) {
    for (engine::Transform* child : root.transform().children())
        if (StageSeparator* separator = child->gameObject().GetComponent<StageSeparator>()) separator->AdaptFairing();
}

std::vector<size_t> NextStageIndices(const std::vector<StageCandidate>& parts) {
    // Also an upper limit: a part at a height of 1000 or more is not chosen. The strict comparison
    // below lets the first of several equally low parts name the kind.
    float lowest = 1000.0f;
    const StageCandidate* kind = nullptr;
    for (const StageCandidate& p : parts)
        if (p.states >= 2 && p.y < lowest && p.neverActivated && p.stageable) {
            lowest = p.y;
            kind = &p;
        }
    std::vector<size_t> stage;
    if (!kind) return stage;
    // Height is measured from the lowest part and not from neighbour to neighbour: with parts of
    // one kind at 1.0, 1.2 and 1.4, the first two fire and the third waits.
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i].states >= 2 && parts[i].name == kind->name && std::fabs(parts[i].y - lowest) < 0.3f) stage.push_back(i);
    return stage;
}

std::vector<engine::GameObject*> NextStageParts(const engine::GameObject& vehicle) {
    std::vector<engine::GameObject*> objects;
    std::vector<StageCandidate> candidates;
    for (engine::Transform* child : vehicle.transform().children()) {
        const Part* part = child->gameObject().GetComponent<Part>();
        if (!part) continue;
        // Both lists grow together and skip children without a Part, so an index into the
        // candidates also finds its object.
        objects.push_back(&child->gameObject());
        candidates.push_back({child->gameObject().name(), child->localPosition().y, part->numberOfStates,
                              part->neverActivated, part->stageable});
    }
    std::vector<engine::GameObject*> stage;
    for (const size_t i : NextStageIndices(candidates)) stage.push_back(objects[i]);
    return stage;
}

}  // namespace orvanta

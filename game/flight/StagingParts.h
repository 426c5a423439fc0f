#pragma once
// The parts whose activation splits a vehicle (stage separator, fairing) and the command part
// that gives a vehicle its steering torque and marks the parts it can be controlled from.
//
// A separator or fairing separates in the frame update after its part's currentState became 1
// (Part::AdvanceState, from staging or a tap), once: one loaded already separated stays so.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "game/vehicle/PartHooks.h"

namespace engine {
class AudioSource;
class GameObject;
class Material;
class Mesh;
class MeshRenderer;
}  // namespace engine

namespace orvanta {

class Part;

class StageSeparator : public engine::Component, public PartEvents {
public:
    engine::Ref<engine::GameObject> DecouplerFairing;       // shows the interstage shroud
    engine::Ref<engine::MeshRenderer> StageTexture;         // the stage marking, painted with the part
    std::shared_ptr<engine::Mesh> DecouplerFairingBaseMesh;  // the shroud's template: bottom ring at y = 0
    std::vector<std::shared_ptr<engine::Material>> StageMaterials;  // one per paint index
    engine::Vector3 connectToPos;                           // m, the attachment point in the part's frame
    float DisconnectImpulse = 10000.0f;                     // N*s
    engine::Ref<engine::AudioSource> audio;
    engine::Vector3 disconnectDirection{0.0f, 1.0f, 0.0f};  // in the separator's frame
    engine::Ref<Part> vab;
    bool alreadySeparated = false;

    void Start() override;
    // Outside the assembly building: separates once its part is in state 1.
    void Update() override;
    // Detaches the parts on the disconnectDirection side, splits the vehicle (the far side becomes
    // a vehicle of its own, named with " (Stage)" appended, moved 0.01 m away) and pushes the
    // vehicle keeping the separator back by DisconnectImpulse / (its mass + 1000 kg) m/s.
    void Separate();
    // Whether Separate detaches an attached part: it lies on the disconnectDirection side.
    bool Releases(const engine::Transform& other) const;

    // Sizes the separator's ring and rebuilds the interstage shroud up to the nearest part above
    // that can close it, when there is a gap between them.
    void AdaptFairing();

    bool OnResized(Part&) override { return false; }
    // The stage marking takes the stage material of the paint index, when there is one.
    void OnPainted(int32_t color) override;
};

class Fairing : public engine::Component, public PartEvents {
public:
    engine::Vector3 connectToPos;     // m, the attachment point in the part's frame
    float DisconnectVelocity = 2.0f;  // m/s, how fast the halves drift apart
    engine::Ref<engine::AudioSource> audio;
    engine::Ref<Part> vab;
    bool alreadySeparated = false;

    void Start() override;
    // Outside the assembly building, in state 1: separates once, then the two halves (the
    // children of the part's second child) drift apart along their local z at DisconnectVelocity
    // in simulated time; the part goes once the first half is 250 m out.
    void Update() override;
    // Detaches every part that is not a fairing and opens every fairing piece joined to this one
    // (each separated as induced), then splits the vehicle. Only the piece opened directly damps
    // its vehicle's turning (angular drag 1000).
    void Separate(bool inducedSeparation);

    // The two halves follow the part's size (Part::SimpleAdaptFairing) instead of its resizable mesh.
    bool OnResized(Part& part) override;
    void OnPainted(int32_t) override {}
};

class CommandPart : public engine::Component {
public:
    float Torque = 25.0f;                // N*m per kg of vehicle mass
    float MaximumTorque = 10000000.0f;   // N*m

    // The focused vehicle's steering torque, outside the assembly building and docking control,
    // once per physics step (so the vehicle turns alike at every frame rate).
    void FixedUpdate() override;
    // The torque this frame, N*m, for a vehicle of this mass, min(mass x Torque, MaximumTorque).
    float Strength(float vehicleMass) const { return std::clamp(vehicleMass * Torque, 0.0f, MaximumTorque); }
};

// Every stage separator directly under the root adapts its interstage shroud.
void UpdateFairings(const engine::GameObject& root);

// A part as the stage rule sees it.
struct StageCandidate {
    std::string_view name;  // its catalogue kind (the object's name)
    float y = 0.0f;         // m, its height in the vehicle
    int32_t states = 0;     // numberOfStates
    bool neverActivated = true;
    bool stageable = false;
};

// The stage the stage button fires next: stages fire from the bottom of the vehicle up, one
// catalogue kind at one height at a time. The lowest never-activated, stageable candidate with
// two or more states names the kind; every candidate of that kind with two or more states within
// 0.3 m of its height belongs to the stage. Returns their indices; empty when nothing is left.
std::vector<size_t> NextStageIndices(const std::vector<StageCandidate>& parts);

// NextStageIndices over the vehicle's direct children that carry a part.
std::vector<engine::GameObject*> NextStageParts(const engine::GameObject& vehicle);

}  // namespace orvanta

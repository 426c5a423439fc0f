#pragma once
// The component of every vehicle part: identity and attachment links, size, mass and volume, the
// aerodynamic and thermal constants the flight reads, the flags the assembly editor follows, and
// the behaviours every part has (resizing, painting, its highlight).
//
// A part object carries the tag "RocketPart" and sits on layer 13. Child 0 holds its collider (a
// mesh collider), child 1 the fairing halves of a fairing, child 2 the pipe renderers of a part
// with a fuel-flow node.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
class GameObject;
class Material;
class Mesh;
class MeshCollider;
}  // namespace engine

namespace orvanta {

// The tag, layers and container names shared by the vehicle code.
inline constexpr const char* kPartTag = "RocketPart";
inline constexpr const char* kSpaceCraftTag = "SpaceCraft";
inline constexpr const char* kPlanetTag = "Planet";
inline constexpr int kPartLayer = 13;          // parts
inline constexpr int kDraggedPartLayer = 2;    // a part being dragged in the editor (ray casts ignore it)
inline constexpr int kFocusedPartLayer = 18;   // the focused vehicle's colliders while collisions are off
// What ray casts for parts look at: colliding parts and the focused vehicle's culled ones.
inline constexpr uint32_t kPartQueryMask = (1u << kPartLayer) | (1u << kFocusedPartLayer);
inline constexpr const char* kConstructionName = "Construction";
inline constexpr const char* kSpacecraftsName = "Spacecrafts";

class Part : public engine::Component {
public:
    // Fields in declaration order. "Template" values come from the catalogue entry.
    std::string displayName;            // shown to the player; set from the catalogue in flight
    int32_t id = 0;                     // 1 or greater, unique within the vehicle
    std::vector<int32_t> id_connected;  // attached parts
    int32_t id_father = -1;             // parent in the attachment tree, -1 for none
    float Width = 0.5f;                 // m, template: half-width (radius along x)
    float Depth = 0.0f;                 // m, template: half-depth; 0 at creation means Width
    float Height = 0.5f;                // m, template: half-height, origin to top along y
    float DragCoefficient = 0.2f;       // dimensionless
    float LiftCoefficient = 0.0f;       // dimensionless, template
    engine::Vector3 LiftDirection{0.0f, 1.0f, 0.0f};  // unit vector, in the part's own frame
    float collisionResistance = 1.0f;   // per 20 m/s: an impact of 20 m/s per unit breaks the part
    float maximumTemperature = 500.0f;  // K
    float temperature = 0.0f;           // K
    float Mass = 100.0f;                // kg, template: dry mass; per unit of W*H*D when resizable
    float actualMass = 0.0f;            // kg: dry mass plus propellant
    float actualVolume = 0.0f;          // m^3: tank capacity
    bool adaptColliderModel = true;     // the collider follows the size
    bool adaptModel = false;            // template: resizable, the visible mesh follows the size
    bool WScale = true, DScale = true, HScale = true;  // which sizes a resize changes
    bool lockWidthDepthScale = true;    // the editor keeps Depth equal to Width
    bool colorable = false;             // template: the player may paint it
    bool adjustUVs = false;             // template: texture coordinates follow a resize
    engine::Ref<engine::MeshRenderer> TankColor;   // template: shows the paint material
    engine::Ref<engine::MeshRenderer> AdaptMesh;   // template: its mesh is scaled on resize
    bool BecomeInvisible = false;       // template: hidden by the fairing-visibility switch
    bool fixedConnectRotation = false;  // template
    int32_t connectRotation = 1;        // factor on the up direction on face attachment
    int32_t currentState = 0;           // activation state, 0 = initial
    int32_t numberOfStates = 1;
    bool allowReturnStates = true;      // activation may cycle back to 0
    bool stageable = false;             // template
    bool changeInateState = false;      // template
    bool allowUpwardsMagnet = true;     // template
    bool allowDownwardsMagnet = true;   // template
    bool allowCoverEnd = false;         // template: a fairing may close over this part's end
    bool neverActivated = true;
    int32_t type = 0;                   // catalogue index
    std::shared_ptr<engine::Material> IndividualHighlight;
    int32_t TankPaint = 0;              // index into the catalogue's PaintTypes
    bool isPartOfMainRocket = false;    // assembly building only
    bool occupiedUpwards = false, occupiedDownwards = false;
    engine::Ref<engine::GameObject> rocket;  // not used by the part itself
    engine::Vector3 pos;                     // m, not used by the part itself

    // The dry mass at the current size: Mass per unit of Width x Height x Depth for a resizable
    // part, Mass itself otherwise.
    float DryMass() const { return adaptModel ? Height * Width * Depth * Mass : Mass; }

    // Resizes the part to the given half-sizes (each only when its scale flag is set), adapts its
    // model or fairing and its collider, and recomputes mass and capacity.
    void AdaptObject(float width, float height, float depth);
    // Records the paint and shows it on the paint renderer (and the stage marking of a separator).
    void SetColor(int32_t color, const std::shared_ptr<engine::Material>& material);
    // Recomputes occupiedUpwards / occupiedDownwards from the parts attached straight above and
    // below.
    void CheckOccupationState();
    // The steps of AdaptObject: child 0 scaled to the size; the two fairing halves under child 1
    // scaled (the second mirrored); the resizable mesh scaled and its texture coordinates
    // stretched so the texture keeps its proportions.
    void AdaptColliderModel();
    void SimpleAdaptFairing();
    void AdaptShapeUV();

    // The one rule that moves a part's activation state (staging, taps): one state forward; past
    // the last state back to 0 when allowReturnStates is set, else it stays in its last state.
    // Any state but 0 marks the part as activated (neverActivated false). The part's behaviours
    // (engines, separators, fairings, ...) watch currentState and act on the change in their next
    // frame update; nothing else needs calling. Returns the new state.
    int32_t AdvanceState();
    // The state rule on its own: the state after `current` for a part of `count` states.
    static int32_t NextState(int32_t current, int32_t count, bool allowReturn) {
        return current + 1 < count ? current + 1 : (allowReturn ? 0 : current);
    }

    // At creation: actualMass = Mass, Depth 0 becomes Width, the collider follows the size and,
    // outside the assembly building, child 0 shows the collider's mesh.
    void Awake() override;
    // Outside the assembly building the collider is on (off for the focused vehicle in docking
    // control); in the assembly building the highlight shows whether the part is loose or moved.
    void Update() override;
};

// A part whose drag depends on its state: activatedDrag in state 1, notActivatedDrag otherwise.
class CustomPartDrag : public engine::Component {
public:
    float notActivatedDrag = 0.1f;  // drag coefficient, dimensionless
    float activatedDrag = 0.5f;     // drag coefficient, dimensionless

    void Update() override;
};

// Extra colliders of a part: put on the parts' layer at creation, outside the assembly building.
class CustomColliderParts : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> colliderParts;

    void Awake() override;
};

// A mesh showing a collider's shape (its faces keep their own normals).
std::shared_ptr<engine::Mesh> MeshOfCollider(const engine::MeshCollider& collider);

}  // namespace orvanta

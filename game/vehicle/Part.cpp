/*
 * Keeps a part's size, mass, collider, look and activation state in step with its fields. Awake
 * fills in the starting values, and later resizes go through AdaptObject, which stores the
 * permitted sizes first because the model and collider steps read Width, Height and Depth from the
 * fields, not from arguments. Update then sets either the collider or the highlight afresh each
 * frame, depending on which scene PartHooks reports. The order of the part object's children
 * matters: the collider is looked up at child 0 and the fairing halves under child 1.
 */
#include "game/vehicle/Part.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/vehicle/PartHooks.h"
#include "game/vehicle/Utility.h"

namespace orvanta {
namespace {

constexpr float kPi = 3.1415927f;

engine::Transform* Child(const engine::Transform& t, int index) {
    return index < t.childCount() ? &t.GetChild(index) : nullptr;
}

engine::MeshCollider* ColliderOf(const engine::Transform& part) {
    engine::Transform* child0 = Child(part, 0);
    return child0 ? child0->gameObject().GetComponent<engine::MeshCollider>() : nullptr;
}

}  // namespace

std::shared_ptr<engine::Mesh> MeshOfCollider(const engine::MeshCollider& collider) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "collider";
    mesh->setVertices(collider.vertices());
    mesh->setTriangles(collider.triangles());
    mesh->RecalculateNormals();
    return mesh;
}

int32_t Part::AdvanceState() {
    // With two states and returns allowed the state runs 0, 1, 0; neverActivated stays false after
    // the return, since nothing here sets it back to true.
    currentState = NextState(currentState, numberOfStates, allowReturnStates);
    if (currentState != 0) neverActivated = false;
    return currentState;
}

void Part::Awake() {
    actualMass = Mass;
    // Must come before the collider is scaled: AdaptColliderModel can write Depth into the z
    // scale, and a 0 there would flatten the collider.
    if (Depth == 0.0f) Depth = Width;
    engine::MeshCollider* collider = ColliderOf(transform());
    if (!collider) return;
    if (adaptColliderModel) AdaptColliderModel();
    if (!PartHooks::InAssemblyBuilding()) {
        engine::GameObject& child0 = collider->gameObject();
        auto* filter = child0.GetComponent<engine::MeshFilter>();
        if (!filter) filter = &child0.AddComponent<engine::MeshFilter>();
        filter->setSharedMesh(MeshOfCollider(*collider));
        if (!child0.GetComponent<engine::MeshRenderer>()) child0.AddComponent<engine::MeshRenderer>();
    }
}

void Part::Update() {
    if (!PartHooks::InAssemblyBuilding()) {
        engine::MeshCollider* collider = ColliderOf(transform());
        if (!collider) return;
        collider->setEnabled(!PartHooks::CollisionsOff(*this));
        return;
    }
    if (!IndividualHighlight) return;
    const engine::Transform* child0 = Child(transform(), 0);
    const bool beingMoved = child0 && child0->gameObject().layer() == kDraggedPartLayer;
    if (!beingMoved) {
        IndividualHighlight->setColor(isPartOfMainRocket ? engine::Color{1.0f, 1.0f, 1.0f, 0.0f}
                                                         : engine::Color{1.0f, 0.8f, 0.0f, 0.5f});
        return;
    }
    IndividualHighlight->setColor(PartHooks::PlacingWithBuildTool() ? engine::Color{0.9098f, 0.0666f, 0.1372f, 0.7f}
                                                                    : engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
}

void Part::AdaptObject(float width, float height, float depth) {
    if (WScale) Width = width;
    if (DScale) Depth = depth;
    if (HScale) Height = height;
    bool modelShaped = false;  // a fairing shapes its halves itself
    // OnResized stands left of the || so every behaviour is called even after an earlier one has
    // returned true; swapped, short-circuiting would skip the rest.
    for (PartEvents* events : gameObject().GetComponents<PartEvents>())
        modelShaped = events->OnResized(*this) || modelShaped;
    if (adaptModel && !modelShaped) AdaptShapeUV();
    if (adaptColliderModel) AdaptColliderModel();
    actualMass = Height * Width * Depth * Mass;
    // Volume of an elliptic cylinder with half-axes Width and Depth and full height 2 x Height:
    // 0.5, 0.5 and Height 1 give 0.5 * 0.5 * 2 * pi, about 1.57 m^3.
    actualVolume = Depth * (Width * (Height * 2.0f * kPi));
}

void Part::SetColor(int32_t color, const std::shared_ptr<engine::Material>& material) {
    TankPaint = color;
    if (TankColor) TankColor->setSharedMaterial(material);
    for (PartEvents* events : gameObject().GetComponents<PartEvents>()) events->OnPainted(color);
}

void Part::AdaptColliderModel() {
    engine::Transform* child0 = Child(transform(), 0);
    if (!child0) return;
    const engine::Vector3 current = child0->localScale();
    // x follows Width whatever WScale says, while y and z keep their current scale when their flag
    // is off.
    child0->setLocalScale({Width, HScale ? Height : current.y, DScale ? Depth : current.z});
}

void Part::SimpleAdaptFairing() {
    engine::Transform* holder = Child(transform(), 1);
    if (!holder || holder->childCount() < 2) return;
    holder->GetChild(0).setLocalScale({Width, Height, Depth});
    holder->GetChild(1).setLocalScale({Width, Height, -Depth});
}

void Part::AdaptShapeUV() {
    engine::MeshRenderer* renderer = AdaptMesh.get();
    if (!renderer) return;
    engine::Transform& shape = renderer->transform();
    const engine::Vector3 current = shape.localScale();
    shape.setLocalScale({WScale ? Width : current.x, HScale ? Height : current.y, DScale ? Depth : current.z});

    auto* filter = renderer->gameObject().GetComponent<engine::MeshFilter>();
    if (!filter || !filter->sharedMesh()) return;
    const bool rescale = DScale && WScale && adjustUVs;
    // A zero width would make the repeat infinite; the coordinates then stay as they are.
    if (!rescale || !(Width > 0.0f)) return;
    engine::Mesh& mesh = filter->mesh();  // this part's own copy
    const auto& normals = mesh.normals();
    std::vector<engine::Vector2> uv = mesh.uv();
    if (normals.size() != uv.size()) return;
    // Height 2 and Width 0.5 with HScale set give top = 4, so v runs from 0 to 4 on the sides.
    const float top = HScale ? Height / Width : Depth / Width;
    for (size_t i = 0; i < uv.size(); ++i) {
        const float ny = std::fabs(normals[i].y);
        const bool affected = HScale ? ny < 0.1f : ny > 0.9f;  // sides when the height grows, caps otherwise
        // v is set, not multiplied, so repeated resizes do not accumulate: a v below 0.01 counts
        // as the lower edge and any other as the far edge.
        if (affected) uv[i] = {uv[i].x, uv[i].y < 0.01f ? 0.0f : top};
    }
    mesh.setUv(std::move(uv));
}

void Part::CheckOccupationState() {
    occupiedUpwards = false;
    occupiedDownwards = false;
    const engine::Transform* container = transform().parent();
    if (!container) return;
    for (const int32_t neighbourId : id_connected) {
        const engine::GameObject* neighbour = Utility::idFindInsideSC(neighbourId, *container);
        if (!neighbour) continue;
        // Measured in the part's own frame, so above and below follow its rotation. With Height
        // 0.5, a neighbour near the axis counts as above when y is over 0.45 and as below when y
        // is under -0.45; in between it sets neither flag.
        const engine::Vector3 p = transform().InverseTransformPoint(neighbour->transform().position());
        if (std::fabs(p.x) + std::fabs(p.z) >= 0.1f) continue;
        if (p.y > Height - 0.05f) {
            occupiedUpwards = true;
        } else if (p.y < 0.05f - Height) {
            occupiedDownwards = true;
        }
    }
}

void CustomPartDrag::Update() {
    Part* part = GetComponent<Part>();
    if (!part) return;
    // Rewritten each frame, so a DragCoefficient set elsewhere lasts only until this runs.
    part->DragCoefficient = part->currentState == 1 ? activatedDrag : notActivatedDrag;
}

void CustomColliderParts::Awake() {
    if (PartHooks::InAssemblyBuilding()) return;
    for (const auto& object : colliderParts)
        if (object) object->setLayer(kPartLayer);
}

}  // namespace orvanta

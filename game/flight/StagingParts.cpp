#include "game/flight/StagingParts.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/vehicle/Part.h"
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
    return {p, p.y > 0.0f && std::fabs(p.x) + std::fabs(p.z) < 0.1f};
}

}  // namespace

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
    if (filter) filter->setSharedMesh(nullptr);
    if (PartHooks::InAssemblyBuilding() && !self->isPartOfMainRocket) return;

    // A part that sits right on top, at least as wide, closes the end itself.
    for (const int32_t id : self->id_connected) {
        const engine::GameObject* other = Utility::idFindInsideSC(id, *vehicle);
        const Part* part = other ? other->GetComponent<Part>() : nullptr;
        if (!part || !part->allowCoverEnd) continue;
        const Above above = Locate(transform(), other->transform());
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
        if (gap > 0.1f && gap < 100.0f && (!target || gap < bestGap)) {
            target = part;
            targetY = above.p.y;
            bestGap = gap;
        }
    }
    if (!target || !DecouplerFairingBaseMesh || !filter) return;

    const float reach = targetY - target->Height - self->Height;
    const engine::Mesh& base = *DecouplerFairingBaseMesh;
    std::vector<engine::Vector3> vertices;
    vertices.reserve(base.vertices().size());
    for (const engine::Vector3& v : base.vertices()) {
        if (v.y == 0.0f) {
            vertices.push_back({v.x * self->Width, 0.0f, v.z * self->Width});
        } else {
            vertices.push_back({v.x * target->Width, v.y * reach * 0.5f, v.z * target->Width});
        }
    }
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

}  // namespace orvanta

/*
 * Keeps a part's pipe links, levels fluid between connected nodes, feeds consumers and builds the
 * tube meshes. StartPipe clears the links and prepares the renderers, so links are to be written
 * after it; UpdateConnectedPipeManagers then turns links and attachments into the lists that Share
 * walks on each update. Use draws from the same fluid volume that Share levels.
 * Pipe::ConnectPoints also sets the capacity of the owning part, so sharing lists built before it
 * hold the older figure.
 */
#include "game/vehicle/pipeManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/Utility.h"

namespace orvanta {
namespace {

constexpr float kPi = 3.1415927f;
// Zero-based, so this is the third child.
constexpr int kPipeHolderChild = 2;

}  // namespace

bool PipeLinks::Set(int32_t index, int32_t value) {
    if (!contains(index)) return false;
    links_[static_cast<size_t>(index)] = value;
    return true;
}

void PipeLinks::Clear() { std::fill(links_.begin(), links_.end(), 0); }

// With two points, the list {7} gives {7, 0} and false, while {7, 8, 9} gives {7, 8} and false.
bool PipeLinks::Assign(const std::vector<int32_t>& list) {
    const size_t copied = std::min(list.size(), links_.size());
    std::copy_n(list.begin(), copied, links_.begin());
    std::fill(links_.begin() + static_cast<std::ptrdiff_t>(copied), links_.end(), 0);
    return list.size() == links_.size();
}

void pipeManager::Awake() { partComponent = GetComponent<Part>(); }

void pipeManager::StartPipe() {
    if (!carriesPipes()) return;
    originPipeEnd_id.Clear();
    endPipeOrigin_id.Clear();
    originPipeEnd_pipemanager_id.Clear();
    endPipeOrigin_pipemanager_id.Clear();

    // Dead references go first, because the loop below dereferences each one left. The survivors
    // move down, so PointA is assigned anew to match the new index.
    std::erase_if(pipeConstructor, [](const engine::Ref<Pipe>& pipe) { return !pipe.alive(); });
    if (pipeConstructor.size() > originPipe.size()) pipeConstructor.resize(originPipe.size());
    for (size_t i = 0; i < pipeConstructor.size(); ++i) {
        pipeConstructor[i]->PointA = originPipe[i];
        pipeConstructor[i]->PointB = engine::Vector3::zero();
    }
    if (pipeConstructor.size() == originPipe.size()) return;
    if (transform().childCount() <= kPipeHolderChild) {
        engine::Log::Warning("Part \"" + gameObject().name() + "\": " + std::to_string(originPipe.size()) +
                             " pipe origins but no third child to hold their pipes; the pipes are not drawn");
        return;
    }
    engine::Transform& holder = transform().GetChild(kPipeHolderChild);
    // Starts after the reused renderers, keeping pipe i at origin i.
    for (size_t i = pipeConstructor.size(); i < originPipe.size(); ++i) {
        engine::GameObject& object = world().CreateGameObject("pipeRenderer", &holder);
        object.transform().SetLocalPositionAndRotation(engine::Vector3::zero(), engine::Quaternion::identity());
        object.setLayer(gameObject().layer());
        // Added before Pipe, whose Awake looks up the filter.
        object.AddComponent<engine::MeshFilter>();
        object.AddComponent<engine::MeshRenderer>(pipeMaterial);
        Pipe& pipe = object.AddComponent<Pipe>();
        pipe.PointA = originPipe[i];
        pipeConstructor.emplace_back(&pipe);
    }
}

void pipeManager::UpdateConnectedPipeManagers() {
    connectedPipeManagers.clear();
    connectedTankVolume.clear();
    // Both lists are filled in step, as Share pairs them by index. A node without a part counts as
    // capacity 0.
    for (pipeManager* node : SharingNodes()) {
        const Part* part = node->partComponent.get();
        connectedPipeManagers.emplace_back(node);
        connectedTankVolume.push_back(part ? part->actualVolume : 0.0f);
    }
}

std::vector<pipeManager*> pipeManager::SharingNodes() const {
    const engine::Transform* vehicle = transform().parent();
    if (!vehicle) return {};
    return SharingNodes([vehicle](int32_t id) { return Utility::idFindInsideSC(id, *vehicle); });
}

std::vector<pipeManager*> pipeManager::SharingNodes(const std::function<engine::GameObject*(int32_t id)>& partWithId) const {
    std::vector<pipeManager*> nodes;
    // The links name parts of one vehicle, so a node without a parent has nobody to share with.
    if (typeOfEngine || !transform().parent()) return nodes;
    auto consider = [&](int32_t id) {
        if (id == 0) return;  // 0: no pipe, no part
        engine::GameObject* other = partWithId(id);
        if (!other) return;
        pipeManager* node = other->GetComponent<pipeManager>();
        if (!node || node->typeOfEngine || node->fluidContent.chemical_formula != fluidContent.chemical_formula)
            return;
        nodes.push_back(node);
    };
    // Pipe targets come before attachments, and this order is the one in which Share levels the
    // pairs.
    for (const int32_t id : originPipeEnd_id) consider(id);
    if (const Part* part = partComponent.get())
        for (const int32_t id : part->id_connected) consider(id);
    return nodes;
}

void pipeManager::updateMass() {
    Part* part = partComponent.get();
    if (!part) return;
    part->actualMass = part->DryMass() + fluidContent.volume * fluidContent.density;
}

void pipeManager::Share() {
    Part* own = partComponent.get();
    if (!own) return;
    // A reference, so each pair starts from the volume the previous pair left here.
    float& V = fluidContent.volume;
    const float C = own->actualVolume;
    for (size_t i = 0; i < connectedPipeManagers.size(); ++i) {
        pipeManager* other = connectedPipeManagers[i].get();
        if (!other || other == this) continue;
        const float Ci = connectedTankVolume[i];
        // Two nodes without capacity have no fill ratio; skipping them avoids a division by zero.
        if (C + Ci <= 0.0f) continue;
        float& Vi = other->fluidContent.volume;
        const float total = V + Vi;
        // With C = 2, Ci = 1, V = 0.9 and Vi = 0.3, the total is 1.2 and r is 0.4; Vi becomes 0.4
        // and V 0.8, both 40 % full.
        const float r = total / (C + Ci);
        // What one gives the other gets, and rounding never leaves either below empty.
        Vi = std::max(total - r * C, 0.0f);
        V = total - Vi;
        other->updateMass();
    }
    // Once is enough for this node, after the last pair has settled its volume.
    updateMass();
}

float pipeManager::Use(std::string_view cm, float FlowRate) {
    if (fluidContent.chemical_formula != cm || FlowRate == 0.0f) return 0.0f;
    const float density = fluidContent.density;
    if (density <= 0.0f) return 0.0f;
    const float m = fluidContent.volume * density;  // kg left
    // With 5 kg left and a demand of 10 kg/s, 5 is delivered and 0.5 returned; a frame of 0.02 s
    // then removes 0.1 kg.
    const float delivered = m < 0.0f ? 0.0f : std::min(FlowRate, m);
    // The upper bound matters for frames longer than a second, where the rate times the time could
    // exceed what is left.
    const float drawn = std::min(std::max(delivered * engine::Time::deltaTime(), 0.0f), std::max(m, 0.0f));
    fluidContent.volume = std::max(fluidContent.volume - drawn / density, 0.0f);
    return delivered / FlowRate;
}

void Pipe::Awake() { pipeMeshFilter = GetComponent<engine::MeshFilter>(); }

// Builds an open tube from two rings of n vertices: 0 to n-1 around PointA, n to 2n-1 around
// PointB. If the points coincide, DirectionVectors still supplies two axes, so the vertices stay
// finite.
void Pipe::ConnectPoints() {
    const int n = pipeFaceVertices;
    const float w = pipeWidth;
    const engine::Vector3 along = PointB - PointA;
    const float length = along.magnitude();
    const auto frame = Utility::DirectionVectors(along);
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "pipe";
    if (n > 0) {
        std::vector<engine::Vector3> vertices(static_cast<size_t>(2 * n));
        std::vector<engine::Vector2> uv(static_cast<size_t>(2 * n));
        for (int k = 0; k < n; ++k) {
            const float theta = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(n);
            const engine::Vector3 offset = (frame[0] * std::cos(theta) + frame[1] * std::sin(theta)) * w;
            const float u = w * static_cast<float>(k) / static_cast<float>(n);
            vertices[static_cast<size_t>(k)] = PointA + offset;
            vertices[static_cast<size_t>(n + k)] = PointB + offset;
            uv[static_cast<size_t>(k)] = {u, 0.0f};
            uv[static_cast<size_t>(n + k)] = {u, length};
        }
        std::vector<int> triangles;
        triangles.reserve(static_cast<size_t>(6 * n));
        for (int k = 0; k < n; ++k) {
            // The last face wraps round to vertex 0: with n = 6, k = 5 joins vertices 5, 0, 6 and
            // 11.
            const int next = k + 1 < n ? k + 1 : 0;
            triangles.insert(triangles.end(), {n + k, n + next, next, next, k, n + k});
        }
        mesh->setVertices(std::move(vertices));
        mesh->setUv(std::move(uv));
        mesh->setTriangles(std::move(triangles));
        mesh->RecalculateNormals();
        mesh->RecalculateBounds();
    }
    if (engine::MeshFilter* filter = pipeMeshFilter.get()) filter->setSharedMesh(std::move(mesh));
    // Two levels up, matching StartPipe: the renderer sits under the holder, and the holder under
    // the part.
    if (engine::Transform* holder = transform().parent())
        if (engine::Transform* owner = holder->parent())
            if (Part* part = owner->gameObject().GetComponent<Part>()) {
                part->actualMass = length * w * part->Mass;
                // The cylinder volume, pi times radius squared times length: 2 m at radius 0.15 m
                // gives about 0.141 m^3.
                part->actualVolume = w * (length * kPi * w);
            }
    transform().setLocalPosition(engine::Vector3::zero());
}

void Pipe::DeletePipe() {
    // PointA and PointB are kept, so ConnectPoints can draw the tube again; the part's mass and
    // capacity do not change here.
    if (engine::MeshFilter* filter = pipeMeshFilter.get()) filter->setSharedMesh(nullptr);
}

}  // namespace orvanta

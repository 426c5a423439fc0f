/*
 * Turns the links stored in pipe nodes into drawn tubes and has the nodes rebuild their sharing
 * lists. The pipe functions differ in which nodes they visit and where they look up a target id;
 * outgoing pipes all go through PointPipe, while updatePipe also re-points the pipes arriving at
 * its part. Links are only read here, so they and the renderers made by pipeManager::StartPipe
 * must exist beforehand.
 */
#include "game/vehicle/VehicleLinks.h"

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/vehicle/DesignRecord.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/Utility.h"
#include "game/vehicle/pipeManager.h"

namespace orvanta {
namespace {

using Finder = std::function<engine::GameObject*(int32_t id, const pipeManager& from)>;

int32_t IdOf(const pipeManager& node) {
    const Part* part = node.partComponent.get();
    return part ? part->id : 0;
}

template <class T>
const T* At(const std::vector<T>& list, int32_t index) {
    // The sign is tested before the cast, since a negative index would become a huge unsigned one.
    return index >= 0 && static_cast<size_t>(index) < list.size() ? &list[static_cast<size_t>(index)] : nullptr;
}

// Pipe i of `node`, when linked and agreed to by the part it leads to, gets its end point there.
void PointPipe(pipeManager& node, size_t i, const Finder& find) {
    Pipe* pipe = i < node.pipeConstructor.size() ? node.pipeConstructor[i].get() : nullptr;
    const int32_t target = node.originPipeEnd_id.Get(static_cast<int32_t>(i));
    const int32_t j = node.originPipeEnd_pipemanager_id.Get(static_cast<int32_t>(i));
    // The id alone marks a missing link; index 0 is a real end point.
    if (!pipe || target == 0) return;
    engine::GameObject* other = find(target, node);
    const pipeManager* otherNode = other ? other->GetComponent<pipeManager>() : nullptr;
    if (!otherNode) return;
    const engine::Vector3* end = At(otherNode->endPipe, j);
    // Both sides must agree: pipe 1 of part 4, leading to end point 0 of part 9, is drawn only if
    // entry 0 of part 9 names part 4.
    if (!end || otherNode->endPipeOrigin_id.Get(j) != IdOf(node)) return;
    // The end point goes from the other part's frame through world space into the frame of the
    // part that owns the pipe.
    pipe->PointB = node.transform().InverseTransformPoint(other->transform().TransformPoint(*end));
    pipe->ConnectPoints();
}

void PointPipesOf(pipeManager& node, const Finder& find) {
    for (size_t i = 0; i < node.pipeConstructor.size(); ++i) PointPipe(node, i, find);
}

engine::GameObject* InOwnContainer(int32_t id, const pipeManager& from) {
    const engine::Transform* container = from.transform().parent();
    return container ? Utility::idFindInsideSC(id, *container) : nullptr;
}

std::vector<pipeManager*> NodesOfAllParts() {
    std::vector<pipeManager*> nodes;
    for (engine::GameObject* object : engine::World::current().FindGameObjectsWithTag(kPartTag))
        if (pipeManager* node = object->GetComponent<pipeManager>()) nodes.push_back(node);
    return nodes;
}

}  // namespace

void connectPipes() {
    for (pipeManager* node : NodesOfAllParts()) PointPipesOf(*node, InOwnContainer);
}

void updatePipe(int32_t id) {
    engine::GameObject* object = Utility::idFind(id);
    pipeManager* node = object ? object->GetComponent<pipeManager>() : nullptr;
    if (!node) return;
    const Finder anywhere = [](int32_t target, const pipeManager&) { return Utility::idFind(target); };
    PointPipesOf(*node, anywhere);
    // Arriving pipes belong to other parts, so their PointB is computed in the frame of that
    // owner.
    for (size_t j = 0; j < node->endPipe.size(); ++j) {
        const int32_t source = node->endPipeOrigin_id.Get(static_cast<int32_t>(j));
        if (source == 0) continue;
        engine::GameObject* other = Utility::idFind(source);
        pipeManager* otherNode = other ? other->GetComponent<pipeManager>() : nullptr;
        if (!otherNode) continue;
        const int32_t i = node->endPipeOrigin_pipemanager_id.Get(static_cast<int32_t>(j));
        const engine::Ref<Pipe>* slot = At(otherNode->pipeConstructor, i);
        Pipe* pipe = slot ? slot->get() : nullptr;
        // The owner must still name this part as its target; otherwise its pipe is left untouched.
        if (!pipe || otherNode->originPipeEnd_id.Get(i) != id) continue;
        pipe->PointB = other->transform().InverseTransformPoint(object->transform().TransformPoint(node->endPipe[j]));
        pipe->ConnectPoints();
    }
}

void connectSpacecraftPipes(const engine::GameObject& root) {
    const engine::Transform& container = root.transform();
    const Finder inside = [&container](int32_t target, const pipeManager&) {
        return Utility::idFindInsideSC(target, container);
    };
    for (engine::Transform* child : container.children())
        if (pipeManager* node = child->gameObject().GetComponent<pipeManager>()) PointPipesOf(*node, inside);
}

void UpdateAllPipeManagerData() {
    // Reads pipe targets and attachments, so both must be final before this runs.
    for (pipeManager* node : NodesOfAllParts()) node->UpdateConnectedPipeManagers();
}

void TurnOldSideSeparators(const engine::Transform& container) {
    for (engine::Transform* child : container.children()) {
        if (child->gameObject().name() != "SideSeparator") continue;
        // The order matters: the second turn is about the y axis as already moved by the first. A
        // repeated call turns the parts again.
        child->Rotate(engine::Vector3::right(), 90.0f, engine::Space::Self);
        child->Rotate(engine::Vector3::up(), 90.0f, engine::Space::Self);
    }
}

}  // namespace orvanta

#include "game/vehicle/Utility.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <queue>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/vehicle/DesignRecord.h"
#include "game/vehicle/Part.h"

namespace orvanta {
namespace {

std::vector<Part*> AllParts() {
    std::vector<Part*> parts;
    for (engine::GameObject* object : engine::World::current().FindGameObjectsWithTag(kPartTag))
        if (Part* part = object->GetComponent<Part>()) parts.push_back(part);
    return parts;
}

// Identifier to part over all parts; a later part with the same identifier replaces an earlier one.
std::unordered_map<int32_t, Part*> IdentifierMap() {
    std::unordered_map<int32_t, Part*> map;
    for (Part* part : AllParts()) map[part->id] = part;
    return map;
}

Part* Lookup(const std::unordered_map<int32_t, Part*>& map, int32_t id) {
    const auto found = map.find(id);
    return found == map.end() ? nullptr : found->second;
}

// A new list: the old entries in order, less every one equal to id.
void RemoveId(std::vector<int32_t>& list, int32_t id) {
    std::vector<int32_t> kept;
    kept.reserve(list.size());
    for (int32_t entry : list)
        if (entry != id) kept.push_back(entry);
    list = std::move(kept);
}

void AddIfAbsent(std::vector<int32_t>& list, int32_t id) {
    if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}

bool IsFirstChildOfContainer(const Part& part) {
    const engine::Transform* container = part.transform().parent();
    return container && container->childCount() > 0 && &container->GetChild(0) == &part.transform();
}

}  // namespace

int32_t Utility::generateID() {
    const std::vector<Part*> parts = AllParts();
    const std::size_t n = parts.size();
    if (n == 1) return 1;
    std::unordered_set<int32_t> taken;
    for (const Part* part : parts) taken.insert(part->id);
    int32_t candidate = 1;
    for (std::size_t test = 0; test < n + 1 && taken.count(candidate) != 0; ++test) ++candidate;
    return candidate;
}

engine::GameObject* Utility::idFind(int32_t id) {
    for (Part* part : AllParts())
        if (part->id == id) return &part->gameObject();
    return nullptr;
}

engine::GameObject* Utility::idFindInsideSC(int32_t id, const engine::Transform& container) {
    for (engine::Transform* child : container.children())
        if (const Part* part = child->gameObject().GetComponent<Part>(); part && part->id == id)
            return &child->gameObject();
    return nullptr;
}

void Utility::idConnect(engine::GameObject& a, engine::GameObject& b) {
    Part* pa = a.GetComponent<Part>();
    Part* pb = b.GetComponent<Part>();
    if (!pa || !pb || pa->id == pb->id) return;
    AddIfAbsent(pa->id_connected, pb->id);
    AddIfAbsent(pb->id_connected, pa->id);
    pa->id_father = pb->id;
}

void Utility::idDisconnect(engine::GameObject& a, engine::GameObject& b) {
    Part* pa = a.GetComponent<Part>();
    Part* pb = b.GetComponent<Part>();
    if (!pa || !pb || pa->id == pb->id) return;
    RemoveId(pa->id_connected, pb->id);
    RemoveId(pb->id_connected, pa->id);
}

void Utility::idDisconnectAll(engine::GameObject& object) {
    Part* part = object.GetComponent<Part>();
    if (!part || part->id_connected.empty()) return;
    for (const int32_t neighbourId : std::vector<int32_t>(part->id_connected)) {
        engine::GameObject* found = idFind(neighbourId);
        Part* neighbour = found ? found->GetComponent<Part>() : nullptr;
        if (!neighbour || neighbour == part) continue;
        RemoveId(neighbour->id_connected, part->id);
        if (neighbour->id_father == part->id) neighbour->id_father = -1;
    }
    part->id_connected = {};
    part->id_father = -1;
}

void Utility::idDisconnectNonChildren(engine::GameObject& object) {
    Part* part = object.GetComponent<Part>();
    if (!part || part->id_connected.empty()) return;
    const auto map = IdentifierMap();
    std::vector<Part*> cut;
    for (const int32_t neighbourId : part->id_connected)
        if (Part* neighbour = Lookup(map, neighbourId); neighbour && neighbour->id_father != part->id)
            cut.push_back(neighbour);
    for (Part* neighbour : cut) {
        const int32_t neighbourId = neighbour->id;
        RemoveId(part->id_connected, neighbourId);
        if (neighbour != part) RemoveId(neighbour->id_connected, part->id);
    }
}

void Utility::AssignIdFathers(engine::GameObject& rootObject) {
    Part* root = rootObject.GetComponent<Part>();
    if (!root) return;
    root->id_father = -1;
    const auto map = IdentifierMap();
    // Depth first, with an explicit stack so a long chain of parts cannot exhaust the call stack:
    // each frame is a part and the next position in its list.
    std::vector<std::pair<Part*, std::size_t>> stack{{root, 0}};
    while (!stack.empty()) {
        auto& [current, next] = stack.back();
        if (next >= current->id_connected.size()) {
            stack.pop_back();
            continue;
        }
        Part* neighbour = Lookup(map, current->id_connected[next++]);
        if (!neighbour || neighbour->id_father > 0 || IsFirstChildOfContainer(*neighbour)) continue;
        neighbour->id_father = current->id;
        stack.emplace_back(neighbour, 0);
    }
}

std::vector<engine::Transform*> Utility::FindConnectedTransformsWithinHeritage(int32_t id) {
    std::vector<engine::Transform*> result;
    const auto map = IdentifierMap();
    Part* start = Lookup(map, id);
    if (!start) return result;
    std::unordered_set<const Part*> visited{start};
    std::vector<std::pair<Part*, std::size_t>> stack{{start, 0}};
    while (!stack.empty()) {
        auto& [current, next] = stack.back();
        if (next >= current->id_connected.size()) {
            stack.pop_back();
            continue;
        }
        Part* neighbour = Lookup(map, current->id_connected[next++]);
        if (!neighbour || neighbour->id_father != current->id || visited.count(neighbour) != 0) continue;
        visited.insert(neighbour);
        result.push_back(&neighbour->transform());
        stack.emplace_back(neighbour, 0);
    }
    return result;
}

// The sections grow as a pass-by-pass search would grow them: each round starts a section from
// the first entry whose id is not taken yet, then sweeps the entries in order again and again,
// each entry joining when it lists an id already in the section, until a sweep adds nothing. An
// id is taken by the first entry of it that joins; the entries that repeat it never join and keep
// section 0. Rather than sweeping, this keeps for every waiting entry the moment (sweep, index) of
// the first visit after one of its listed ids joined, and lets entries join in the order of those
// moments, so each entry and each listed id is handled once: the time grows with the design's
// size whatever its shape (a design of many entries sharing one id, or one chain listed
// backwards, took time quadratic in its parts with real sweeps).
std::vector<int32_t> Utility::findSections(const SavedRocket& record) {
    const std::size_t n = record.Parts.size();
    std::vector<int32_t> sections(n, 0);
    // The entries that list each id.
    std::unordered_map<int32_t, std::vector<std::size_t>> listedBy;
    for (std::size_t i = 0; i < n; ++i)
        for (int32_t id : record.Parts[i].id_connected) listedBy[id].push_back(i);
    std::unordered_set<int32_t> taken;
    // When an entry joins: sweep number, then index. Entries join in that order.
    using Moment = std::pair<std::size_t, std::size_t>;
    std::priority_queue<Moment, std::vector<Moment>, std::greater<>> waiting;
    std::vector<std::size_t> roundOfVisit(n, 0);  // 1 + the round an entry already waits in, or 0
    int32_t section = 0;
    std::size_t seed = 0;
    for (std::size_t round = 1; round <= n; ++round, ++section) {
        while (seed < n && taken.count(record.Parts[seed].id) != 0) ++seed;
        if (seed == n) break;  // only repeats of taken ids are left: later rounds take nothing
        waiting.push({0, seed});
        while (!waiting.empty()) {
            const auto [sweep, i] = waiting.top();
            waiting.pop();
            const int32_t id = record.Parts[i].id;
            if (!taken.insert(id).second) continue;
            sections[i] = section;
            const auto listing = listedBy.find(id);
            if (listing == listedBy.end()) continue;
            for (std::size_t other : listing->second) {
                if (taken.count(record.Parts[other].id) != 0 || roundOfVisit[other] == round) continue;
                // Visited later in this sweep, or early in the next one. The first listed id to
                // join gives the earliest visit, so an entry is queued once per round.
                roundOfVisit[other] = round;
                waiting.push({other > i ? sweep : sweep + 1, other});
            }
            listedBy.erase(listing);
        }
    }
    return sections;
}

void Utility::checkAllOccupationStates() {
    engine::GameObject* construction = engine::World::current().Find(kConstructionName);
    if (!construction) return;
    for (engine::Transform* child : construction->transform().children())
        if (Part* part = child->gameObject().GetComponent<Part>()) part->CheckOccupationState();
}

std::array<engine::Vector3, 3> Utility::DirectionVectors(const engine::Vector3& direction) {
    const engine::Vector3 v = direction.normalized();
    const float theta = std::atan2(v.x, v.z);
    const float s = std::sqrt(std::max(0.0f, 1.0f - v.y * v.y));
    return {engine::Vector3{-std::cos(theta), 0.0f, std::sin(theta)},
            engine::Vector3{-v.y * std::sin(theta), s, -v.y * std::cos(theta)}, v};
}

void SpaceCraftUtility::idDisconnectAll(engine::GameObject& object) {
    Part* part = object.GetComponent<Part>();
    if (!part || part->id_connected.empty()) return;
    if (const engine::Transform* container = object.transform().parent())
        for (engine::Transform* child : container->children())
            if (Part* other = child->gameObject().GetComponent<Part>()) RemoveId(other->id_connected, part->id);
    part->id_connected = {};
}

}  // namespace orvanta

/*
 * Keeps edits of the vehicle under construction as before-and-after part records and replays them
 * in either direction. RecordAction pushes an action onto undoStack and drops whatever could still
 * be redone; Undo and Redo take an action from one stack, hand it to Apply and push it onto the
 * other. Apply changes the scene: it removes parts, updates or creates others, then restores the
 * root's place before fairings and pipes are refreshed. Update keeps the two buttons in step with
 * the stacks.
 */
#include "game/assembly/UndoRedoManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/assembly/ConstructionHandler.h"
#include "game/flight/StagingParts.h"
#include "game/vehicle/AssemblyBuilder.h"
#include "game/vehicle/BuildData.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/Utility.h"
#include "game/vehicle/VehicleLinks.h"

namespace orvanta {
namespace {

bool HasId(const std::vector<Parts>& list, int32_t id) {
    return std::any_of(list.begin(), list.end(), [id](const Parts& p) { return p.id == id; });
}

}  // namespace

void Action::Add(std::optional<std::vector<Parts>>& list, const Parts& record) {
    if (!list) list.emplace();
    if (!HasId(*list, record.id)) list->push_back(record);
}

// A part that idFind no longer finds gets no record, so it stays on the initial side only. Apply
// reads that as a deletion when it goes forwards and builds the part again when it goes back.
void Action::UpdateFinalParts() {
    if (!initialParts) return;
    if (!finalParts) finalParts.emplace();
    for (const Parts& record : *initialParts) {
        if (HasId(*finalParts, record.id)) continue;
        if (engine::GameObject* part = Utility::idFind(record.id)) finalParts->push_back(serializeDataFromPart(*part));
    }
}

void UndoRedoManager::RecordAction(const std::optional<std::vector<Parts>>& initialParts,
                                   const std::optional<std::vector<Parts>>& finalParts) {
    Action action;
    action.initialParts = initialParts;
    action.finalParts = finalParts;
    // Both root ids are still 0 here, so Apply leaves the order of the parts alone for such an
    // action.
    RecordAction(action);
}

void UndoRedoManager::RecordAction(const Action& action) {
    if (!action.initialParts || !action.finalParts || (action.initialParts->empty() && action.finalParts->empty())) return;
    if (undoStack.size() >= kDepth) undoStack.erase(undoStack.begin());
    undoStack.push_back(action);
    // The undone actions lead on from a state this edit has replaced, so they can't be replayed
    // after it.
    redoStack.clear();
}

int32_t UndoRedoManager::RootId() {
    const engine::GameObject* construction = engine::World::current().Find(kConstructionName);
    if (!construction || construction->transform().childCount() == 0) return 0;
    const Part* root = construction->transform().GetChild(0).gameObject().GetComponent<Part>();
    return root ? root->id : 0;
}

void UndoRedoManager::Undo() {
    if (undoStack.empty()) return;
    Action action = std::move(undoStack.back());
    undoStack.pop_back();
    Apply(action, false);
    // Pushed directly, because RecordAction would clear the other actions waiting to be redone.
    redoStack.push_back(std::move(action));
}

void UndoRedoManager::Redo() {
    if (redoStack.empty()) return;
    Action action = std::move(redoStack.back());
    redoStack.pop_back();
    Apply(action, true);
    undoStack.push_back(std::move(action));
}

void UndoRedoManager::CleanAllStacks() {
    undoStack.clear();
    redoStack.clear();
}

void UndoRedoManager::Apply(const Action& action, bool forwards) {
    if (!action.initialParts || !action.finalParts) return;
    const std::vector<Parts>& from = forwards ? *action.initialParts : *action.finalParts;
    const std::vector<Parts>& to = forwards ? *action.finalParts : *action.initialParts;
    // Parts on the side being left only did not exist on the side being restored.
    for (const Parts& record : from)
        if (!HasId(to, record.id))
            if (engine::GameObject* part = Utility::idFind(record.id)) DestroyPart(*part);
    if (partsList) {
        const AssemblyBuilder builder(*partsList, highlightMaterial);
        for (const Parts& record : to) builder.UpdateOrCreatePart(record);
    }
    engine::GameObject* construction = world().Find(kConstructionName);
    const int32_t root = forwards ? action.finalRoot : action.initialRoot;
    // Has to follow the loop above: a root that had been deleted exists again only once its record
    // is rebuilt.
    if (engine::GameObject* part = root > 0 ? Utility::idFind(root) : nullptr) part->transform().SetAsFirstSibling();
    if (construction) UpdateFairings(*construction);
    connectPipes();
    if (ConstructionHandler* editor = ConstructionHandler::Find()) editor->RefreshFairingVisibility();
    ConstructionHandler::UpdateMainRocketParts();
}

void UndoRedoManager::Update() {
    if (UndoButton) UndoButton->SetActive(!undoStack.empty());
    if (RedoButton) RedoButton->SetActive(!redoStack.empty());
}

}  // namespace orvanta

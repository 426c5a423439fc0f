#pragma once
// The undo history of the assembly building. It stores no commands: each step is a pair of
// snapshots, the design records of every part an edit touched, taken before and after it. Undo
// puts the records taken before back, redo those taken after; a part on one side only is
// destroyed or built again. Held in memory by UndoRedoManager on the editor object.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/vehicle/DesignRecord.h"

namespace engine {
class GameObject;
class Material;
}  // namespace engine

namespace orvanta {

class PartsList;

// One finished edit. A part deleted by it has no entry in finalParts, a part created by it none
// in initialParts; each list holds at most one record per id (the first one given).
struct Action {
    std::optional<std::vector<Parts>> initialParts;
    std::optional<std::vector<Parts>> finalParts;
    // The id of the first part of "Construction" (the main vehicle's root) before and after the
    // edit, 0 for none: a root that is deleted and then built again is put first again.
    int32_t initialRoot = 0, finalRoot = 0;

    void AddToInitialParts(const Parts& record) { Add(initialParts, record); }
    void AddToFinalParts(const Parts& record) { Add(finalParts, record); }
    // Every part of initialParts without a final record that still exists gets its current one.
    void UpdateFinalParts();

private:
    static void Add(std::optional<std::vector<Parts>>& list, const Parts& record);
};

class UndoRedoManager : public engine::Component {
public:
    static constexpr size_t kDepth = 20;

    std::vector<Action> undoStack, redoStack;  // top is the back
    engine::Ref<engine::GameObject> UndoButton, RedoButton;
    // What recreated parts are built with.
    std::shared_ptr<const PartsList> partsList;
    std::shared_ptr<const engine::Material> highlightMaterial;

    // Ignored when either list is missing or both are empty. Drops the oldest action beyond 20
    // and empties the redo stack.
    void RecordAction(const std::optional<std::vector<Parts>>& initialParts,
                      const std::optional<std::vector<Parts>>& finalParts);
    // The same, keeping the roots the action names.
    void RecordAction(const Action& action);
    // The id of the assembly area's first part, 0 when it is empty.
    static int32_t RootId();
    void Undo();
    void Redo();
    void CleanAllStacks();

    void Update() override;

private:
    void Apply(const Action& action, bool forwards);
};

}  // namespace orvanta

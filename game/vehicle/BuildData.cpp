/*
 * Reads live parts into records without changing the objects. Both whole-design functions build on
 * serializeDataFromPart, which in turn uses PipingOf, but they treat unsuitable objects
 * differently: VehicleToBuildData gives up on the whole design, while ConstructionToBuildData
 * skips them.
 */
#include "game/vehicle/BuildData.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/pipeManager.h"

namespace orvanta {

Parts serializeDataFromPart(const engine::GameObject& object) {
    Parts record;
    record.name = object.name();
    const Part* part = object.GetComponent<Part>();
    // Without a Part the record keeps its defaults, such as id 0, which no real part has.
    if (part) {
        record.id = part->id;
        record.id_father = part->id_father;
        record.id_connected = part->id_connected;
        record.state = part->currentState;
    }
    record.pos = object.transform().localPosition();
    record.rot = object.transform().localEulerAngles();
    if (part && (part->TankColor || part->AdaptMesh))
        record.pctm.push_back({part->Width, part->Height, part->Depth, part->TankPaint});
    if (const pipeManager* node = object.GetComponent<pipeManager>()) {
        record.piping.push_back(PipingOf(*node));
        // Any node gets a piping entry, but only a tank gets a fluid entry, so both lists hold at
        // most one.
        if (node->typeOfTank) record.fluid.push_back(node->fluidContent);
    }
    return record;
}

Piping PipingOf(const pipeManager& node) {
    // pipe_type and pipe_radius stay empty.
    Piping piping;
    piping.originPipeEnd_id = node.originPipeEnd_id.ToList();
    piping.originPipeEnd_pipemanager_id = node.originPipeEnd_pipemanager_id.ToList();
    piping.endPipeOrigin_id = node.endPipeOrigin_id.ToList();
    piping.endPipeOrigin_pipemanager_id = node.endPipeOrigin_pipemanager_id.ToList();
    return piping;
}

std::optional<SavedRocket> VehicleToBuildData(const engine::GameObject& root) {
    SavedRocket design;
    design.name = root.name();
    for (const engine::Transform* child : root.transform().children()) {
        // One child without a Part discards the records already gathered; a root with no children
        // still yields a design, with an empty part list.
        if (!child->gameObject().GetComponent<Part>()) return std::nullopt;
        design.Parts.push_back(serializeDataFromPart(child->gameObject()));
    }
    return design;
}

SavedRocket ConstructionToBuildData(const engine::GameObject& construction, const std::string& name) {
    SavedRocket design;
    design.name = name;
    for (const engine::GameObject* object : construction.world().FindGameObjectsWithTag(kPartTag)) {
        const Part* part = object->GetComponent<Part>();
        // The tag search covers the world, so the parent test is what excludes parts of other
        // vehicles and nested ones.
        if (part && part->isPartOfMainRocket && object->transform().parent() == &construction.transform())
            design.Parts.push_back(serializeDataFromPart(*object));
    }
    return design;
}

}  // namespace orvanta

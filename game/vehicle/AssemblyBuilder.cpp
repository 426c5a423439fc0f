/*
 * Rebuilds a part in a fixed order: find or instantiate the object, place it, copy the record's
 * identity into its Part, set up the highlight, then paint, size and finally pipes and fluid. The
 * same path serves new and existing parts, so each step overwrites or reuses what is there rather
 * than adding to it.
 */
#include "game/vehicle/AssemblyBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/PartsList.h"
#include "game/vehicle/RecordValues.h"
#include "game/vehicle/Utility.h"
#include "game/vehicle/VehicleLinks.h"
#include "game/vehicle/pipeManager.h"

namespace orvanta {

// The catalogue is held by reference and must outlive the builder; the highlight material is
// shared.
AssemblyBuilder::AssemblyBuilder(const PartsList& catalogue, std::shared_ptr<const engine::Material> highlight)
    : catalogue_(catalogue), highlight_(std::move(highlight)) {}

engine::GameObject* AssemblyBuilder::UpdateOrCreatePart(const Parts& record) const {
    engine::World& world = engine::World::current();
    engine::GameObject* construction = world.Find(kConstructionName);
    if (!construction) {
        engine::Log::Error("Cannot build part \"" + record.name + "\": the scene has no \"Construction\"");
        return nullptr;
    }
    // Also returns null: with no entries, the indexing below would have nothing to instantiate.
    if (catalogue_.count() == 0) {
        engine::Log::Error("Cannot build part \"" + record.name + "\": the part catalogue is empty");
        return nullptr;
    }
    const int32_t type = catalogue_.IndexOf(record.name);
    engine::GameObject* object = Utility::idFind(record.id);
    if (!object) object = &catalogue_.Parts[static_cast<size_t>(type)].Instantiate(&construction->transform());

    engine::Transform& t = object->transform();
    t.setLocalPosition(record.pos);
    t.setLocalEulerAngles(record.rot);
    object->setName(record.name);
    object->setLayer(kPartLayer);

    Part* part = object->GetComponent<Part>();
    // An object without a Part is still returned, but only with its pose, name and layer set.
    if (!part) return object;
    // A separate copy lets one part's highlight change without touching the others; with no
    // highlight given, a default material stands in.
    part->IndividualHighlight = highlight_ ? std::make_shared<engine::Material>(*highlight_)
                                           : std::make_shared<engine::Material>();
    part->id = record.id;
    part->id_connected = record.id_connected;
    part->id_father = record.id_father;
    part->type = type;
    part->currentState = record.state;

    if (t.childCount() > 0) {
        engine::GameObject& child0 = t.GetChild(0).gameObject();
        if (const auto* collider = child0.GetComponent<engine::MeshCollider>()) {
            auto* filter = child0.GetComponent<engine::MeshFilter>();
            // Added only when absent, so updating the same part repeatedly does not pile up
            // filters or renderers.
            if (!filter) filter = &child0.AddComponent<engine::MeshFilter>();
            filter->setSharedMesh(MeshOfCollider(*collider));
            auto* renderer = child0.GetComponent<engine::MeshRenderer>();
            if (!renderer) renderer = &child0.AddComponent<engine::MeshRenderer>();
            renderer->setSharedMaterial(part->IndividualHighlight);
        }
    }

    pipeManager* node = object->GetComponent<pipeManager>();
    if (node) node->StartPipe();

    if (!record.pctm.empty() && part->colorable) {
        const int32_t paint = PaintOf(record, record.pctm.front(), catalogue_);
        part->SetColor(paint, catalogue_.Paint(paint));
    }
    ResizeFromRecord(record, *part);

    if (node && !record.piping.empty()) {
        // Links are copied after StartPipe has run on the node. The volume is read after
        // ResizeFromRecord, so it reflects any change the resize made, and updateMass comes last
        // to see the new volume.
        CopyPipeLinks(record, record.piping.front(), *node);
        // Tanks are full in the assembly building, whatever the record holds.
        node->fluidContent.volume = part->actualVolume;
        node->updateMass();
    }
    return object;
}

}  // namespace orvanta

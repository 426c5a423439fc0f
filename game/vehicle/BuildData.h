#pragma once
// Design records made from live part objects: one part, a whole spacecraft, or the main vehicle
// of the assembly building. A record is a snapshot: it shares no list with the objects.
#include <optional>
#include <string>

#include "game/vehicle/DesignRecord.h"

namespace engine {
class GameObject;
}

namespace orvanta {

class pipeManager;

// The record of one part object (which carries a Part). Positions and angles are relative to the
// part's parent object; size and paint are written for parts with a paint renderer or a resizable
// mesh, pipe links for parts with a fuel-flow node, and the content of a tank as it is now.
Parts serializeDataFromPart(const engine::GameObject& part);

// The pipe links of a fuel-flow node as a record: one entry per origin and per end point. The
// node of a catalogue entry gives them all free, as a new part's record holds them.
Piping PipingOf(const pipeManager& node);

// The record of a spacecraft: named after its root, one entry per direct child in child order.
// `version_number` is left empty for the caller. Nothing when a child carries no Part (the caller
// then writes nothing).
std::optional<SavedRocket> VehicleToBuildData(const engine::GameObject& root);

// The design of the assembly building: every part (in the order the world lists parts) that is a
// direct child of the assembly area and belongs to the main vehicle; loose parts are left out.
// Named `name`, with `version_number` left empty.
SavedRocket ConstructionToBuildData(const engine::GameObject& construction, const std::string& name);

}  // namespace orvanta

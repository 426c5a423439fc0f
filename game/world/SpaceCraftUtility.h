#pragma once
// The world record of a live spacecraft: the half of the spacecraft helpers that needs the world's
// records and the vehicle body (the flight half, SpaceCraftUtility, is in game/vehicle/Utility.h).
#include "engine/core/GameObject.h"
#include "game/world/SpaceCraftRecord.h"

namespace orvanta {

// The world record of a spacecraft root (which carries the vehicle body PartGravity): its id,
// launch id, state, position and velocity relative to the nearest planet, the root's angles, the
// apsides of its orbit (0 when they are not finite: no orbit), its name, the nearest planet's
// name, its throttle and a copy of its accomplishments. A root without a vehicle body gives only
// the name and the angles.
SpaceCrafts SpaceCraftToData(const engine::GameObject& sc);

}  // namespace orvanta

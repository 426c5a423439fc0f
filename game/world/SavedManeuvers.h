#pragma once
// The planned burns of the world's spacecraft: the focused vehicle's node (ManeuverPlan,
// game/flight) goes into its record when the world is saved and comes back from it when the
// flight opens on it or the focus moves to it; a record's node counts down with the record's time.
#include <optional>

#include "game/world/SpaceCraftRecord.h"

namespace orvanta {

// ManeuverPlan's node as a record, or none without a node.
std::optional<SavedManeuver> PlanToRecord();
// ManeuverPlan takes the record's node (cleared when it has none), for spacecraft `record.id`.
void PlanFromRecord(const SpaceCrafts& record);
// The record's state moved on by `seconds`: so does its node's time.
void CountDownNode(SpaceCrafts& record, double seconds);

}  // namespace orvanta

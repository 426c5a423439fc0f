/*
 * Carries a planned burn between ManeuverPlan's live node and a spacecraft record: PlanToRecord
 * copies it out, PlanFromRecord restores or clears it, and CountDownNode lowers the time stored in
 * a record.
 */
#include "game/world/SavedManeuvers.h"

#include <cmath>
#include <string>

#include "engine/platform/Log.h"
#include "game/flight/ManeuverPlan.h"

namespace orvanta {

std::optional<SavedManeuver> PlanToRecord() {
    if (!ManeuverPlan::node) return std::nullopt;
    const ManeuverNode& node = *ManeuverPlan::node;
    SavedManeuver saved;
    saved.seconds_to_node = node.secondsToNode;
    saved.prograde = node.prograde;
    saved.normal = node.normal;
    saved.radial = node.radial;
    saved.planned_velocity = ManeuverPlan::plannedVelocity;
    return saved;
}

void PlanFromRecord(const SpaceCrafts& record) {
    if (!record.maneuver) {
        ManeuverPlan::Clear();
        return;
    }
    const SavedManeuver& saved = *record.maneuver;
    // Infinity is refused as well as NaN, and one bad value drops the whole node. The plan is
    // cleared too, so no earlier node stays behind.
    if (!std::isfinite(saved.seconds_to_node) || !std::isfinite(saved.prograde) || !std::isfinite(saved.normal) ||
        !std::isfinite(saved.radial) || !saved.planned_velocity.isFinite()) {
        engine::Log::Warning("Spacecraft " + std::to_string(record.id) +
                             ": its planned burn has a number that is not a number; the node is dropped");
        ManeuverPlan::Clear();
        return;
    }
    ManeuverNode node;
    node.secondsToNode = saved.seconds_to_node;
    node.prograde = saved.prograde;
    node.normal = saved.normal;
    node.radial = saved.radial;
    ManeuverPlan::Restore(node, saved.planned_velocity, record.id);
}

void CountDownNode(SpaceCrafts& record, double seconds) {
    // A node 90 s ahead stands at 30 after 60 s; the time is not held at zero and goes negative
    // once passed.
    if (record.maneuver) record.maneuver->seconds_to_node -= seconds;
}

}  // namespace orvanta

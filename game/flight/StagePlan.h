#pragma once
// The stages of a vehicle as the stage button will fire them, and what each can do: its mass at
// ignition and at burn-out, its delta-v, thrust-to-weight and burn time. The assembly building's
// stage panel, the flight display and orvanta-tool stages all read the same plan.
//
// The plan follows the flight's own rules, read from the parts as built:
// - stages fire from the bottom up, one catalogue kind at one height (within 0.3 m) at a time, as
//   RocketController::FindNextStage picks them, each member moved on by the part's state rule;
// - a stage separator detaches the parts it releases and a fairing everything but its joined
//   pieces; the vehicle keeps the section of its main part (the highest command part, else the
//   first part), the rest is dropped;
// - an engine draws from the nodes of the parts it is attached to, every source asked for the full
//   demand (two fed sources burn twice the propellant for the same push); tanks that share their
//   content (through pipes or by being attached, same propellant) drain together as one pool;
// - liquid engines run at full throttle (power 10) and shut down once nothing feeds them; a solid
//   booster burns at power 1 and cannot stop;
// - after a stage is fired, everything lit burns until no lit engine gets propellant, and only then
//   is the next stage fired.
// Delta-v is the rocket equation over each interval in which the set of fed engines stays the same:
// dv = (F / mdot) ln(m0 / m1). The specific impulse reported is F / (mdot g0) with standard gravity
// g0 = 9.80665 m/s^2. Engines are taken to push along the vehicle's axis; propellers (no thrust out of
// the air) are not counted. The flight holds the outside pressure at 0, so an engine's thrust is the
// same at a surface and in vacuum: the two thrust-to-weight ratios differ by the weight only (the
// chosen body's surface gravity, and g0).
#include <string>
#include <vector>

namespace engine {
class Transform;
}

namespace orvanta {

struct BodyDefinition;

inline constexpr double kStandardGravity = 9.80665;  // m/s^2, g0 of the specific impulse
inline constexpr const char* kPlanHomeBody = "Earth";  // the body the weights are taken at by default

// The gravity at a body's surface as the flight pulls (its gravitational parameter over R^2), m/s^2.
double PlanSurfaceGravity(const BodyDefinition& body);

struct PlannedStage {
    int number = 0;            // 1 for the first stage fired
    std::string partName;      // the catalogue kind fired
    int partCount = 0;         // how many of it
    double ignitionMass = 0;   // kg, after the stage's separations
    double burnoutMass = 0;    // kg, when nothing lit gets propellant any more
    double thrust = 0;         // N, of the engines lit at ignition
    double deltaV = 0;         // m/s
    double burnTime = 0;       // s
    double isp = 0;            // s, delta-v over g0 ln(m0/m1); 0 without a burn
    double twrSurface = 0;     // thrust over the ignition weight at the chosen body's surface
    double twrVacuum = 0;      // thrust over the ignition weight at g0
};

struct StagePlan {
    std::vector<PlannedStage> stages;
    double totalDeltaV = 0;    // m/s
    double totalBurnTime = 0;  // s
    double launchMass = 0;     // kg, before the first stage
};

// The plan for the vehicle made of `parts` (the part objects, all children of one vehicle or of
// the assembly area); parts not attached to the main part's section are left out. The parts are
// only read. surfaceGravity in m/s^2.
StagePlan PlanStages(const std::vector<const engine::Transform*>& parts, double surfaceGravity);

// The same for every direct child of a vehicle that carries a part.
StagePlan PlanVehicleStages(const engine::Transform& vehicle, double surfaceGravity);

// How long the stages burn, at full throttle from now and one after another, to give `deltaV`
// (m/s): whole stages, then the part of the next one by the rocket equation at its own specific
// impulse and mass flow. `enough` is false when the plan holds less; `seconds` is then the time
// of all it holds.
struct BurnTimeEstimate {
    double seconds = 0;
    bool enough = true;
};
BurnTimeEstimate PlanBurnTime(const StagePlan& plan, double deltaV);

}  // namespace orvanta

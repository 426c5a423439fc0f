#pragma once
// The planner's launch step: the chosen design and launch site, kept for the whole run, and the
// writing of a new spacecraft into the persistent world. The design is copied, as it is, to
// Worlds/DefaultWorld/SpaceCrafts/<id>.build, and a record standing at the site ("Landed",
// throttle 8, focused) is added to World.info, after clearing spacecraft parked within 100 m of
// the site. Nothing is written when the design is missing or a file cannot be written.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/ProcessState.h"
#include "engine/platform/Result.h"
#include "game/world/CallLaunch.h"

namespace orvanta {

class PlannerLaunch {
public:
    static inline std::string launchLocationName = "Alcantara";
    static inline std::optional<std::string> rocketName;
    static inline bool rocketIsPersistent = false;

    // The launch of rocketName from launchLocationName (the last site of that name in the game's
    // site table); an error for no design, an unknown site, a missing design or a failed write.
    static engine::Result<int32_t> Generate();

    // The slots of CallLaunch::launchStep, served by this launch step.
    static CallLaunch::LaunchStep Step();

    static constexpr double kPadRadius = 100.0;  // m

private:
    static inline const bool processStateTracked_ =
        engine::ProcessState::Track(launchLocationName, rocketName, rocketIsPersistent);
};

}  // namespace orvanta

#pragma once
// The launch step, on the flight scene's "Spacecrafts": turns a saved design into a new
// spacecraft of the persistent world, standing at a launch site. It builds no objects: it writes
// a copy of the design, lowered or raised onto the ground, to the world's SpaceCrafts/ folder and
// a new record, focused, into World.info; the flight scene then builds it when it opens.
//
// What to launch and where are process-wide: the planner's design list and the site buttons set
// them, a loaded world brings back the last launch's choice.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ProcessState.h"
#include "engine/platform/Result.h"
#include "game/orbits/OrvantaPlanets.h"
#include "game/vehicle/DesignRecord.h"
#include "game/world/WorldRecord.h"

namespace orvanta {

class PartsList;

class RocketGenerator : public engine::Component {
public:
    // --- process-wide; they survive scene changes -----------------------------------------
    // The chosen launch site.
    static inline std::string launchLocationName = "Alcantara";
    // The design to launch; "Persistent" for the assembly building's working copy; none until
    // one is chosen.
    static inline std::optional<std::string> rocketName;
    // The design is the working copy Rockets/Persistent/Persistent.build.
    static inline bool rocketIsPersistent = false;

    // --- scene data -------------------------------------------------------------------------
    std::shared_ptr<const PartsList> partsList;  // the catalogue, for the parts' heights
    const OrvantaPlanets* pl = nullptr;          // the planet catalogue with the launch sites

    // Launches `rocketName` from the site named `launchLocationName` (the last site of that name
    // in the planet catalogue; an empty site when none has it). Nothing happens without a
    // `rocketName` (the result is then 0). Otherwise the result of GenerateRocket.
    engine::Result<int32_t> Generate();

    // Writes the new spacecraft for the design `buildname` (the working copy when `ispersistent`)
    // at the site `l`, and returns its id. Spacecraft standing within 100 m of the site on its
    // planet are taken off the world (their files stay). When the design does not exist, or a
    // file cannot be read or written, the error says which file and why, is logged, and the
    // world is left as it was: World.info is only written after the design copy is.
    engine::Result<int32_t> GenerateRocket(const std::string& buildname, const LaunchLocation& l, bool ispersistent);

    // The highest spacecraft id of the world plus 1; 1 for a world without spacecraft.
    static int32_t WorldNextSpacecraftID(const World& dw);

    // Moves every part of the design up or down by the same amount so that the lowest bottom of
    // a part (its `pos.y` less its catalogue template's half-height `Height`) stands at 0; parts
    // the catalogue does not know are moved along but do not count. A design without a known part
    // stays as it is. Returns the same record.
    SavedRocket& adjustToBaseHeight(SavedRocket& sr) const;

    // Spacecraft within this distance of the site on the site's planet are cleared off the pad.
    static inline constexpr double kPadRadius = 100.0;  // m

private:
    static inline const bool processStateTracked_ =
        engine::ProcessState::Track(launchLocationName, rocketName, rocketIsPersistent);
};

}  // namespace orvanta

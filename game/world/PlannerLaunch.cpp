/*
 * Turns the chosen design and site into a landed spacecraft in the world file. Step hands out
 * functions that set and read the static choice, and Generate acts on it. Generate checks the
 * design, site and world first, changes a world held in memory, writes the design copy, and writes
 * World.info last, so an error before that last write leaves World.info untouched.
 */
#include "game/world/PlannerLaunch.h"

#include <algorithm>
#include <filesystem>

#include "engine/math/Quaternion.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "game/content/LaunchSites.h"
#include "game/vehicle/DesignRecord.h"
#include "game/world/RocketSave.h"
#include "game/world/WorldInfo.h"

namespace orvanta {

engine::Result<int32_t> PlannerLaunch::Generate() {
    if (!rocketName) return engine::Error{"no design is chosen"};
    std::optional<LaunchLocation> site;
    for (const LaunchLocation& l : GameLaunchSites())
        if (l.name == launchLocationName) site = l;
    if (!site) return engine::Error{"there is no launch site named \"" + launchLocationName + "\""};

    // The working copy has a fixed path; any other name goes through DesignPath, which yields
    // nothing for a name that cannot be used.
    const std::optional<std::filesystem::path> designPath =
        rocketIsPersistent ? std::optional(DesignFiles::PersistentPath()) : DesignFiles::DesignPath(*rocketName);
    if (!designPath) return engine::Error{"\"" + *rocketName + "\" cannot name a design"};
    auto design = ReadDesign(*designPath);
    if (!design) return engine::Error{"the design " + designPath->string() + " cannot be read: " + design.error()};

    World world;
    std::error_code error;
    if (std::filesystem::exists(WorldInfoPath(), error)) {
        auto read = ReadWorldInfo();
        // A world that cannot be read is never replaced by a launch.
        if (!read) return engine::Error{"the world " + WorldInfoPath().string() + " cannot be read: " + read.error()};
        world = std::move(read.value());
    }
    // Taken before the pad is cleared, so a removed spacecraft's id still counts: with ids 3 and 7
    // the new one is 8, even if 7 is cleared below.
    int32_t id = 1;
    for (const SpaceCrafts& craft : world.spacecrafts) id = std::max(id, craft.id + 1);
    // Both conditions must hold, and a spacecraft at exactly kPadRadius is cleared too.
    std::erase_if(world.spacecrafts, [&](const SpaceCrafts& craft) {
        return craft.reference_planet == site->planet_name && (craft.position - site->position).magnitude() <= kPadRadius;
    });

    SpaceCrafts craft;
    craft.id = craft.launch_id = id;
    // For the working copy the name comes from inside the design, while lastGeneratedRocketName
    // keeps the chosen name.
    craft.build_name = rocketIsPersistent ? design.value().name : *rocketName;
    craft.reference_planet = site->planet_name;
    craft.state = "Landed";
    craft.position = site->position;
    craft.throttle = 8.0f;
    // The site's position, taken as a direction from the origin, serves as up, so the craft stands
    // upright there.
    const engine::Vector3 up = engine::Vector3(static_cast<float>(site->position.x), static_cast<float>(site->position.y),
                                               static_cast<float>(site->position.z)).normalized();
    craft.rotation = engine::Quaternion::LookRotation(site->forward, up).eulerAngles();

    const std::filesystem::path copy = DefaultWorldFolder() / "SpaceCrafts" / (std::to_string(id) + ".build");
    if (auto written = WriteDesign(copy, design.value()); !written)
        return engine::Error{"the design copy " + copy.string() + " cannot be written: " + written.error()};
    world.spacecrafts.push_back(std::move(craft));
    world.rocket_focused_id = id;
    world.lastGeneratedRocketName = *rocketName;
    world.lastGeneratedRocketLaunchLocation = site->name;
    world.lastGeneratedRocketIsPersistent = rocketIsPersistent;
    if (auto written = WriteWorldInfo(world); !written) return engine::Error{written.error()};
    return id;
}

// The functions capture nothing and use the static members, so each copy of the step shares the
// same choice.
CallLaunch::LaunchStep PlannerLaunch::Step() {
    CallLaunch::LaunchStep step;
    step.chooseDesign = [](const std::string& design, bool persistent) {
        rocketName = design;
        rocketIsPersistent = persistent;
    };
    step.chosenDesign = [] { return rocketName; };
    step.chooseSite = [](const std::string& site) { launchLocationName = site; };
    step.chosenSite = [] { return launchLocationName; };
    step.generate = [] { return Generate(); };
    return step;
}

}  // namespace orvanta

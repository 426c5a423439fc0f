#include "game/world/RocketGenerator.h"

#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/platform/Log.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/PartsList.h"
#include "game/world/RocketSave.h"
#include "game/world/WorldFile.h"

namespace orvanta {
namespace fs = std::filesystem;
namespace {

engine::Result<int32_t> Refuse(std::string reason) {
    engine::Log::Error("Launch refused, the world is left as it was: " + reason);
    return engine::Error{std::move(reason)};
}

// Facing the site's forward direction, upright along the line from the planet's centre.
engine::Vector3 PadRotation(const LaunchLocation& site) {
    return engine::Quaternion::LookRotation(site.forward, site.position.normalized().toVector3()).eulerAngles();
}

}  // namespace

engine::Result<int32_t> RocketGenerator::Generate() {
    LaunchLocation site;
    if (pl)
        for (const Planet& planet : pl->celestial_bodies)
            for (const LaunchLocation& location : planet.launch_locations)
                if (location.name == launchLocationName) site = location;  // the last match
    if (!rocketName) return 0;
    return GenerateRocket(*rocketName, site, rocketIsPersistent);
}

engine::Result<int32_t> RocketGenerator::GenerateRocket(const std::string& buildname, const LaunchLocation& l,
                                                        bool ispersistent) {
    const fs::path worldPath = WorldFile::InfoPath(WorldFile::kDefaultWorld);
    WorldFile::ReadResult read = WorldFile::Read(worldPath);
    if (read.status == WorldFile::Status::Unreadable) return Refuse("the world cannot be read: " + read.error);
    World world = std::move(read.world);

    const int32_t id = WorldNextSpacecraftID(world);  // before the pad is cleared
    std::vector<SpaceCrafts> kept;
    for (SpaceCrafts& record : world.spacecrafts) {
        const double distance = engine::DoubleVector3::Distance(record.position, l.position);
        // A record whose position is not a number is nowhere near the pad: it stays as it is.
        if (record.reference_planet != l.planet_name || !(distance <= kPadRadius)) kept.push_back(std::move(record));
    }

    SpaceCrafts craft;
    craft.id = craft.launch_id = id;
    craft.state = "Landed";
    craft.velocity = engine::DoubleVector3::zero();
    craft.position = l.position;
    craft.reference_planet = l.planet_name;
    craft.throttle = 8.0f;
    craft.rotation = PadRotation(l);

    std::optional<fs::path> designPath;
    if (ispersistent) {
        designPath = DesignFiles::PersistentPath();
    } else {
        designPath = DesignFiles::DesignPath(buildname);
        if (!designPath) return Refuse("\"" + buildname + "\" cannot name a design");
    }
    std::error_code error;
    if (!fs::is_regular_file(*designPath, error))
        return Refuse(designPath->string() + ": there is no design \"" + buildname + "\" to launch");
    engine::Result<SavedRocket> design = ReadDesign(*designPath);
    if (!design) return Refuse(design.error());
    adjustToBaseHeight(design.value());

    const fs::path copyPath = WorldFile::DesignCopyPath(WorldFile::kDefaultWorld, id);
    fs::create_directories(copyPath.parent_path(), error);
    if (error) return Refuse(copyPath.parent_path().string() + ": cannot create the folder: " + error.message());
    if (engine::Result<void> written = WriteDesign(copyPath, design.value()); !written)
        return Refuse(written.error());

    craft.build_name = ispersistent ? design.value().name : buildname;
    kept.push_back(std::move(craft));
    world.spacecrafts = std::move(kept);
    world.rocket_focused_id = id;
    world.lastGeneratedRocketName = buildname;
    world.lastGeneratedRocketLaunchLocation = l.name;
    world.lastGeneratedRocketIsPersistent = ispersistent;
    // The copy just written is named by the new id only, so a failure here leaves the world as
    // it was and the copy unreferenced.
    if (engine::Result<void> written = WorldFile::Write(worldPath, world); !written) return Refuse(written.error());
    engine::Log::Info("Launched \"" + buildname + "\" as spacecraft " + std::to_string(id) + " at \"" + l.name + "\"");
    return id;
}

int32_t RocketGenerator::WorldNextSpacecraftID(const World& dw) {
    int32_t highest = 0;
    for (const SpaceCrafts& record : dw.spacecrafts)
        if (record.id > highest) highest = record.id;
    return highest + 1;
}

SavedRocket& RocketGenerator::adjustToBaseHeight(SavedRocket& sr) const {
    // Starting from "no bottom found" rather than from a fixed height: a design floating high
    // above its origin still lands on the ground, and one without a known part is not moved.
    float lowest = std::numeric_limits<float>::infinity();
    for (const Parts& part : sr.Parts) {
        const Part* kind = nullptr;
        if (partsList)
            for (const engine::Template& entry : partsList->Parts)
                if (entry.name() == part.name)
                    if (const Part* found = entry.instance().GetComponent<Part>()) kind = found;  // the last match
        if (!kind) continue;
        const float h = kind->Height;
        const float y = part.pos.y;
        if (y - h < lowest) {
            lowest = y - h;
        } else if (y + h < lowest) {
            lowest = y + h;
        }
    }
    if (lowest == std::numeric_limits<float>::infinity()) return sr;
    for (Parts& part : sr.Parts) part.pos.y -= lowest;
    return sr;
}

}  // namespace orvanta

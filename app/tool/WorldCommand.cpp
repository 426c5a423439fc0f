// orvanta-tool world and launch: the persistent world from the command line.
//   world info [--data-dir D]
//       the world of D (the game's data root by default) as one JSON object: the focus, the last
//       launch, the mission, and every spacecraft with its state and whether its design copy
//       exists. A world file that cannot be read is reported on standard error (exit code 1).
//   launch DESIGN | --persistent  [--site NAME] [--data-dir D]
//       launches the saved design DESIGN (or the assembly building's working copy) from the site
//       NAME (the game's current default when left out) with the game's own launch step, and
//       prints the new spacecraft's id. A design that does not exist, or a file that cannot be
//       read or written, is reported on standard error with exit code 1; nothing is written then.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/tool/ToolCommands.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/JsonDocument.h"
#include "engine/platform/Paths.h"
#include "game/content/PartsCatalogue.h"
#include "game/content/SolarSystem.h"
#include "game/vehicle/Part.h"
#include "game/world/RocketGenerator.h"
#include "game/world/RocketSave.h"
#include "game/world/WorldFile.h"

namespace orvanta::tool {
namespace {

namespace fs = std::filesystem;

constexpr const char* kWorldUsage =
    "usage: orvanta-tool world info [--data-dir D] | backups [--world NAME] [--data-dir D] | restore N [--world NAME] [--data-dir D]"
    " | place ID --altitude M [--planet NAME] | place ID --behind OTHER --distance M [--facing prograde|retrograde] [--data-dir D]";
constexpr const char* kLaunchUsage = "usage: orvanta-tool launch DESIGN | --persistent [--site NAME] [--data-dir D]";

int Usage(const char* usage) {
    std::fprintf(stderr, "%s\n", usage);
    return 2;
}

int Fail(const char* command, const std::string& message) {
    std::fprintf(stderr, "orvanta-tool %s: %s\n", command, message.c_str());
    return 1;
}

// One spacecraft as `world info` prints it: its record, keys as in World.info, and whether its
// design copy exists.
struct CraftInfo {
    SpaceCrafts record;
    bool design_copy = false;

    template <class V>
    void Fields(V& v) {
        record.Fields(v);
        v("design_copy", design_copy);
    }
};

struct LastLaunch {
    std::string design;
    std::string site;
    bool persistent = false;

    template <class V>
    void Fields(V& v) {
        v("design", design);
        v("site", site);
        v("persistent", persistent);
    }
};

struct WorldInfo {
    std::string file;
    bool exists = false;
    int32_t focus_id = 0;
    LastLaunch last_launch;
    int32_t mission = 0;
    std::vector<CraftInfo> spacecrafts;

    template <class V>
    void Fields(V& v) {
        v("file", file);
        v("exists", exists);
        v("focus_id", focus_id);
        v("last_launch", last_launch);
        v("mission", mission);
        v("spacecrafts", spacecrafts);
    }
};

// Takes "--data-dir D" out of the arguments and points the data root at D. False when D is missing.
bool TakeDataDir(std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--data-dir") continue;
        if (i + 1 >= args.size()) return false;
        engine::Paths::SetDataRoot(args[i + 1]);
        args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
        return true;
    }
    return true;
}

int Info() {
    const fs::path path = WorldFile::InfoPath(WorldFile::kDefaultWorld);
    const WorldFile::ReadResult read = WorldFile::Read(path);
    if (read.status == WorldFile::Status::Unreadable) return Fail("world", read.error);
    const World& w = read.world;
    WorldInfo info;
    info.file = path.string();
    info.exists = read.status == WorldFile::Status::Read;
    info.focus_id = w.rocket_focused_id;
    info.last_launch = {w.lastGeneratedRocketName, w.lastGeneratedRocketLaunchLocation,
                        w.lastGeneratedRocketIsPersistent};
    info.mission = w.missionInt;
    for (const SpaceCrafts& record : w.spacecrafts) {
        std::error_code error;
        const bool copy = fs::is_regular_file(WorldFile::DesignCopyPath(WorldFile::kDefaultWorld, record.id), error);
        info.spacecrafts.push_back({record, copy});
    }
    std::printf("%s\n", engine::DumpJson(engine::ToJson(info)).c_str());
    return 0;
}

struct LaunchResult {
    int32_t id = 0;
    std::string site;
    std::string planet;

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("site", site);
        v("planet", planet);
    }
};

int Launch(std::vector<std::string> args) {
    std::optional<std::string> design;
    std::optional<std::string> site;
    bool persistent = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--persistent") {
            persistent = true;
        } else if (args[i] == "--site") {
            if (i + 1 >= args.size()) return Usage(kLaunchUsage);
            site = args[++i];
        } else if (!args[i].starts_with("--") && !design) {
            design = args[i];
        } else {
            return Usage(kLaunchUsage);
        }
    }
    if (persistent == design.has_value()) return Usage(kLaunchUsage);

    const OrvantaPlanets& planets = SolarSystemCatalogue();
    const std::string siteName = site.value_or(RocketGenerator::launchLocationName);
    const LaunchLocation* chosen = nullptr;
    for (const Planet& planet : planets.celestial_bodies)
        for (const LaunchLocation& location : planet.launch_locations)
            if (location.name == siteName) chosen = &location;
    if (!chosen) {
        std::string known;
        for (const Planet& planet : planets.celestial_bodies)
            for (const LaunchLocation& location : planet.launch_locations)
                known += (known.empty() ? "" : ", ") + location.name;
        std::fprintf(stderr, "orvanta-tool launch: there is no launch site \"%s\" (the sites: %s)\n", siteName.c_str(),
                     known.c_str());
        return 2;
    }

    // The catalogue's templates (for the parts' heights) live in a world.
    engine::World world;
    auto& generator = world.CreateGameObject(kSpacecraftsName).AddComponent<RocketGenerator>();
    generator.partsList = MakePartsCatalogue(false);
    generator.pl = &planets;
    RocketGenerator::rocketName = persistent ? std::string(DesignFiles::kPersistentName) : *design;
    RocketGenerator::rocketIsPersistent = persistent;
    RocketGenerator::launchLocationName = siteName;
    const engine::Result<int32_t> launched = generator.Generate();
    if (!launched) return Fail("launch", launched.error());
    const LaunchResult result{launched.value(), chosen->name, chosen->planet_name};
    std::printf("%s\n", engine::DumpJson(engine::ToJson(result)).c_str());
    return 0;
}

}  // namespace

// app/tool/WorldBackupCommand.cpp: "world backups" and "world restore N".
int WorldBackups(const std::vector<std::string>& args);
// app/tool/WorldPlaceCommand.cpp: "world place ID ...".
int WorldPlace(const std::vector<std::string>& args);

int WorldCommand(const std::vector<std::string>& args) {
    if (!args.empty() && (args[0] == "backups" || args[0] == "restore")) return WorldBackups(args);
    std::vector<std::string> rest = args;
    if (!TakeDataDir(rest)) return Usage(kWorldUsage);
    if (rest.size() == 1 && rest[0] == "info") return Info();
    if (!rest.empty() && rest[0] == "place") return WorldPlace(rest);
    return Usage(kWorldUsage);
}

int LaunchCommand(const std::vector<std::string>& args) {
    std::vector<std::string> rest = args;
    if (!TakeDataDir(rest)) return Usage(kLaunchUsage);
    return Launch(std::move(rest));
}

}  // namespace orvanta::tool

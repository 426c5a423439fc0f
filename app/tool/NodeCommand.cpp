// orvanta-tool node: the planned burn (manoeuvre node) of the world's focused spacecraft.
//   node set --in SECONDS --prograde P [--normal N] [--radial R] [--data-dir D]
//     plans a burn SECONDS of game time after the moment the spacecraft's record stands at, of P,
//     N and R m/s along its velocity, its orbit's pole and outward there, and writes it into the
//     record in World.info (as the flight scene saves a node placed on the map);
//   node clear [--data-dir D]   takes the node out of the record;
//   node info [--data-dir D]    prints it.
// Each prints the spacecraft, its node (or null) and the apsides of its orbit now and of the orbit
// the node leads to, as JSON. A bad argument is exit 2, a world or spacecraft that cannot take a
// node exit 1; in both cases nothing is written.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/tool/ToolCommands.h"
#include "engine/core/World.h"
#include "engine/platform/JsonDocument.h"
#include "engine/platform/Paths.h"
#include "game/content/SolarSystem.h"
#include "game/orbits/CelestialBody.h"
#include "game/orbits/KeplerMath.h"
#include "game/orbits/ManeuverNode.h"
#include "game/world/WorldFile.h"
#include "game/world/WorldRecord.h"

namespace orvanta::tool {
namespace {

constexpr const char* kUsage =
    "usage: orvanta-tool node set --in SECONDS --prograde P [--normal N] [--radial R] [--data-dir D]\n"
    "       orvanta-tool node clear [--data-dir D]\n"
    "       orvanta-tool node info [--data-dir D]";

int Bad(const std::string& message) {
    std::fprintf(stderr, "orvanta-tool node: %s\n%s\n", message.c_str(), kUsage);
    return 2;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "orvanta-tool node: %s\n", message.c_str());
    return 1;
}

engine::Json Finite(double value) { return std::isfinite(value) ? engine::Json(value) : engine::Json(nullptr); }
engine::Json Vector(const engine::DoubleVector3& v) { return engine::Json::array({v.x, v.y, v.z}); }

engine::Json Apsides(const OrbitalElements& e) {
    engine::Json out = engine::Json::object();
    out["reference"] = e.ReferencePlanet;
    out["eccentricity"] = Finite(e.Eccentricity);
    out["periapsis"] = Finite(e.Periapsis);
    out["apoapsis"] = e.Eccentricity < 1.0 ? Finite(e.Apoapsis) : engine::Json(nullptr);  // none when it escapes
    out["inclination"] = Finite(e.Inclination);
    return out;
}

// The gravitational parameter of a body of the game, as the flight forms it.
std::optional<float> MuOf(const std::string& name) {
    engine::World world;
    BuildGameSolarSystem(world);
    for (engine::GameObject* planet : world.FindGameObjectsWithTag(CelestialBody::kTag))
        if (planet->name() == name)
            if (const CelestialBody* body = planet->GetComponent<CelestialBody>()) return body->mu();
    return std::nullopt;
}

}  // namespace

int Node(const std::vector<std::string>& args) {
    if (args.empty() || args[0].starts_with("--")) return Bad("say set, clear or info");
    const std::string& action = args[0];
    if (action != "set" && action != "clear" && action != "info") return Bad("unknown action " + action);
    std::map<std::string, double> numbers;
    for (std::size_t i = 1; i < args.size(); i += 2) {
        const std::string& option = args[i];
        const bool numeric = option == "--in" || option == "--prograde" || option == "--normal" || option == "--radial";
        if (!numeric && option != "--data-dir") return Bad("unknown option " + option);
        if (numeric && action != "set") return Bad(option + " goes with set only");
        if (i + 1 >= args.size()) return Bad(option + " needs a value");
        if (option == "--data-dir") {
            engine::Paths::SetDataRoot(args[i + 1]);
            continue;
        }
        const std::optional<double> value = FiniteNumber(args[i + 1]);
        if (!value) return Bad(option + " takes a finite number of " + (option == "--in" ? "seconds" : "m/s") + ", not \"" +
                               args[i + 1] + "\"");
        numbers[option.substr(2)] = *value;
    }
    if (action == "set" && (!numbers.contains("in") || !numbers.contains("prograde")))
        return Bad("set needs --in and --prograde");

    const std::filesystem::path path = WorldFile::InfoPath(WorldFile::kDefaultWorld);
    WorldFile::ReadResult read = WorldFile::Read(path);
    if (read.status == WorldFile::Status::Missing) return Fail("there is no world at " + path.string() + "; launch a spacecraft first");
    if (read.status == WorldFile::Status::Unreadable) return Fail("the world " + path.string() + " cannot be read: " + read.error);
    World& world = read.world;
    SpaceCrafts* focused = nullptr;
    for (SpaceCrafts& craft : world.spacecrafts)
        if (craft.id == world.rocket_focused_id) focused = &craft;
    if (!focused)
        return Fail(path.string() + ": the focused spacecraft " + std::to_string(world.rocket_focused_id) + " is not in the world");
    if (!WorldFile::HasFiniteState(*focused))
        return Fail("spacecraft " + std::to_string(focused->id) + " has a position or velocity that is not a number");
    const std::optional<float> mu = MuOf(focused->reference_planet);
    if (!mu) return Fail("spacecraft " + std::to_string(focused->id) + " is around \"" + focused->reference_planet +
                         "\", which is not a body of the game");
    const OrbitalElements orbit = KeplerMath::FindKeplarianOrbitalElements(SwapYZ(focused->position), SwapYZ(focused->velocity),
                                                                           *mu, focused->reference_planet);

    if (action == "set") {
        if (focused->state == "Landed" || !(orbit.SemiMajorAxis > 0.0))
            return Fail("spacecraft " + std::to_string(focused->id) + " is not on an orbit (" + focused->state +
                        "); a burn can be planned only in flight");
        const ManeuverNode node{numbers["in"], numbers["prograde"], numbers["normal"], numbers["radial"]};
        SavedManeuver saved;
        saved.seconds_to_node = node.secondsToNode;
        saved.prograde = node.prograde;
        saved.normal = node.normal;
        saved.radial = node.radial;
        saved.planned_velocity = PlannedVelocityAtNode(orbit, *mu, node);
        if (!saved.planned_velocity.isFinite()) return Fail("the orbit gives no velocity at the node");
        focused->maneuver = saved;
    } else if (action == "clear") {
        focused->maneuver.reset();
    }
    if (action != "info") {
        if (engine::Result<void> written = WorldFile::Write(path, world); !written)
            return Fail("the world " + path.string() + " cannot be written: " + written.error());
    }

    engine::Json out = engine::Json::object();
    out["spacecraft"] = focused->id;
    out["name"] = focused->build_name;
    out["orbit"] = Apsides(orbit);
    if (focused->maneuver) {
        const SavedManeuver& m = *focused->maneuver;
        engine::Json node = engine::Json::object();
        node["seconds_to_node"] = m.seconds_to_node;
        node["prograde"] = m.prograde;
        node["normal"] = m.normal;
        node["radial"] = m.radial;
        node["delta_v"] = ManeuverNode{m.seconds_to_node, m.prograde, m.normal, m.radial}.DeltaV();
        node["planned_velocity"] = Vector(m.planned_velocity);
        out["node"] = node;
        out["planned"] = Apsides(PlannedOrbitFrom(orbit, *mu, m.seconds_to_node, m.planned_velocity));
    } else {
        out["node"] = nullptr;
        out["planned"] = nullptr;
    }
    std::printf("%s\n", engine::DumpJson(out).c_str());
    return 0;
}

}  // namespace orvanta::tool

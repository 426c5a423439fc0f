// orvanta-tool fly: a spacecraft flown headless by the game's own flight code.
//   fly --seconds T [--warp LEVEL] [--throttle P] [--stage] [--data-dir D]
//     the world's focused spacecraft (Worlds/DefaultWorld/World.info under the data root), loaded
//     as the flight scene loads it, on the terrain; when the flight is over the world is saved as
//     leaving the flight scene saves it.
//   fly --design FILE --site NAME --seconds T [--warp LEVEL] [--throttle P] [--stage] [--data-dir D]
//     a design launched at a site onto a launch pad. There is no persistent world behind the
//     design, so none is saved; the design copy is written into the data root's world folder as a
//     launch writes it.
// The flight scene's objects are built as in the game (solar system, flight driver, telemetry,
// background spacecraft), and the frames run at a fixed 0.02 s: first the 2 s before the driver
// starts, then T seconds of game time, at the time-warp level LEVEL (0 to 6; 0 is normal time)
// asked for in every frame. Prints the focused spacecraft's state as JSON. --throttle sets the
// throttle control (0 to 100, with its switch on; otherwise the spacecraft keeps its own) and
// --stage fires the next stage as the stage button does when the driver starts, so the engines of
// that stage light and burn for the rest of the flight. The player's messages (engine ignition,
// separation, ...) are listed by their translation keys.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/tool/ToolCommands.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/JsonDocument.h"
#include "engine/platform/Paths.h"
#include "engine/render/Material.h"
#include "game/content/PartsCatalogue.h"
#include "game/flight/Aerodynamics.h"
#include "game/flight/ControlState.h"
#include "game/flight/PartGravity.h"
#include "game/flight/RocketManagement.h"
#include "game/flight/StagingParts.h"
#include "game/flight/Telemetry.h"
#include "game/locale/CSVAsset.h"
#include "game/locale/TranslationManager.h"
#include "game/scenes/FlightSceneObjects.h"
#include "game/surface/PlanetSurfaces.h"
#include "game/vehicle/DesignRecord.h"
#include "game/vehicle/Part.h"
#include "game/world/CallScene.h"
#include "game/world/WorldFile.h"
#include "game/world/WorldManager.h"
#include "game/world/WorldRecord.h"

namespace orvanta::tool {
namespace {

constexpr const char* kUsage =
    "usage: orvanta-tool fly --seconds T [--warp LEVEL] [--throttle P] [--stage] [--data-dir D]\n"
    "       orvanta-tool fly --design FILE --site NAME --seconds T [--warp LEVEL] [--throttle P] [--stage] [--data-dir D]";
constexpr double kFrame = 0.02;  // s

int BadArguments(const std::string& message) {
    std::fprintf(stderr, "orvanta-tool fly: %s\n%s\n", message.c_str(), kUsage);
    return 2;
}

engine::Json Vector(const engine::DoubleVector3& v) { return engine::Json::array({v.x, v.y, v.z}); }

// A number JSON can hold, or its name.
engine::Json Number(double value) {
    if (std::isfinite(value)) return value;
    if (std::isnan(value)) return "NaN";
    return value > 0 ? "Infinity" : "-Infinity";
}

// What the player asks of the flight from the command line.
struct FlightOrders {
    double seconds = 0.0;
    int warp = 0;
    std::optional<float> throttle;  // the throttle control's setting, or the spacecraft's own
    bool stage = false;             // fire the next stage as the driver starts
};

// The scene both ways fly in: the flight scene's objects and the world manager.
struct FlightScene {
    engine::World world;
    engine::PhysicsWorld physics{world};
    FlightSceneObjects objects;
    WorldManager* manager = nullptr;
    std::string lost;
    // The player's messages have no screen here: they are listed in the output, as keys.
    std::vector<std::string> messages;

    FlightScene() {
        // The flight's read-outs speak English here, as the game would with that language.
        TranslationManager::LoadTranslations(&AllLanguagesAsset(), "english");
        engine::GameObject& canvas = world.CreateGameObject("UI");
        objects = AddFlightSceneObjects(world, canvas);
        manager = &world.CreateGameObject("WorldManager").AddComponent<WorldManager>();
        manager->partsList = MakePartsCatalogue(false);
        manager->reentryMaterial = Aerodynamics::MakeReentryMaterial();
        manager->SpacecraftManager = objects.spacecrafts;
        FlightSceneHooks& scene = RocketManagement::sceneHooks;
        scene.lossReport = [this](const std::string& cause) { lost = cause; };
        scene.fadeText = scene.fadeTextCheckMark = [this](std::string_view key) { messages.emplace_back(key); };
        scene.fadeText2 = [this](std::string_view a, std::string_view b) {
            messages.push_back(std::string(a) + " " + std::string(b));
        };
        scene.fadeText3 = [this](std::string_view a, std::string_view b, std::string_view c) {
            messages.push_back(std::string(a) + " " + std::string(b) + " " + std::string(c));
        };
    }
};

// Flies the focused spacecraft for the orders' seconds of game time at their warp once the driver
// has started, and describes it afterwards; `save` runs between the two (the world written as the
// flight leaves it). Returns the exit code.
int FlyAndReport(FlightScene& scene, const FlightOrders& orders, const std::function<void()>& save) {
    engine::World& world = scene.world;
    RocketManagement& driver = *scene.objects.driver;
    const int warp = orders.warp;
    const auto began = std::chrono::steady_clock::now();
    while (!RocketManagement::safeForPhysics && !world.quitting()) world.Step(kFrame);
    const engine::Ref<engine::GameObject> vehicle = RocketManagement::RocketFocused;
    if (orders.throttle) RocketControllerState::SetThrottle(*orders.throttle, true);
    size_t staged = 0;
    if (orders.stage && vehicle.get()) {
        const std::vector<engine::GameObject*> stage = NextStageParts(*vehicle);
        for (engine::GameObject* part : stage) part->GetComponent<Part>()->AdvanceState();
        staged = stage.size();
    }
    double flown = 0.0, simulated = 0.0;
    const int frames = static_cast<int>(std::llround(orders.seconds / kFrame));
    for (int i = 0; i < frames && vehicle.get() && !vehicle->isBeingDestroyed(); ++i) {
        // The level is asked for every frame, as a player holding the control would; the driver
        // refuses it while the vehicle flies in the air.
        if (driver.smD.value != warp) {
            driver.smD.value = warp;
            driver.ChangeSimulationTime(0);
        }
        world.Step(kFrame);
        flown += kFrame;
        simulated += RocketManagement::LastStepSeconds();
    }
    const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (save) save();

    engine::Json out = engine::Json::object();
    const PartGravity* body = vehicle.get() && !vehicle->isBeingDestroyed() ? vehicle->GetComponent<PartGravity>() : nullptr;
    if (!body) {
        out["state"] = "Lost";
        out["cause"] = scene.lost;
    } else {
        if (RocketManagement::PhysicsRegime == RocketManagement::PhysicsRegimeTypes::Rigid)
            driver.TransitionToInternalPhysics();  // position and velocity as of now
        out["state"] = body->state;
        const engine::GameObject* planet = RocketManagement::NearestPlanet.get();
        out["nearest_planet"] = planet ? planet->name() : "";
        out["position"] = Vector(body->position);
        out["velocity"] = Vector(body->totalVelocity);
        out["altitude"] = Number(body->Altitude);
        out["apoapsis"] = Number(body->OE.Apoapsis);
        out["periapsis"] = Number(body->OE.Periapsis);
    }
    out["throttle"] = RocketControllerState::ThrottleSetting;
    out["parts_staged"] = staged;
    out["messages"] = scene.messages;
    out["game_seconds"] = flown;
    out["simulated_seconds"] = simulated;
    out["real_seconds"] = real;
    std::printf("%s\n", engine::DumpJson(out).c_str());
    return body ? 0 : 1;
}

// The world's focused spacecraft, as the flight scene flies it.
int FlyWorld(const FlightOrders& orders) {
    const std::filesystem::path path = WorldFile::InfoPath(WorldFile::kDefaultWorld);
    const WorldFile::ReadResult read = WorldFile::Read(path);
    if (read.status == WorldFile::Status::Missing) {
        std::fprintf(stderr, "orvanta-tool fly: there is no world at %s; launch a spacecraft first, or fly a design with --design and --site\n",
                     path.string().c_str());
        return 1;
    }
    if (read.status == WorldFile::Status::Unreadable) {
        std::fprintf(stderr, "orvanta-tool fly: the world %s cannot be read: %s\n", path.string().c_str(), read.error.c_str());
        return 1;
    }
    const int32_t focus = read.world.rocket_focused_id;
    const bool listed = std::any_of(read.world.spacecrafts.begin(), read.world.spacecrafts.end(),
                                    [focus](const SpaceCrafts& record) { return record.id == focus; });
    if (focus < 0 || !listed) {
        std::fprintf(stderr, "orvanta-tool fly: the world %s has no focused spacecraft (focus %d); choose one in the planner\n",
                     path.string().c_str(), focus);
        return 1;
    }

    FlightScene scene;
    AttachAllTerrain(*scene.objects.universe);
    scene.world.Step(kFrame);  // the world manager loads the world and builds the focused spacecraft
    if (!RocketManagement::RocketFocused) {
        std::fprintf(stderr, "orvanta-tool fly: spacecraft %d of %s cannot be built (see the log)\n", focus,
                     path.string().c_str());
        return 1;
    }
    PutPadUnderFocusedVehicleWithoutTerrain(scene.world);
    WorldManager* manager = scene.manager;
    return FlyAndReport(scene, orders, [manager] { manager->DefaultSaveWorld(); });
}

// A design launched at a site, without a world behind it.
int FlyDesign(const std::string& file, const std::string& site, const FlightOrders& orders) {
    auto design = ReadDesign(file);
    if (!design) {
        std::fprintf(stderr, "orvanta-tool fly: %s\n", design.error().c_str());
        return 1;
    }
    FlightScene scene;
    engine::GameObject* root = LaunchDesign(scene.world, design.value(), site, 1);
    if (!root) {
        std::fprintf(stderr, "orvanta-tool fly: \"%s\" cannot be launched at \"%s\" (see the log)\n", file.c_str(),
                     site.c_str());
        return 1;
    }
    return FlyAndReport(scene, orders, nullptr);
}

}  // namespace

int Fly(const std::vector<std::string>& args) {
    std::map<std::string, std::string> options;
    FlightOrders orders;
    for (size_t i = 0; i < args.size();) {
        const std::string& key = args[i];
        if (key == "--stage") {  // a switch without a value
            orders.stage = true;
            ++i;
            continue;
        }
        if (key != "--design" && key != "--site" && key != "--seconds" && key != "--warp" && key != "--throttle" &&
            key != "--data-dir")
            return BadArguments("unknown option " + key);
        if (i + 1 >= args.size()) return BadArguments(key + " needs a value");
        options[key.substr(2)] = args[i + 1];
        i += 2;
    }
    if (!options.count("seconds")) return BadArguments("--seconds is missing");
    if (options.count("design") != options.count("site"))
        return BadArguments("--design and --site go together: a design is launched at a site");
    try {
        size_t used = 0;
        orders.seconds = std::stod(options["seconds"], &used);
        if (used != options["seconds"].size() || !std::isfinite(orders.seconds) || orders.seconds < 0.0 || orders.seconds > 1e7)
            return BadArguments("--seconds " + options["seconds"] + ": not a number of seconds from 0 to 10000000");
        if (options.count("warp")) {
            orders.warp = std::stoi(options["warp"], &used);
            if (used != options["warp"].size() || orders.warp < 0 || orders.warp > 6)
                return BadArguments("--warp " + options["warp"] + ": not a level from 0 to 6");
        }
        if (options.count("throttle")) {
            const float throttle = std::stof(options["throttle"], &used);
            if (used != options["throttle"].size() || !(throttle >= 0.0f && throttle <= 100.0f))
                return BadArguments("--throttle " + options["throttle"] + ": not a setting from 0 to 100");
            orders.throttle = throttle;
        }
    } catch (const std::exception&) {
        return BadArguments("--seconds, --warp and --throttle take numbers");
    }
    if (options.count("data-dir")) engine::Paths::SetDataRoot(options["data-dir"]);
    if (options.count("design")) return FlyDesign(options["design"], options["site"], orders);
    return FlyWorld(orders);
}

}  // namespace orvanta::tool

// orvanta-tool fly: a design launched at a site and flown headless by the game's own flight code.
//   fly --design FILE --site NAME --seconds T [--warp LEVEL] [--throttle P] [--stage] [--data-dir D]
// The flight scene's objects are built as in the game (solar system, flight driver, telemetry,
// background spacecraft), the design is launched at the site onto a launch pad, and the frames
// run at a fixed 0.02 s: first the 2 s before the driver starts, then T seconds of game time, at
// the time-warp level LEVEL (0 to 6; 0 is normal time) asked for in every frame. Prints the
// focused spacecraft's state as JSON. --throttle sets the throttle control (0 to 100, with its
// switch on) and --stage fires the next stage as the driver starts, found by the flight
// controller's own rule as the stage button fires it, so engines of that stage light and burn
// for the rest of the flight. The player's messages (engine ignition, separation,
// ...) are listed by their translation keys. There is no persistent world behind the design, so none is
// saved; the design copy is written into the data root's world folder as a launch writes it.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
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
#include "game/control/RocketController.h"
#include "game/flight/Aerodynamics.h"
#include "game/content/PartsCatalogue.h"
#include "game/flight/ControlState.h"
#include "game/flight/PartGravity.h"
#include "game/flight/RocketManagement.h"
#include "game/flight/Telemetry.h"
#include "game/scenes/FlightSceneObjects.h"
#include "game/vehicle/DesignRecord.h"
#include "game/vehicle/Part.h"
#include "game/world/CallScene.h"
#include "game/world/WorldManager.h"

namespace orvanta::tool {
namespace {

constexpr const char* kUsage =
    "usage: orvanta-tool fly --design FILE --site NAME --seconds T [--warp LEVEL] [--throttle P] [--stage] "
    "[--data-dir D]";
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

}  // namespace

int Fly(const std::vector<std::string>& args) {
    std::map<std::string, std::string> options;
    bool stage = false;
    for (size_t i = 0; i < args.size();) {
        const std::string& key = args[i];
        if (key == "--stage") {  // a switch without a value
            stage = true;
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
    for (const char* required : {"design", "site", "seconds"})
        if (!options.count(required)) return BadArguments(std::string("--") + required + " is missing");
    double seconds = 0.0;
    int warp = 0;
    float throttle = 0.0f;
    try {
        size_t used = 0;
        seconds = std::stod(options["seconds"], &used);
        if (used != options["seconds"].size() || !std::isfinite(seconds) || seconds < 0.0 || seconds > 1e7)
            return BadArguments("--seconds " + options["seconds"] + ": not a number of seconds from 0 to 10000000");
        if (options.count("warp")) {
            warp = std::stoi(options["warp"], &used);
            if (used != options["warp"].size() || warp < 0 || warp > 6)
                return BadArguments("--warp " + options["warp"] + ": not a level from 0 to 6");
        }
        if (options.count("throttle")) {
            throttle = std::stof(options["throttle"], &used);
            if (used != options["throttle"].size() || !(throttle >= 0.0f && throttle <= 100.0f))
                return BadArguments("--throttle " + options["throttle"] + ": not a setting from 0 to 100");
        }
    } catch (const std::exception&) {
        return BadArguments("--seconds, --warp and --throttle take numbers");
    }
    if (options.count("data-dir")) engine::Paths::SetDataRoot(options["data-dir"]);

    auto design = ReadDesign(options["design"]);
    if (!design) {
        std::fprintf(stderr, "orvanta-tool fly: %s\n", design.error().c_str());
        return 1;
    }

    engine::World world;
    engine::PhysicsWorld physics(world);
    engine::GameObject& canvas = world.CreateGameObject("UI");
    auto& manager = world.CreateGameObject("WorldManager").AddComponent<WorldManager>();
    manager.partsList = MakePartsCatalogue(false);
    manager.reentryMaterial = Aerodynamics::MakeReentryMaterial();
    const FlightSceneObjects objects = AddFlightSceneObjects(world, canvas);
    // The flight controller's staging rule, as the stage button uses it. The controller stays
    // disabled: nothing here steers or throttles but the options.
    RocketController& controller = objects.spacecrafts->AddComponent<RocketController>();
    controller.partsList = manager.partsList;
    controller.setEnabled(false);
    std::string lost;
    RocketManagement::sceneHooks.lossReport = [&lost](const std::string& cause) { lost = cause; };
    // The player's messages have no screen here: they are listed in the output, as keys.
    std::vector<std::string> messages;
    FlightSceneHooks& scene = RocketManagement::sceneHooks;
    scene.fadeText = scene.fadeTextCheckMark = [&messages](std::string_view key) { messages.emplace_back(key); };
    scene.fadeText2 = [&messages](std::string_view a, std::string_view b) {
        messages.push_back(std::string(a) + " " + std::string(b));
    };
    scene.fadeText3 = [&messages](std::string_view a, std::string_view b, std::string_view c) {
        messages.push_back(std::string(a) + " " + std::string(b) + " " + std::string(c));
    };
    engine::GameObject* root = LaunchDesign(world, design.value(), options["site"], 1);
    if (!root) {
        std::fprintf(stderr, "orvanta-tool fly: \"%s\" cannot be launched at \"%s\" (see the log)\n",
                     options["design"].c_str(), options["site"].c_str());
        return 1;
    }
    const engine::Ref<engine::GameObject> vehicle = root;

    const auto began = std::chrono::steady_clock::now();
    while (!RocketManagement::safeForPhysics && !world.quitting()) world.Step(kFrame);
    RocketControllerState::SetThrottle(throttle, true);
    int fired = 0;
    if (stage) {
        controller.FindNextStage();
        fired = static_cast<int>(controller.stageParts.size());
        controller.StageRocket();
    }
    double flown = 0.0, simulated = 0.0;
    const int frames = static_cast<int>(std::llround(seconds / kFrame));
    for (int i = 0; i < frames && vehicle.get() && !vehicle->isBeingDestroyed(); ++i) {
        // The level is asked for every frame, as a player holding the control would; the driver
        // refuses it while the vehicle flies in the air.
        if (objects.driver->smD.value != warp) {
            objects.driver->smD.value = warp;
            objects.driver->ChangeSimulationTime(0);
        }
        world.Step(kFrame);
        flown += kFrame;
        simulated += RocketManagement::LastStepSeconds();
    }
    const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    engine::Json out = engine::Json::object();
    const PartGravity* body = vehicle.get() && !vehicle->isBeingDestroyed() ? vehicle->GetComponent<PartGravity>() : nullptr;
    if (!body) {
        out["state"] = "Lost";
        out["cause"] = lost;
    } else {
        if (RocketManagement::PhysicsRegime == RocketManagement::PhysicsRegimeTypes::Rigid)
            objects.driver->TransitionToInternalPhysics();  // position and velocity as of now
        out["state"] = body->state;
        const engine::GameObject* planet = RocketManagement::NearestPlanet.get();
        out["nearest_planet"] = planet ? planet->name() : "";
        out["position"] = Vector(body->position);
        out["velocity"] = Vector(body->totalVelocity);
        out["altitude"] = Number(body->Altitude);
        out["apoapsis"] = Number(body->OE.Apoapsis);
        out["periapsis"] = Number(body->OE.Periapsis);
    }
    out["throttle"] = throttle;
    out["parts_staged"] = fired;
    out["messages"] = messages;
    out["game_seconds"] = flown;
    out["simulated_seconds"] = simulated;
    out["real_seconds"] = real;
    std::printf("%s\n", engine::DumpJson(out).c_str());
    return body ? 0 : 1;
}

}  // namespace orvanta::tool

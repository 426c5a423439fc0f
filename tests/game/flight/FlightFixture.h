#pragma once
// A flight scene for the tests: the game's solar system and flight objects (AddFlightSceneObjects),
// a physics world without its own gravity, a world manager with a part catalogue, and a temporary
// data root for the spacecraft's design copies. What the flight layer asks of the layers above
// (saves, removals, messages, reports) is recorded instead of carried out.
//   FlightScene f;
//   auto& v = f.Vehicle(design, f.Record(1, "Earth", "Orbit", r, v), true);
//   f.Start();        // the 2 s until the driver starts
//   f.Step(50);
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/DoubleVector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Paths.h"
#include "engine/render/Material.h"
#include "game/content/LaunchSites.h"
#include "game/content/PartsCatalogue.h"
#include "game/control/RocketController.h"
#include "game/flight/PartGravity.h"
#include "game/flight/RocketManagement.h"
#include "game/orbits/CelestialBody.h"
#include "game/orbits/KeplerMath.h"
#include "game/scenes/FlightSceneObjects.h"
#include "game/vehicle/DesignRecord.h"
#include "game/world/CallScene.h"
#include "game/world/HiddenSpacecraftsManager.h"
#include "game/world/SpaceCraftRecord.h"
#include "game/world/SpacecraftBuilder.h"
#include "game/world/WorldManager.h"
#include "tests/support/TempDir.h"

namespace orvanta::test {

inline void ResetFlightStatics() {
    RocketManagement::SimulationTime = RocketManagement::actualSimulationTime = 0.0f;
    RocketManagement::RocketFocused = nullptr;
    RocketManagement::NearestPlanet = nullptr;
    RocketManagement::safeForPhysics = false;
    RocketManagement::PhysicsRegime = RocketManagement::PhysicsRegimeTypes::Internal;
    RocketManagement::allowGoToRocketsPlanner = true;
    RocketController::ControlMode = RocketController::ControlModes::Normal;
    RocketController::DockingToID = RocketController::kNoTarget;
    CallScene::VABMode = false;
    CallScene::GamePaused = false;
}

class FlightScene {
public:
    explicit FlightScene(std::shared_ptr<PartsList> parts = nullptr) {
        ResetFlightStatics();
        savedWorld_ = RocketManagement::worldHooks;
        savedScene_ = RocketManagement::sceneHooks;
        savedControl_ = RocketManagement::controlHooks;
        RocketManagement::worldHooks.saveWorld = [this](int32_t) { ++saves; };
        RocketManagement::worldHooks.removeIDFromWorld = [this](int32_t id) { removed.push_back(id); };
        RocketManagement::sceneHooks.fadeText = [this](std::string_view key) { texts.emplace_back(key); };
        RocketManagement::sceneHooks.fadeText2 = [this](std::string_view a, std::string_view b) {
            texts.push_back(std::string(a) + " " + std::string(b));
        };
        RocketManagement::sceneHooks.fadeText3 = [this](std::string_view a, std::string_view b, std::string_view c) {
            texts.push_back(std::string(a) + " " + std::string(b) + " " + std::string(c));
        };
        RocketManagement::sceneHooks.fadeTextCheckMark = [this](std::string_view key) { texts.emplace_back(key); };
        RocketManagement::sceneHooks.lossReport = [this](const std::string& cause) { losses.push_back(cause); };
        RocketManagement::sceneHooks.goToRocketsPlanner = [this] { ++plannerOpened; };
        RocketManagement::sceneHooks.missionSuccessfulWindow = [this] { ++reports; };
        RocketManagement::controlHooks.unsetTarget = [this](bool message) {
            RocketController::DockingToID = RocketController::kNoTarget;
            targetsUnset.push_back(message);
        };
        previousRoot_ = engine::Paths::DataRoot();
        engine::Paths::SetDataRoot(data.path());
        manager.partsList = parts ? parts : MakePartsCatalogue(false);
        manager.reentryMaterial = engine::Material::Create("Transparent", engine::Color::clear());
        objects = AddFlightSceneObjects(world, canvas);
    }
    ~FlightScene() {
        RocketManagement::worldHooks = savedWorld_;
        RocketManagement::sceneHooks = savedScene_;
        RocketManagement::controlHooks = savedControl_;
        engine::Paths::SetDataRoot(previousRoot_);
        ResetFlightStatics();
    }

    engine::GameObject& Planet(const std::string& name) {
        for (engine::GameObject* p : world.FindGameObjectsWithTag(CelestialBody::kTag))
            if (p->name() == name) return *p;
        throw std::runtime_error("no planet " + name);
    }
    CelestialBody& Body(const std::string& name) { return *Planet(name).GetComponent<CelestialBody>(); }

    static SpaceCrafts Record(int32_t id, const std::string& planet, const std::string& state,
                              const engine::DoubleVector3& position, const engine::DoubleVector3& velocity,
                              const std::string& name = "Craft") {
        SpaceCrafts r;
        r.id = id;
        r.build_name = name;
        r.reference_planet = planet;
        r.state = state;
        r.position = position;
        r.velocity = velocity;
        return r;
    }

    // Writes the design copy of the record and builds the spacecraft from it.
    engine::GameObject& Vehicle(SavedRocket design, const SpaceCrafts& record, bool focused) {
        WriteCopy(std::move(design), record);
        engine::GameObject* root = SpacecraftBuilder::LoadFullSpacecraft(record, focused);
        if (!root) throw std::runtime_error("spacecraft not built");
        if (focused) RocketManagement::RocketFocused = root;
        return *root;
    }

    // The shipped example design, launched at a site: standing upright with its lowest part on a
    // flat pad of terrain (layer 12) around the site.
    engine::GameObject& Launch(const std::string& designName, const std::string& siteName) {
        auto design = ReadDesign(std::filesystem::path(ORVANTA_SOURCE_ASSETS) / "Rockets" / "Saves" / (designName + ".build"));
        if (!design) throw std::runtime_error(design.error());
        engine::GameObject* root = LaunchDesign(world, design.value(), siteName, 1);
        if (!root) throw std::runtime_error("not launched");
        return *root;
    }

    // Flat terrain around a point of a planet's surface.
    engine::GameObject& Pad(const std::string& planet, const engine::DoubleVector3& surfacePoint) {
        return AddLaunchPad(world, Planet(planet), surfacePoint);
    }

    // Writes the design copy a record is rebuilt from.
    static void WriteCopy(SavedRocket design, const SpaceCrafts& record) {
        design.version_number = "1.0.0";
        SpaceCrafts byId = record;  // the copy is named after the id
        byId.build_name.clear();
        const auto path = SpacecraftBuilder::DesignCopyPath(byId);
        std::filesystem::create_directories(path.parent_path());
        if (!WriteDesign(path, design)) throw std::runtime_error("cannot write " + path.string());
    }

    // The 2 s until the driver starts, and its first step.
    void Start() {
        while (!RocketManagement::safeForPhysics) Step();
        Step();
    }
    void Step(int frames = 1, double frameSeconds = 0.02) {
        for (int i = 0; i < frames; ++i) world.Step(frameSeconds);
    }
    void RunFor(double seconds, double frameSeconds = 0.02) {
        Step(static_cast<int>(seconds / frameSeconds + 0.5), frameSeconds);
    }

    engine::test::TempDir data;
    engine::World world;
    engine::PhysicsWorld physics{world};
    engine::GameObject& canvas = world.CreateGameObject("UI");
    WorldManager& manager = world.CreateGameObject("WorldManager").AddComponent<WorldManager>();
    FlightSceneObjects objects;

    int saves = 0, plannerOpened = 0, reports = 0;
    std::vector<int32_t> removed;
    std::vector<std::string> texts, losses;
    std::vector<bool> targetsUnset;

private:
    FlightWorldHooks savedWorld_;
    FlightSceneHooks savedScene_;
    FlightControlHooks savedControl_;
    std::filesystem::path previousRoot_;
};

// A design of these part records (see tests/game/vehicle/VehicleFixture.h for a small catalogue).
inline SavedRocket Design(std::vector<Parts> parts) {
    SavedRocket design;
    design.name = "Test";
    design.Parts = std::move(parts);
    return design;
}

// Circular speed at a distance from a body's centre.
inline double CircularSpeed(const CelestialBody& body, double r) { return std::sqrt(static_cast<double>(body.mu()) / r); }

}  // namespace orvanta::test

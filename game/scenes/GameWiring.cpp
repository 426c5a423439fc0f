#include "game/scenes/GameWiring.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "game/assembly/ConstructionHandler.h"
#include "game/control/RocketController.h"
#include "game/flight/RocketManagement.h"
#include "game/orbits/PlanetManager.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/PartHooks.h"
#include "game/world/CallScene.h"
#include "game/world/SpacecraftBuilder.h"
#include "game/world/WorldManager.h"

namespace orvanta {

void WireGameLayers() {
    PartHooks::inAssemblyBuilding = [] { return CallScene::VABMode; };
    // In docking control the focused vehicle's own parts do not collide.
    PartHooks::collisionsOff = [](const Part& part) {
        const engine::GameObject* focused = RocketManagement::RocketFocused.get();
        const bool ownVehicle = focused && part.transform().parent() == &focused->transform();
        return ownVehicle && RocketController::ControlMode == RocketController::ControlModes::RCS;
    };
    PartHooks::placingWithBuildTool = [] {
        const ConstructionHandler* editor = ConstructionHandler::Find();
        return editor && editor->NextInstantiate == 0 && editor->Tool == ConstructionHandler::ToolTypes::Build;
    };
    RocketManagement::worldHooks.saveWorld = [](int32_t focus) {
        if (WorldManager* manager = WorldManager::Find()) manager->SaveWorld(focus);
    };
    RocketManagement::worldHooks.removeIDFromWorld = [](int32_t id) {
        if (engine::Result<void> removed = WorldManager::RemoveIDFromWorld(id); !removed)
            engine::Log::Error("Spacecraft " + std::to_string(id) + " stays in the world: " + removed.error());
    };
    RocketManagement::worldHooks.rearrangeSpacecraft = [](engine::GameObject& root) {
        return SpacecraftBuilder::RearrangeSpacecraft(root);
    };
    FlightSceneHooks& scene = RocketManagement::sceneHooks;
    scene.fadeText = [](std::string_view key) { CallScene::GenerateFadeText(key); };
    scene.fadeText2 = [](std::string_view key1, std::string_view key2) { CallScene::GenerateFadeText2(key1, key2); };
    scene.lossReport = [](const std::string& cause) { CallScene::FailureCause = cause; };
    scene.gamePaused = [] { return CallScene::GamePaused; };
    scene.playTime = [] { return CallScene::playTime; };
    FlightControlHooks& control = RocketManagement::controlHooks;
    control.throttlePower = [] { return RocketController::ThrottlePower(); };
    control.throttleSetting = [] { return RocketController::ThrottleSetting; };
    control.setThrottleSetting = [](float setting) { RocketController::ThrottleSetting = setting; };
    control.rcsMode = [] { return RocketController::ControlMode == RocketController::ControlModes::RCS; };
    control.dockingToID = [] { return RocketController::DockingToID; };
    control.unsetTarget = [](bool withMessage) { RocketController::UnsetTarget(withMessage); };
    PlanetManager::flightState = [] {
        return PlanetManager::FlightState{RocketManagement::SimulationTime, RocketManagement::FrameSeconds(),
                                          RocketManagement::RocketFocused.get() != nullptr,
                                          RocketManagement::NearestPlanet.get()};
    };
}

}  // namespace orvanta

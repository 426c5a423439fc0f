#include "game/scenes/GameWiring.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/assembly/ConstructionHandler.h"
#include "game/control/RocketController.h"
#include "game/flight/RocketManagement.h"
#include "game/orbits/PlanetManager.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/PartHooks.h"
#include "game/world/CallScene.h"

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
    PlanetManager::flightState = [] {
        return PlanetManager::FlightState{RocketManagement::SimulationTime,
                                          RocketManagement::RocketFocused.get() != nullptr,
                                          RocketManagement::NearestPlanet.get()};
    };
}

}  // namespace orvanta

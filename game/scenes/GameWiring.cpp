#include "game/scenes/GameWiring.h"

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "game/assembly/ConstructionHandler.h"
#include "game/control/RocketController.h"
#include "game/flight/PartGravity.h"
#include "game/locale/SettingsManager.h"
#include "game/flight/RocketManagement.h"
#include "game/orbits/PlanetManager.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/PartHooks.h"
#include "game/ui/TemplateWindow.h"
#include "game/world/CallLaunch.h"
#include "game/world/CallScene.h"
#include "game/world/DeleteRocket.h"
#include "game/world/FileUtils.h"
#include "game/world/ListButtonTemplate.h"
#include "game/world/LoadButtonScroll.h"
#include "game/world/MissionManager.h"
#include "game/world/PlannerLaunch.h"
#include "game/world/RocketSave.h"
#include "game/world/WorldInfo.h"

namespace orvanta {
namespace {

template <class T>
T* FindInScene(const char* objectName) {
    engine::World* world = engine::World::currentOrNull();
    engine::GameObject* object = world ? world->Find(objectName) : nullptr;
    return object ? object->GetComponent<T>() : nullptr;
}

void WireWindowJobs() {
    TemplateWindow::Jobs& jobs = TemplateWindow::jobs;
    jobs.openAssembly = [] {
        if (CallScene* callScene = FindInScene<CallScene>("SceneController")) callScene->LoadScene("RocketAssembly");
    };
    // The editor's undo and redo history is cleared by the editor, which adds its own step here.
    jobs.deleteConstruction = [] {
        if (DeleteRocket* deleter = FindInScene<DeleteRocket>("DeleteRocket")) deleter->Delete();
    };
    jobs.deleteSelected = [] {
        if (LoadButtonScroll* list = FindInScene<LoadButtonScroll>(kLoadCraftsButtonsName)) list->DeleteCraft();
    };
    jobs.groundControl = [] { CallScene::goToRocketsPlanner(); };
    jobs.askLoadQuicksave = [] { CallScene::GenerateConfirmLoadQuickSaveWindow(); };
    jobs.loadQuicksave = [] {
        const std::filesystem::path quicksave = DefaultWorldFolder().parent_path() / "Quicksave";
        std::error_code error;
        if (std::filesystem::is_directory(quicksave, error)) {
            try {
                FileUtils::CopyDirectory(quicksave, DefaultWorldFolder());
                CallScene::GenerateFadeText("fadetext.quicksaveloaded");
            } catch (const std::filesystem::filesystem_error& e) {
                engine::Log::Error("Quicksave not loaded from " + quicksave.string() + ": " + e.what());
                return;
            }
        }
        CallScene::SimpleLoad("Launch");
    };
    jobs.launchAgain = [] { CallLaunch::Launch(); };
}

}  // namespace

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
    WireWindowJobs();
    SettingsManager::gamePaused = [] { return CallScene::GamePaused; };
    SettingsManager::sceneLoading = [] { return CallScene::loadScene; };
    CallLaunch::launchStep = PlannerLaunch::Step();
    CallScene::canLaunchAgain = [] { return CallLaunch::HasDesign(); };
    CallScene::chooseWorkingCopy = [] {
        if (CallLaunch::launchStep.chooseDesign) CallLaunch::launchStep.chooseDesign(DesignFiles::kPersistentName, true);
    };
    CallScene::currentMissionNumber = [] { return MissionManager::missionInt + 1; };
    // The focused vehicle's accomplishments, judged by the flight scene's mission manager.
    CallScene::evaluateMission = [] {
        const engine::GameObject* focused = RocketManagement::RocketFocused.get();
        const PartGravity* body = focused ? focused->GetComponent<PartGravity>() : nullptr;
        static const std::vector<std::string> none;
        const std::vector<std::string>& tags = body && body->accomplishments ? *body->accomplishments : none;
        if (MissionManager* manager = FindInScene<MissionManager>("SceneController"))
            return manager->UpdateMissionStatus(tags);
        return MissionManager::UpdateMissionStatus(GameMissions(), tags);
    };
}

}  // namespace orvanta

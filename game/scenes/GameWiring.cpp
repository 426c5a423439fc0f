/*
 * Connects the game's layers by filling in function hooks: vehicle, flight, orbit, window and
 * settings code calls them, and the bodies here reach the scene flow, the effects, the sounds and
 * the world's files. WireGameLayers is the entry and also wires the windows' jobs and the launch
 * step. The functions capture nothing and look up scene objects and shared state when they are
 * called, so one wiring serves scene after scene. It has to run before the hooks are used.
 */
#include "game/scenes/GameWiring.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "game/assembly/ConstructionHandler.h"
#include "game/assembly/UndoRedoManager.h"
#include "game/content/PartsCatalogue.h"
#include "game/content/SolarSystem.h"
#include "game/control/CameraShake.h"
#include "game/control/FlightEffects.h"
#include "game/control/RocketController.h"
#include "game/flight/PartGravity.h"
#include "game/flight/RocketManagement.h"
#include "game/flight/RocketSoundEffectManager.h"
#include "game/locale/SettingsManager.h"
#include "game/locale/TranslationManager.h"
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
#include "game/world/RocketGenerator.h"
#include "game/world/RocketSave.h"
#include "game/world/SpacecraftBuilder.h"
#include "game/world/WorldInfo.h"
#include "game/world/WorldManager.h"

namespace orvanta {
namespace {

// Gives null when there is no current world, no object of that name or no such component on it, so
// callers test a single pointer. The search is made anew at each call because the object can go
// with its scene; do not keep the result.
template <class T>
T* FindInScene(const char* objectName) {
    engine::World* world = engine::World::currentOrNull();
    engine::GameObject* object = world ? world->Find(objectName) : nullptr;
    return object ? object->GetComponent<T>() : nullptr;
}

// A job whose object is not in the current scene does nothing, so a window can offer it anywhere.
void WireWindowJobs() {
    TemplateWindow::Jobs& jobs = TemplateWindow::jobs;
    jobs.openAssembly = [] {
        if (CallScene* callScene = FindInScene<CallScene>("SceneController")) callScene->LoadScene("RocketAssembly");
    };
    // The parts go, and with them the editor's undo and redo history: nothing is left to undo.
    jobs.deleteConstruction = [] {
        // The two steps stand apart because they use different objects: the history is cleared
        // even where no deleter is found.
        if (DeleteRocket* deleter = FindInScene<DeleteRocket>("DeleteRocket")) deleter->Delete();
        if (UndoRedoManager* history = FindInScene<UndoRedoManager>("ConstructionHandler")) history->CleanAllStacks();
    };
    jobs.deleteSelected = [] {
        if (LoadButtonScroll* list = FindInScene<LoadButtonScroll>(kLoadCraftsButtonsName)) list->DeleteCraft();
    };
    jobs.groundControl = [] { CallScene::goToRocketsPlanner(); };
    jobs.askLoadQuicksave = [] { CallScene::GenerateConfirmLoadQuickSaveWindow(); };
    jobs.loadQuicksave = [] {
        // The quicksave lies beside the world's folder: for a world in saves/World it is
        // saves/Quicksave.
        const std::filesystem::path quicksave = DefaultWorldFolder().parent_path() / "Quicksave";
        std::error_code error;
        // Without a quicksave folder the copy and its message are skipped, and the scene is still
        // loaded from the world as it stands. A check that fails counts as no folder, since the
        // error code keeps it from throwing.
        if (std::filesystem::is_directory(quicksave, error)) {
            try {
                FileUtils::CopyDirectory(quicksave, DefaultWorldFolder());
                CallScene::GenerateFadeText("fadetext.quicksaveloaded");
            } catch (const std::filesystem::filesystem_error& e) {
                engine::Log::Error("Quicksave not loaded from " + quicksave.string() + ": " + e.what());
                // Leaves before the load below, so after a failed copy the scene does not change.
                return;
            }
        }
        CallScene::SimpleLoad("Launch");
    };
    jobs.launchAgain = [] { CallLaunch::Launch(); };
}

// The menus choose and launch through the launch step's own process-wide choice (RocketGenerator).
// A scene without the flight's "Spacecrafts" launches with a launcher of its own, made for the
// press and gone after it.
void WireLaunchStep() {
    // The choice is kept in static fields of RocketGenerator, so it outlasts a change of scene,
    // and the scene's own launcher and one made for the press work from the same choice.
    CallLaunch::LaunchStep& step = CallLaunch::launchStep;
    step.chooseDesign = [](const std::string& design, bool persistent) {
        RocketGenerator::rocketName = design;
        RocketGenerator::rocketIsPersistent = persistent;
    };
    step.chosenDesign = [] { return RocketGenerator::rocketName; };
    step.chooseSite = [](const std::string& site) { RocketGenerator::launchLocationName = site; };
    step.chosenSite = [] { return RocketGenerator::launchLocationName; };
    step.generate = []() -> engine::Result<int32_t> {
        if (RocketGenerator* generator = FindInScene<RocketGenerator>(kSpacecraftsName)) return generator->Generate();
        engine::World* world = engine::World::currentOrNull();
        if (!world) return engine::Error{"no scene to launch from"};
        engine::GameObject& holder = world->CreateGameObject("LaunchStep");
        auto& launcher = holder.AddComponent<RocketGenerator>();
        // A launcher made here comes without the parts and planets a scene would give it, so both
        // are set before Generate runs.
        launcher.partsList = MakePartsCatalogue(false);
        launcher.pl = &SolarSystemCatalogue();
        // Held by value, so the id or the error outlives the launcher. A failure comes back as a
        // result too, and the holder is destroyed either way.
        engine::Result<int32_t> launched = launcher.Generate();
        world->Destroy(holder);
        return launched;
    };
}

}  // namespace

// Only assigns hooks and calls none of them, so their order here is free, and a second call
// replaces them instead of adding to them.
void WireGameLayers() {
    // Wired as a function and not as a value, so the caller sees the mode at the moment it asks;
    // the pause and loading hooks further down work the same way.
    PartHooks::inAssemblyBuilding = [] { return CallScene::VABMode; };
    // In docking control the focused vehicle's own parts do not collide.
    PartHooks::collisionsOff = [](const Part& part) {
        const engine::GameObject* focused = RocketManagement::RocketFocused.get();
        // Only direct children of the focused vehicle's root count as its own; a part deeper in
        // the tree, or one of another vehicle, keeps its collisions.
        const bool ownVehicle = focused && part.transform().parent() == &focused->transform();
        return ownVehicle && RocketController::ControlMode == RocketController::ControlModes::RCS;
    };
    PartHooks::placingWithBuildTool = [] {
        const ConstructionHandler* editor = ConstructionHandler::Find();
        // The pointer is tested first, so a scene without the editor answers false.
        return editor && editor->NextInstantiate == 0 && editor->Tool == ConstructionHandler::ToolTypes::Build;
    };
    RocketManagement::worldHooks.saveWorld = [](int32_t focus) {
        // In a scene without a world manager nothing is saved, and the caller is not told.
        if (WorldManager* manager = WorldManager::Find()) manager->SaveWorld(focus);
    };
    RocketManagement::worldHooks.removeIDFromWorld = [](int32_t id) {
        // The hook returns nothing, so a failure goes no further than the log. The removal is
        // static and needs no manager in the scene.
        if (engine::Result<void> removed = WorldManager::RemoveIDFromWorld(id); !removed)
            engine::Log::Error("Spacecraft " + std::to_string(id) + " stays in the world: " + removed.error());
    };
    RocketManagement::worldHooks.rearrangeSpacecraft = [](engine::GameObject& root) {
        return SpacecraftBuilder::RearrangeSpacecraft(root);
    };
    FlightSceneHooks& scene = RocketManagement::sceneHooks;
    scene.fadeText = [](std::string_view key) { CallScene::GenerateFadeText(key); };
    scene.fadeText2 = [](std::string_view key1, std::string_view key2) { CallScene::GenerateFadeText2(key1, key2); };
    scene.fadeText3 = [](std::string_view key1, std::string_view key2, std::string_view key3) {
        CallScene::GenerateFadeText3(key1, key2, key3);
    };
    scene.fadeTextCheckMark = [](std::string_view key) { CallScene::GenerateFadeTextCheckMark(key); };
    // The flight's reports are the scene flow's windows: the loss report 4 s after the loss, the
    // end-of-flight report at once, and the planner when the focused vehicle is gone without one.
    scene.lossReport = [](const std::string& cause) { CallScene::GenerateMissionFailedWindow(cause); };
    scene.missionSuccessfulWindow = [] { CallScene::GenerateMissionSuccessfulWindow(); };
    scene.goToRocketsPlanner = [] { CallScene::goToRocketsPlanner(); };
    scene.gamePaused = [] { return CallScene::GamePaused; };
    scene.playTime = [] { return CallScene::playTime; };
    scene.text = [](std::string_view key) { return TranslationManager::Text(key); };
    FlightControlHooks& control = RocketManagement::controlHooks;
    control.unsetTarget = [](bool withMessage) { RocketController::UnsetTarget(withMessage); };
    control.explosion = [](const engine::Vector3& at) {
        if (FlightEffects* effects = FlightEffects::Current()) effects->ExplosionAt(at);
    };
    control.smallExplosion = [](const engine::Vector3& at) {
        if (FlightEffects* effects = FlightEffects::Current()) effects->SpawnTinyExplosion(at);
    };
    control.splash = [](const engine::Vector3& at, const engine::Vector3& facing) {
        FlightEffects* effects = FlightEffects::Current();
        const PartGravity* body = RocketManagement::FocusedBody();
        // The mass is the focused vehicle's, wherever the splash is, so with no vehicle focused
        // there is none.
        if (effects && body) effects->SpawnSplash(at, facing, FlightEffects::VehicleMass(*body));
    };
    // The air's cues raise their sources' volumes; the sound manager lets them die away.
    control.windVolume = [](float volume) {
        // The cue can only raise the volume: with the source at 0.6, a cue of 0.4 leaves it at 0.6
        // and one of 0.9 lifts it to 0.9. Setting it outright would cut short a louder gust that
        // is still dying away.
        if (RocketSoundEffectManager* sounds = RocketSoundEffectManager::Current(); sounds && sounds->WindSound)
            sounds->WindSound->setVolume(std::max(sounds->WindSound->volume(), volume));
    };
    control.sonicBoom = [] {
        if (RocketSoundEffectManager* sounds = RocketSoundEffectManager::Current(); sounds && sounds->SonicBoom)
            sounds->SonicBoom->setVolume(1.0f);
    };
    control.cameraShake = [](float amount) {
        // Shakes do not add up, the stronger one counts: 0.2 during a shake of 0.5 leaves 0.5.
        if (FlightEffects* effects = FlightEffects::Current())
            if (CameraShake* shake = effects->CameraShakeComponent.get())
                shake->shakeAmount = std::max(shake->shakeAmount, amount);
    };
    control.findNextStage = [] {
        if (RocketController* controller = FindInScene<RocketController>(kSpacecraftsName))
            controller->FindNextStage();
    };
    PlanetManager::flightState = [] {
        // Filled by position, so the order must match the fields of FlightState: time, frame
        // length, whether a vehicle is focused, nearest planet. The last may be null.
        return PlanetManager::FlightState{RocketManagement::SimulationTime, RocketManagement::FrameSeconds(),
                                          RocketManagement::RocketFocused.get() != nullptr,
                                          RocketManagement::NearestPlanet.get()};
    };
    WireWindowJobs();
    SettingsManager::gamePaused = [] { return CallScene::GamePaused; };
    SettingsManager::sceneLoading = [] { return CallScene::loadScene; };
    SettingsManager::tellPlayer = [](std::string_view key) { CallScene::GenerateFadeText(key); };
    WireLaunchStep();
    CallScene::canLaunchAgain = [] { return CallLaunch::HasDesign(); };
    CallScene::chooseWorkingCopy = [] {
        // Goes through the launch step and not straight to RocketGenerator, so a step wired
        // differently still gets the choice. An empty step is passed over, as calling it would
        // throw.
        if (CallLaunch::launchStep.chooseDesign) CallLaunch::launchStep.chooseDesign(DesignFiles::kPersistentName, true);
    };
    // The stored number counts from 0 and the one shown from 1: 0 gives 1.
    CallScene::currentMissionNumber = [] { return MissionManager::missionInt + 1; };
    // The focused vehicle's accomplishments, judged by the flight scene's mission manager.
    CallScene::evaluateMission = [] {
        const engine::GameObject* focused = RocketManagement::RocketFocused.get();
        const PartGravity* body = focused ? focused->GetComponent<PartGravity>() : nullptr;
        static const std::vector<std::string> none;
        // No vehicle, no body or no list of accomplishments all count as an empty list, so the
        // mission is still evaluated. The empty list is static so that the reference has something
        // lasting to bind to, without a copy.
        const std::vector<std::string>& tags = body && body->accomplishments ? *body->accomplishments : none;
        if (MissionManager* manager = FindInScene<MissionManager>("SceneController"))
            return manager->UpdateMissionStatus(tags);
        // A scene without a mission manager judges the same tags against the game's own missions.
        return MissionManager::UpdateMissionStatus(GameMissions(), tags);
    };
}

}  // namespace orvanta

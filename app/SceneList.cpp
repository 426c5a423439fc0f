#include "app/SceneList.h"

#include "app/FlightDisplayViews.h"
#include "app/SurfaceScenes.h"
#include "app/LaunchScene.h"
#include "app/TitleScene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/PlannerScene.h"
#include "game/scenes/RocketAssemblyScene.h"

namespace orvanta {

void RegisterScenes(engine::SceneManager& scenes) {
    // The title: the rocket on its pad in the evening light behind the main menu.
    scenes.Register(kFirstScene, {[](engine::World& world) { BuildMenuScene(world, BuildTitleStage); }});
    scenes.Register("Planner", {[](engine::World& world) { BuildPlannerScene(world); }});
    scenes.Register(kRocketAssemblyScene, {[](engine::World& world) { BuildRocketAssemblyScene(world); }});
    scenes.Register("Launch", {BuildLaunchScene});
    // Views of the planet surfaces, opened with --scene.
    RegisterSurfaceScenes(scenes);
    // Views of the flight display, opened with --scene.
    RegisterFlightDisplayViews(scenes);
}

}  // namespace orvanta

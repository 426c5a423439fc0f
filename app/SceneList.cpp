#include "app/SceneList.h"

#include "app/SurfaceScenes.h"
#include "app/LaunchScene.h"
#include "app/TitleScene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/scenes/RocketAssemblyScene.h"
#include "game/scenes/SceneServices.h"

namespace orvanta {

void RegisterScenes(engine::SceneManager& scenes) {
    // The title scene holds the services of every scene, the rocket on its pad and the title controls.
    scenes.Register(kFirstScene, {[](engine::World& world) {
                        BuildSceneServices(world, BuildTitleCanvas(world));
                        BuildTitleStage(world);
                        BuildTitleControls(world);
                    }});
    // Views of the planet surfaces, opened with --scene.
    RegisterSurfaceScenes(scenes);
    scenes.Register("Launch", {BuildLaunchScene});
    scenes.Register(kRocketAssemblyScene, {[](engine::World& world) { BuildRocketAssemblyScene(world); }});
}

}  // namespace orvanta

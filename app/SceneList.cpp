#include "app/SceneList.h"

#include "app/TitleScene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace orvanta {

void RegisterScenes(engine::SceneManager& scenes) {
    // The title scene holds its scene controller, the rocket on its pad and the title controls.
    scenes.Register(kFirstScene, {[](engine::World& world) {
                        world.CreateGameObject("SceneController");
                        BuildTitleStage(world);
                        BuildTitleControls(world);
                    }});
}

}  // namespace orvanta

#include "app/SceneList.h"

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace orvanta {

void RegisterScenes(engine::SceneManager& scenes) {
    // The title scene holds its scene controller; the menus arrive with the interface.
    scenes.Register(kFirstScene, {[](engine::World& world) { world.CreateGameObject("SceneController"); }});
}

}  // namespace orvanta

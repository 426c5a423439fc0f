#pragma once
// The game's scenes, registered with the world by name.
#include <string>

namespace engine {
class SceneManager;
}

namespace orvanta {

// The scene the game opens with.
inline const std::string kFirstScene = "MenuScene";

void RegisterScenes(engine::SceneManager& scenes);

}  // namespace orvanta

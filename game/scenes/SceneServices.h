#pragma once
// The objects every scene of the game carries, whatever else it holds: the scene controller
// "SceneController" (scene flow with the player messages, the translation table, the pointer
// test, the scene's translation), "FileSystem" with the game folders, and the message layers
// "FadeTexts" and "GameWindows" on the interface canvas.
namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace orvanta {

class CallScene;

// Builds the services; canvas is the scene's interface canvas "UI". Call it before the scene's
// own components so they find the services and the pointer test runs ahead of them each frame.
// welcome, when given, is the (hidden) pop-up the game folders show on the very first run.
CallScene& BuildSceneServices(engine::World& world, engine::GameObject& canvas, engine::GameObject* welcome = nullptr);

}  // namespace orvanta

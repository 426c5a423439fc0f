#pragma once
// The title scene "MenuScene" until the game's menus arrive: a rocket on its launch pad in the
// evening light with its planned ascent drawn as a fading line, and a small panel of controls.
namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace orvanta {

// The scene objects: camera, sun, ground, pad, the rocket on a turntable, the ascent line.
void BuildTitleStage(engine::World& world);
// The interface canvas "UI", scaled from 1280x720, with its event system.
engine::GameObject& BuildTitleCanvas(engine::World& world);
// The title and the controls on the canvas that drive the stage (the launch button, the engine
// switch, the turntable slider). New title-screen controls go here. Their texts are named by
// their translation keys and tagged "TranslatableText", so the scene translates them at start.
void BuildTitleControls(engine::World& world);

}  // namespace orvanta
